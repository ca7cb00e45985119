#pragma once
// The flower garden, the story's last activity: the pots are offered one by one, each opening its
// own panel of tasks; flowers are picked into the vase and the vase is decorated; the bird station
// and the fish tank open in turn; a squirrel runs in, the girl throws it an apple, the squirrel
// runs back and the final buttons appear. In "STORY" mode the end offers the replay button and
// marks the story as played to its end (slot 0 of the "Menu" reward list unlocked).
//   FlowerGarden    the hub: startclick(n) offers pot n, flowerbotclick(n) opens its panel,
//                   flowervisible(n), ArrowVisi() (bird station), fishFood() (fish tank),
//                   pathflow() (squirrel), BeginDrag(self) / ondrag / endDrag (the apple)
//   Flowerpick      flowers dragged to the picking target (closer than 3), then five decorations
//                   dragged into the vase (closer than 2) after InsideDecoration()
//   FlowerPopup     keeps exactly one button of a tool panel active: EnableBtn(n)
//   FlowerParticle  flower effects that survive scene changes; a second copy removes itself
// Steps called by name: "DoInvoke" (tween completion), "SquiAnim", "SquiReturn", "FinalBtn"
// (FlowerGarden), "Flowerdecor" (Flowerpick), all delayed calls but the first.
//
// The stored text under "Menu" keeps one character per slot of the list that reads it: the end
// sets the first character to '1' and keeps the others. Short scene data never reads past a list:
// one log line naming the field and the entry, and that step alone is skipped.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"

class SettingsManager;

/// The flower garden's hub.
class FlowerGarden : public tl::Component {
    TL_COMPONENT(FlowerGarden);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The bird station, made clickable by ArrowVisi.
    tl::Ref<tl::SceneObject> Bird;
    /// Arrow at the bird station.
    tl::Ref<tl::SceneObject> BirdArrow;
    /// Arrow at the fish tank.
    tl::Ref<tl::SceneObject> FishArrow;
    /// The fish station, made clickable by fishFood.
    tl::Ref<tl::SceneObject> Fishtank;
    /// The running squirrel.
    tl::Ref<tl::SceneObject> Squirrel;
    /// The girl, drop target of the apple.
    tl::Ref<tl::SceneObject> Girl;
    /// The girl's throwing animation (state "Applethrow").
    tl::Ref<tl::SceneObject> AnimGirl;
    /// The squirrel's catching animation.
    tl::Ref<tl::SceneObject> AnimSquirrel;
    /// The squirrel running back.
    tl::Ref<tl::SceneObject> ReturnSquirrel;
    /// The girl's final pose; target of the apple hand guide.
    tl::Ref<tl::SceneObject> FinalGirl;
    /// Replay button of "STORY" mode.
    tl::Ref<tl::SceneObject> Replaybtn;
    /// Button shown at the end in every mode.
    tl::Ref<tl::SceneObject> moreGame;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// The apple; start of the apple hand guide.
    tl::Ref<tl::SceneObject> Apple1;
    /// House-advert object shown at the end when set (optional).
    tl::Ref<tl::SceneObject> HAd;
    /// Done button of "LEVEL" mode.
    tl::Ref<tl::SceneObject> DoneBtn;
    /// Flower effect shown at the end.
    tl::Ref<tl::SceneObject> Flowerpart;
    /// startclick is active.
    bool IsStart = true;
    /// Arrow at pot n.
    ObjList Arrows;
    /// The pots, clickable one at a time.
    ObjList botArr;
    /// Panel of pot n while IsWaterVar is set.
    ObjList PanelView;
    /// Background flower n, hidden by flowervisible(n).
    ObjList BackFlowerArr;
    /// Panel of pot n once IsWaterVar is cleared (from the fifth offer on).
    ObjList pane3Arr;
    /// Entry 0 at scene start, entry 1 when the squirrel has arrived, entry 2 when it runs back.
    ObjList ComPopup;
    /// The squirrel's path in (world positions).
    std::vector<glm::vec3> pathpoints;
    /// The squirrel's path back (world positions).
    std::vector<glm::vec3> returnpathpoints;
    /// Pots offered so far.
    int buttonCount = 0;
    /// Pot clicks open PanelView panels (true) or pane3Arr panels (false).
    bool IsWaterVar = true;
    /// The dragged apple.
    tl::Ref<tl::SceneObject> curobj;

    /// Shows ComPopup[0], hides FinalGirl, offers pot 0.
    void start() override;
    /// Offers pot n (while IsStart): counts the offer, shows Arrows[n], makes the pot clickable,
    /// logs the count; from the fifth offer on, pot clicks open the pane3Arr panels.
    void startclick(int n);
    /// Click on pot n: hides its arrow, opens its panel, makes it unclickable.
    void flowerbotclick(int n);
    /// Hides BackFlowerArr[n].
    void flowervisible(int n);
    /// Opens the bird station: shows BirdArrow, makes Bird clickable.
    void ArrowVisi();
    /// Opens the fish tank: shows FishArrow, makes Fishtank clickable.
    void fishFood();
    /// The squirrel runs along pathpoints at 7 units/s (linear), then "DoInvoke".
    void pathflow();
    /// Drag begin (obj: the apple): hides the hand, remembers the apple.
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the apple follows the pointer.
    void ondrag();
    /// Drag end: the apple closer than 3 to Girl is thrown (drop sound, "Applethrow"); otherwise it
    /// stays where it was let go.
    void endDrag();

  private:
    void DoInvoke();
    void Applethrow();
    void SquiAnim();
    void SquiReturn();
    void FinalBtn();
    // Sets the first character of the text stored under "Menu" to '1', keeping the others.
    void storeStoryEnd();
    SettingsManager* sound();

    bool reportedNoSound_ = false;
};

/// Flower picking, then the decoration of the vase.
class Flowerpick : public tl::Component {
    TL_COMPONENT(Flowerpick);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The flowers to pick; entry 0 starts the first hand guide.
    ObjList flowers;
    /// Picked flower n as shown at the picking target.
    ObjList FlowersArr;
    /// Decoration items, dragged one at a time in order.
    ObjList basketArr;
    /// Decoration n as shown in the vase.
    ObjList basketdecor;
    /// Decoration n as shown on the table, hidden when used.
    ObjList tableArr;
    /// Guiding hand (optional).
    tl::Ref<tl::SceneObject> Hand;
    /// Picking target.
    tl::Ref<tl::SceneObject> Endobj;
    /// The vase, drop target of the decoration.
    tl::Ref<tl::SceneObject> flowerObj;
    /// Where the vase moves for decorating.
    tl::Ref<tl::SceneObject> flowerEndpos;
    /// Where the vase moves when decorated.
    tl::Ref<tl::SceneObject> flowerEndpos1;
    /// The dragged object.
    tl::Ref<tl::SceneObject> curobj;
    /// Raised when flowerCount flowers are picked.
    tl::SceneEvent OnCompletepick;
    /// Flowers to pick.
    int flowerCount = 0;
    /// Flowers picked, then decorations done.
    int count = 0;
    /// World position where the drag began.
    glm::vec3 pos{0.0f};
    /// The hub, told when the decoration is done.
    tl::Ref<FlowerGarden> Callflower;

    /// Guides the hand from the first flower to the picking target (1 s), when there are flowers.
    void start() override;
    /// Drag begin (obj: the flower or decoration item itself).
    void beginDrag(tl::SceneObject* obj);
    /// Drag movement: the dragged object follows the pointer.
    void ondrag();
    /// Drag end of flower n: closer than 3 to Endobj picks it; it goes back to where its drag
    /// began in every case (a picked flower is hidden there).
    void endDrag(int n);
    /// Drag end of a decoration item (n is not used): closer than 2 to the vase puts it in;
    /// otherwise it goes back.
    void flowerEndDrag(int n);
    /// Starts the decoration: the vase moves to flowerEndpos (1 s), then "Flowerdecor".
    void InsideDecoration();

  private:
    void getflower(int n);
    void flowerInsideDecoration();
    void Flowerdecor();
    SettingsManager* sound();

    bool reportedNoSound_ = false;
};

/// One tool panel's buttons: exactly one is active and opaque.
class FlowerPopup : public tl::Component {
    TL_COMPONENT(FlowerPopup);

  public:
    /// The buttons of the panel.
    std::vector<tl::Ref<tl::SceneObject>> btns;

    /// EnableBtn(0).
    void start() override;
    /// Button n takes the pointer and is drawn opaque white; the others take no pointer and are
    /// drawn white at alpha 95/255. An n outside btns leaves every button translucent and inactive.
    void EnableBtn(int n);
};

/// Flower effects kept across scene changes.
class FlowerParticle : public tl::Component {
    TL_COMPONENT(FlowerParticle);

  public:
    /// The effects.
    std::vector<tl::Ref<tl::ParticleSystem>> FlowerP;

    /// Hides every effect's object and keeps this object across scene loads; when two objects
    /// are tagged "Respawn" (a second visit brought its own copy), destroys this one.
    void awake() override;
    /// Shows and plays every effect.
    void PlayFlowerParticle();
};
