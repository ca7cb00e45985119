#pragma once
// The salad, in two steps of one scene.
//   KitchenManger    the cutting: an arrow marks vegetable VegId (0 onion, 1 tomato, 2 cucumber,
//                    3 beetroot); its tap (panelShow) opens the cutting board with the vegetable
//                    and pops the knife up; each knife drag dropped closer than 3 to the cut line
//                    cuts once (cut animation, then the next picture after 0.5 s); after the last
//                    cut the done button (DoneClik) puts the vegetable, cut, into its bowl; after
//                    the fourth vegetable curStep hides and nextStep (the plating) shows
//   KitchenDishMake  the plating: fourteen steps, each an ingredient (PanelObj[n]) dragged onto
//                    the plate (closer than 2), which shows PlateObj[n]; the complete dish shrinks
//                    the panels away, adds one to CommonManager::kitchenId, grows the finished
//                    plate and moves it into view, then shows DoneBtn and MoreBtn
// Steps called by name: KitchenManger "showTool" and "AnimTime" (delayed calls); KitchenDishMake
// "ShowTool" (delayed call) and "DoInvoke" (the finished plate's move).
//
// The cutting reads the current vegetable's sets (CutAnim, linepos, OnionSprs) as panelShow
// chose them; a vegetable has as many cuts as its picture list has entries. The plating records
// which step each drop placed: a drop places the dragged ingredient's own step (the current one,
// or a step NextTool passed over) and the dish is complete when all fourteen are placed, so a
// skipped step can still be done and nothing is read past the lists. An ingredient numbered 0 or
// 1 is dragged itself; a higher number drags RunObj with that number's picture, and RunObj stays
// the scene's drag picture. kitchenId is raised to 1 at most (the juice is the next task), so a
// salad made twice still leads to the juice. Short or unset scene data is one log line naming the
// field, and that step alone is skipped.
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"

class SettingsManager;

/// The cutting of the four vegetables.
class KitchenManger : public tl::Component {
    TL_COMPONENT(KitchenManger);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;
    using SpriteList = std::vector<tl::Sprite>;

    /// The cutting board panel.
    tl::Ref<tl::SceneObject> Panel;
    /// The dragged knife (set by the drag).
    tl::Ref<tl::SceneObject> CurObj;
    /// Arrow that marks the next vegetable.
    tl::Ref<tl::SceneObject> Arrow;
    /// The vegetable on the board; its picture shows the cutting progress.
    tl::Ref<tl::SceneObject> cuttingobj;
    /// The knife.
    tl::Ref<tl::SceneObject> Knife;
    /// The cut line, the knife's drop target.
    tl::Ref<tl::SceneObject> line;
    /// Done button of one vegetable; its click calls DoneClik with itself.
    tl::Ref<tl::SceneObject> Donebtn;
    /// The next step (the plating), shown after the fourth vegetable.
    tl::Ref<tl::SceneObject> nextStep;
    /// This cutting step, hidden after the fourth vegetable.
    tl::Ref<tl::SceneObject> curStep;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// The four vegetables by VegId: 0 onion, 1 tomato, 2 cucumber, 3 beetroot.
    ObjList Onions;
    /// Cut line positions of the current vegetable (the onion's as set in the scene).
    ObjList linepos;
    /// Cut animations of the onion, one per cut.
    ObjList OnionAnim;
    /// Cut animations of the current vegetable.
    ObjList CutAnim;
    /// The tomato's cut animations.
    ObjList TomatoAnim;
    /// The tomato's cut line positions.
    ObjList TomatoLine;
    /// The cucumber's cut animations.
    ObjList CucumAnim;
    /// The cucumber's cut line positions.
    ObjList CucumLine;
    /// The beetroot's cut animations.
    ObjList BeetRootAnim;
    /// The beetroot's cut line positions.
    ObjList BeetRootLine;
    /// Start the cutting at scene start.
    bool isDefaultStart = false;
    /// Current vegetable (0 to 4).
    int VegId = 0;
    /// Cuts done on the current vegetable.
    int curId = 0;
    /// Pictures of the current vegetable after 1, 2, ... cuts (the onion's as set in the scene);
    /// its length is the number of cuts.
    SpriteList OnionSprs;
    /// Whole picture of each vegetable, by VegId.
    SpriteList VegSprs;
    /// Picture of each cut vegetable in its bowl, by VegId.
    SpriteList bowlcutSprs;
    /// The tomato's cutting pictures.
    SpriteList TomatoSprs;
    /// The cucumber's cutting pictures.
    SpriteList CucumSprs;
    /// The beetroot's cutting pictures.
    SpriteList BeetRootSprs;
    /// World position of the knife when its drag began.
    glm::vec3 pos{0.0f};

    /// With isDefaultStart: every vegetable untappable, then the first one marked.
    void start() override;

    /// Tap on the marked vegetable: the board opens with it, the knife pops up (1 s) and the hand
    /// shows its way; the vegetable's sets become the current ones.
    void panelShow();
    /// Drag begin of the knife (obj: the knife): shows the cut line at linepos[curId], turns the
    /// knife to -90 degrees and scales it to 1.2.
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the knife follows the pointer.
    void onDrag();
    /// Drag end: closer than 3 to the line the knife cuts (hidden for 0.5 s, the cut sound and
    /// animation); in every case the knife turns upright and goes back (it keeps the scale 1.2).
    void EndDrag();
    /// The done button (obj: itself): the vegetable goes into its bowl; the next one is marked
    /// after 0.5 s, or after the last one the plating opens.
    void DoneClik(tl::SceneObject* obj);

  private:
    void showTool();
    void AnimTime();
    SettingsManager* sound();

    bool reportedNoSound_ = false;
};

/// The plating of the salad.
class KitchenDishMake : public tl::Component {
    TL_COMPONENT(KitchenDishMake);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The number of plating steps.
    static constexpr int kSteps = 14;

    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// The plate, drop target of every ingredient.
    tl::Ref<tl::SceneObject> Plate;
    /// The ingredient whose drag began.
    tl::Ref<tl::SceneObject> Curobj;
    /// The scene's drag picture: it follows the pointer for ingredients numbered above 1.
    tl::Ref<tl::SceneObject> RunObj;
    /// Done button shown at the end.
    tl::Ref<tl::SceneObject> DoneBtn;
    /// The finished dish.
    tl::Ref<tl::SceneObject> FinalPlate;
    /// Second button shown at the end.
    tl::Ref<tl::SceneObject> MoreBtn;
    /// The ingredient of step n at entry n (14 entries), named by its picture number in vegsprs;
    /// one object may serve several steps.
    ObjList PanelObj;
    /// Where the hand guide of step n ends.
    ObjList Handobj;
    /// What the plate shows once step n is placed.
    ObjList PlateObj;
    /// Objects shrunk away when the dish is complete.
    ObjList popupobj;
    /// The finished dish's move: entry 0 the start, entry 1 the end.
    ObjList Movepos;
    /// Start the plating when the component starts.
    bool isStart = false;
    /// Dragged picture by ingredient number.
    std::vector<tl::Sprite> vegsprs;
    /// World position of the dragged object when its drag began.
    glm::vec3 pos{0.0f};
    /// Number of the dragged ingredient (from its name).
    int val = 0;
    /// Current step, 0 to 14 (14 once every step is placed).
    int curId = 0;

    /// With isStart: every ingredient undraggable, then the first step offered.
    void start() override;

    /// Drag begin of an ingredient (obj: the ingredient itself): an ingredient numbered above 1
    /// drags RunObj with its picture, one numbered 0 or 1 is dragged itself. An ingredient that
    /// serves no step left, or whose name is not a number, is refused (one line).
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the dragged object follows the pointer.
    void onDrag();
    /// Drag end: closer than 2 to the plate the ingredient's step is placed (the next step is
    /// offered after 0.5 s, or the dish is complete); the dragged object goes back to where the
    /// drag began, RunObj hidden.
    void EndDrag();
    /// Passes over the current step (its ingredient stays draggable) and offers the next one not
    /// placed after 0.5 s; past the last step it comes back to the first one not placed.
    void NextTool();

    /// True once step n is placed (or left out because the scene has no ingredient for it).
    bool placed(int n) const;

  private:
    void ShowTool();
    void DoInvoke();
    void complete();
    // The step the drag of obj places: the current one when obj is its ingredient, else the first
    // step not placed whose ingredient is obj; -1 for none.
    int stepOf(const tl::SceneObject* obj) const;
    // The first step after `from` that is not placed, wrapping round to the start; kSteps for none.
    int nextOpen(int from) const;
    SettingsManager* sound();

    // Step n is placed.
    std::vector<bool> placed_ = std::vector<bool>(kSteps, false);
    int placedCount_ = 0;
    // What the current drag moves (RunObj or the ingredient) and the step it would place.
    tl::Ref<tl::SceneObject> dragged_;
    int dragStep_ = -1;
    bool completed_ = false;
    bool reportedNoSound_ = false;
};
