#pragma once
// The feeding room: the girl and her teddy walk in, the player opens the fridge and drags three
// foods onto the table (the table phase), closes the fridge and, guided by a hand, drags the foods
// one after the other to three animals, each of which plays its eating animation (the feeding
// phase). After the third feeding a closing sequence shows the end popup, raises onComplete and
// sets the end buttons pulsating; LevelScene then shows the next button of the game mode.
//   Feeding    the whole activity, one component; the scene binds its public operations:
//              movefun (walk-in), fopen (fridge click), BeginDrag / onDrag / endDrag (the foods'
//              drag events), LevelScene (end buttons)
// Steps called by name: "GirlCome1" and "feedActivity" (tween completions), "HandShow" (delayed
// call). Timed sequences: AnimEndCheck(n) after each feeding, AnimEndCheck1(n) the closing one.
//
// A table slot's state is the alpha of its UI group: 0 empty, 0.5 previewed while its food is
// dragged, 1 placed. The foods in the fridge are named by their food number ("0", "1", "2").
// Scene data that is short or wrong never reads past an array: one log line naming the field and
// the entry, and that step is skipped; a food whose name is not a food number is refused.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "toolkit/PointerComponents.h"

class SettingsManager;

class Feeding : public tl::Component {
    TL_COMPONENT(Feeding);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The girl character.
    tl::Ref<tl::SceneObject> girl;
    /// The teddy character.
    tl::Ref<tl::SceneObject> teddy;
    /// Arrow that points at the fridge.
    tl::Ref<tl::SceneObject> Arrow;
    /// The open fridge with the foods inside.
    tl::Ref<tl::SceneObject> fridgeopen;
    /// The closed fridge's click area.
    tl::Ref<tl::SceneObject> fclick;
    /// Drop target of the table phase.
    tl::Ref<tl::SceneObject> Table;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// The apple, the food of the third animal.
    tl::Ref<tl::SceneObject> Apple;
    /// Button shown at the end in both modes.
    tl::Ref<tl::SceneObject> Morebtn;
    /// The girl's walk: entry 1 is the start, entry 0 the end.
    ObjList posArr;
    /// The teddy's walk: entry 1 is the start, entry 0 the end.
    ObjList teddypos;
    /// One table slot per food number 0, 1, 2; each has a UI group whose alpha is its state.
    ObjList TableItem;
    /// The animals: entry n is the drop target for the food numbered n.
    ObjList rabitArr;
    /// Eating animation of animal n at entry n; entry 3 belongs to the closing sequence.
    ObjList AnimArr;
    /// Object of animal n hidden while it eats (entry n); entry 3 belongs to the closing sequence.
    ObjList orderArr;
    /// The foods in the fridge; entry 0 is where the first hand guide starts.
    ObjList FridgeItem;
    /// Entry 0 is shown the first time the fridge is offered, entry 1 at the end.
    ObjList popup;
    /// Entry 0 is the next button of "STORY" mode, entry 1 that of "LEVEL" mode.
    ObjList NextArr;
    /// The object being dragged (empty when no drag is in progress or the drag was refused).
    tl::Ref<tl::SceneObject> curobj;
    /// World position of curobj when its drag began.
    glm::vec3 pos{0.0f};
    /// Food number of the object dragged in the table phase.
    int val = 0;
    /// Number of animals fed so far (0 to 3).
    int count = 0;
    /// False in the table phase, true in the feeding phase.
    bool fridgeVar = false;
    /// popup entry 0 has been shown.
    bool IsTemp = false;
    /// The first hand guide (fridge to table) has been shown.
    bool IsHandvar = false;
    /// Buttons whose Pulsate flag is set at the end.
    std::vector<tl::Ref<CustomButton>> buttonclick;
    /// The table picture of each food, by food number.
    std::vector<tl::Sprite> objSpr;
    /// Seconds the eating animation of entry n lasts; entry 3 is the wait of the closing sequence.
    std::vector<float> AnimSec;
    /// Raised at the end of the closing sequence.
    tl::SceneEvent onComplete;

    /// Shows the girl and the teddy, hides the apple, empties every table slot.
    void start() override;

    /// The walk-in: the girl from posArr[1] to posArr[0] in 3 s ("GirlCome1"), the teddy from
    /// teddypos[1] to teddypos[0] in 5 s ("feedActivity"), with particle sound 11.
    void movefun();
    /// The fridge click: opens the fridge in the table phase (with the first hand guide), closes
    /// it in the feeding phase and guides the hand to the next animal 1 s later.
    void fopen();
    /// Drag begin of a food (obj: the food itself). In the table phase the food's name gives its
    /// number; a name that is not a food number refuses the drag (one log line).
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the dragged food follows the pointer (depth 100 from "Main Camera").
    void onDrag();
    /// Drag end; n is the animal the food is for (feeding phase only). A drop closer than 1.5
    /// to Table (table phase) or 1.0 to rabitArr[n] (feeding phase) places or feeds; any other
    /// drop returns the food to where its drag began.
    void endDrag(int n);
    /// Shows Morebtn and the next button of the mode: NextArr[0] in "STORY", NextArr[1] in
    /// "LEVEL", neither for any other mode.
    void LevelScene();

  private:
    // Steps called by name.
    void GirlCome1();
    void feedActivity();
    void HandShow();
    // Steps of a successful drop.
    void ItemDrag();
    void CheckItem();
    // Timed sequences.
    tl::Routine AnimEndCheck(int n);
    tl::Routine AnimEndCheck1(int n);
    // Seconds of eating animation n (AnimSec[n]), or none with one log line when the scene
    // gave AnimSec fewer entries (the sequence then goes on without waiting).
    std::optional<float> animSeconds(int n) const;
    // Shared tail of both sequences once the eating time is over.
    void endEating(int n);

    // The settings manager of the scene, or null (logged once per component).
    SettingsManager* sound();
    // Entry n of a list, or null with one log line naming the field ("<field> has no entry n").
    tl::SceneObject* entry(const ObjList& list, int n, const char* field) const;
    // A set reference, or null with one log line naming the field.
    tl::SceneObject* need(const tl::Ref<tl::SceneObject>& r, const char* field) const;
    // Adds delta to the alpha of TableItem[n]'s UI group (clamped to 0..1); logs and skips
    // when the slot is missing or has no UI group.
    void addSlotAlpha(int n, float delta);
    // Shows or hides a set reference (logged when not set).
    void show(const tl::Ref<tl::SceneObject>& r, bool on, const char* field);

    bool reportedNoSound_ = false;
};
