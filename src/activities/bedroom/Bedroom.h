#pragma once
// The bedroom: a visit in which the girl and the rabbit walk in and are fed in turn, a fruit
// table, and the repair of a torn pillow.
//   BedRoom       the visit (level name "BedRoom"): walk-in, two feedings with hand guides and
//                 eating animations, then a comment popup and the squirrel's jump and, 1.8 s later,
//                 GardenDoorOpen, which raises onComplete. The same component serves a fruit
//                 table (val 2): tableClick opens it, two fruits are dragged to their places and
//                 onComplete is raised. LevelScene shows the more button and the mode's next button.
//   BedRoomManger the pillow: objects opened one by one (objClk, BedRoomClk), four cotton pieces
//                 stuffed into the opening (EndDrag) and eight stitches sewn with the needle
//                 (NeedleEndDrag), each stage ending with its OnCompleteStep event;
//                 BackBedRoomProcess puts the mended pillow on the bed.
// Steps called by name: "startEating1" (tween completion), "NextAnim", "GardenDoorOpen" and
// "HandShow" (delayed calls).
//
// Objects carry their number in their name: a character's food "0" or "1", a fruit "2" and up;
// the cotton source is named "Cotton". onComplete is raised once per visit, whichever of
// GardenDoorOpen, btnClk and the fruit table comes first. Scene data that is short or wrong
// never reads past a list: one log line names the field, and that step alone is skipped.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"

class SettingsManager;

/// The bedroom visit and the fruit table.
class BedRoom : public tl::Component {
    TL_COMPONENT(BedRoom);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// "BedRoom" for the visit (walk-in at scene start).
    std::string LevelName;
    /// The girl.
    tl::Ref<tl::SceneObject> girl;
    /// The rabbit.
    tl::Ref<tl::SceneObject> rabbit;
    /// The fruit table; child k holds fruit k + 2.
    tl::Ref<tl::SceneObject> table;
    /// The picture that follows the pointer while a fruit is dragged.
    tl::Ref<tl::SceneObject> runobj;
    /// The squirrel's jump, shown after the second feeding.
    tl::Ref<tl::SceneObject> SqurrielJump;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// Shown by LevelScene in every mode.
    tl::Ref<tl::SceneObject> MoreBtn;
    /// Walk targets: entry 0 the girl's, entry 1 the rabbit's.
    ObjList posArr;
    /// Arrow of character n (entry 2 and up: the fruit table's).
    ObjList Arrows;
    /// Drop targets: entries 0 and 1 for the characters' food, entry k for fruit k (k from 2).
    ObjList tempArr;
    /// The food of character n (named "0" or "1"); entry 2 and up: what opens the fruit table.
    ObjList clickableArr;
    /// Character n.
    ObjList Characters;
    /// Eating animation of character n.
    ObjList CharactersAnim;
    /// Comment popups: entry 0 at the walk-in, entry 1 after the second feeding.
    ObjList Compopup;
    /// Entry 0: the next button of "STORY" mode; entry 1: that of "LEVEL" mode.
    ObjList NextArr;
    /// Current character: 0, 1, then 2 when both are fed (a fruit table starts at 2).
    int val = 0;
    /// The object whose drag began (empty when none, or after a refused drag).
    tl::Ref<tl::SceneObject> curobj;
    /// World position of curobj when its drag began.
    glm::vec3 pos{0.0f};
    /// Number of the dragged object: 0 or 1 a food, 2 and up a fruit.
    int gameVal = 0;
    /// Fruits placed.
    int count = 0;
    /// Dragged picture of fruit k at entry k - 2.
    std::vector<tl::Sprite> fruitSpr;
    /// Plays the walk-in at scene start (with LevelName "BedRoom").
    bool IsMoveVar = true;
    /// Seconds character n eats.
    std::vector<float> AnimTime;
    /// The bedroom's completion (raised once).
    tl::SceneEvent onComplete;

    /// The walk-in, when LevelName is "BedRoom" and IsMoveVar is set.
    void start() override;

    /// Drag begin (obj: the food or the fruit itself, named by its number).
    void beginDrag(tl::SceneObject* obj);
    /// Drag movement of a food: curobj follows the pointer.
    void ondrag();
    /// Drag movement of a fruit: runobj follows the pointer.
    void onDragrunobj();
    /// Drag end (n is not used): a food closer than 1 to its target feeds its character, a fruit
    /// picture closer than 3 to its place is placed; the dragged object goes back where it was.
    void endDrag(int n);
    /// Opens the fruit table.
    void tableClick();
    /// Raises onComplete (once per visit).
    void btnClk();
    /// Shows MoreBtn and the mode's next button: NextArr[0] in "STORY", NextArr[1] in "LEVEL".
    void LevelScene();

    /// True once onComplete was raised.
    bool completed() const { return completed_; }

  private:
    // Steps called by name.
    void startEating1();
    void NextAnim();
    void GardenDoorOpen();
    // Steps of a drop.
    void startEating();
    void OnActivity();
    void OnRunObjActivity();

    // Raises onComplete the first time only.
    void complete();
    // The hand guide from clickableArr[val] to Characters[val].
    void guideTo();
    // Shows or hides list[n] (one line when it is short or the entry unset).
    void showEntry(const ObjList& list, int n, const char* field, bool on);
    // The settings manager of the scene, or null (logged once per component).
    SettingsManager* sound();

    bool completed_ = false;
    bool reportedNoSound_ = false;
};

/// The pillow repair.
class BedRoomManger : public tl::Component {
    TL_COMPONENT(BedRoomManger);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Arrow that marks the next object to open.
    tl::Ref<tl::SceneObject> Arrow;
    /// The work panel.
    tl::Ref<tl::SceneObject> Panel;
    /// The object whose drag began.
    tl::Ref<tl::SceneObject> Curobj;
    /// The picture of a cotton piece that follows the pointer.
    tl::Ref<tl::SceneObject> Runobj;
    /// The pillow's opening: drop target of cotton and needle; its picture shows the progress.
    tl::Ref<tl::SceneObject> pillowhole;
    /// The pillow; its picture shows the stuffing.
    tl::Ref<tl::SceneObject> Pillow;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// The cotton source (named "Cotton").
    tl::Ref<tl::SceneObject> cotton;
    /// The needle.
    tl::Ref<tl::SceneObject> Needle;
    /// The pillow on the bed.
    tl::Ref<tl::SceneObject> BedPillow;
    /// Where the arrow points for object n.
    ObjList ArrowShowpos;
    /// The objects opened in turn.
    ObjList objs;
    /// What opening object n shows.
    ObjList popupObj;
    /// Entry 0 is shown at scene start.
    ObjList Compopup;
    /// The next object to open.
    int ArrowId = 0;
    /// The picture of a cotton piece while dragged.
    tl::Sprite DragSprs;
    /// The mended pillow on the bed.
    tl::Sprite BedpillowSprs;
    /// The opening's picture after each of the twelve drops (four cotton, eight stitches).
    std::vector<tl::Sprite> HoleSprs;
    /// The pillow's picture after each of the four cotton drops.
    std::vector<tl::Sprite> pillowSprs;
    /// World position of the dragged object when its drag began.
    glm::vec3 pos{0.0f};
    /// Entry 0 raised after the stuffing, entry 1 after the sewing.
    std::vector<tl::SceneEvent> OnCompleteStep;
    /// Drops done so far (0 to 12).
    int cottonId = 0;

    /// Shows Compopup[0].
    void start() override;

    /// Offers objs[ArrowId]: enables it and points the arrow at it.
    void objClk();
    /// Opens objs[ArrowId]: the panel and what it shows (the hand guide after object 1).
    void BedRoomClk();
    /// Drag begin: the cotton lends its drag to the cotton picture (Runobj); anything else (the
    /// needle) is dragged itself.
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the dragged object follows the pointer.
    void onDrag();
    /// Drag end of the cotton: closer than 2 to the opening stuffs the pillow a bit more.
    void EndDrag();
    /// Drag end of the needle: closer than 3 to the opening sews one stitch.
    void NeedleEndDrag();
    /// The hand guide from the cotton to the opening.
    void HandShow();
    /// Puts the mended pillow on the bed.
    void BackBedRoomProcess();

    /// The object the current drag moves (empty when no drag is in progress).
    tl::SceneObject* dragged() const { return drag_.get(); }

  private:
    // The settings manager of the scene, or null (logged once per component).
    SettingsManager* sound();
    // Shows the picture list[n] on obj (one line when the list is short).
    void picture(const tl::Ref<tl::SceneObject>& obj, const char* objField,
                 const std::vector<tl::Sprite>& list, int n, const char* field);
    // Raises OnCompleteStep[n] (one line when the scene gave fewer).
    void completeStep(int n);

    // What the current drag moves: the cotton picture for the cotton, the needle itself.
    tl::Ref<tl::SceneObject> drag_;
    bool reportedNoSound_ = false;
};
