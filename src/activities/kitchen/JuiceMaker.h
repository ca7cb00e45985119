#pragma once
// The juice maker, the kitchen's second cooking task.
//   items     seven items are dragged one at a time into the mixer (closer than 2); each of the
//             first six shows its pouring animation while its layer in the mixer fades in (0.05
//             every 0.2 s); after the sixth the mixer's top pops up and the seventh is offered
//             1.5 s later; its drop puts the arrow on the mix button
//   mixing    mixprocess (the button): the machine shakes about its rest position and the bar
//             fills for 3.3 s (0.3 a second), the layers fade out and the mixed juice fades in;
//             the done button then shows
//   pouring   DoneClk pops the final items up; the last item (the glass) dragged to the mixer
//             (FinalEndDrag) pours the juice, which fades in for 3 s; then the final buttons show
//   JuiceMaker  showTool, BeginDrag(item) / onDrag / EndDrag (the items' drag events),
//               FinalEndDrag (the glass's drag end), mixprocess, DoneClk, GoBack (the final button)
// Steps called by name: "showTool", "VisibleObj", "getCount" (delayed calls), "FinaljuiceEnd".
//
// Where the juice leads: opened from the scene named kitchenScene (the previous scene, see
// tl::SceneManager::previousSceneName) it is the kitchen's juice: its end sets
// CommonManager::isDishMake and GoBack returns to the kitchen. Opened from anywhere else (the
// menu's juice entry) it is played alone: the kitchen's flags stay as they are and GoBack goes to
// "Menu". Both through the loading screen (the SwitchScene beside the component).
//
// The mixing is timed in seconds, not frames, and ends once, when the bar passes 0.98; the machine
// is back at its rest position then. The mixing fades out the ingredient layers only, not the
// finished juice (MixItem[6]), which only the pouring shows. Short or unset scene data is one log
// line naming the field, and that step alone is skipped.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"

class SettingsManager;

/// The juice maker.
class JuiceMaker : public tl::Component {
    TL_COMPONENT(JuiceMaker);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// Arrow that marks the mix button.
    tl::Ref<tl::SceneObject> Arrow;
    /// The item being dragged.
    tl::Ref<tl::SceneObject> Curobj;
    /// The mixer, drop target of every item.
    tl::Ref<tl::SceneObject> mix;
    /// The mixer's top, popped up after the sixth item.
    tl::Ref<tl::SceneObject> mixTop;
    /// The mix button; its click calls mixprocess.
    tl::Ref<tl::SceneObject> btn;
    /// The machine that shakes while mixing.
    tl::Ref<tl::SceneObject> Machine;
    /// Loading display shown while mixing.
    tl::Ref<tl::SceneObject> Loader;
    /// The loading bar, stretched along x.
    tl::Ref<tl::SceneObject> Bar;
    /// The mixed juice, faded in while mixing.
    tl::Ref<tl::SceneObject> juiceimg;
    /// Done button after mixing; its click calls DoneClk.
    tl::Ref<tl::SceneObject> Donebtn;
    /// Shown while the final juice fades in.
    tl::Ref<tl::SceneObject> Juicer;
    /// The final done button.
    tl::Ref<tl::SceneObject> FinalDontBtn;
    /// Shown in its place when the juice is played alone (its picture says it leads to the menu);
    /// its click calls GoBack too. Unset: FinalDontBtn either way.
    tl::Ref<tl::SceneObject> menuBtn;
    /// Second button shown at the end.
    tl::Ref<tl::SceneObject> MoreBtn;
    /// The seven items to drag, in order.
    ObjList JuiceItems;
    /// Pouring animation of item n at entry n.
    ObjList MixAnim;
    /// The ingredient layers in the mixer (entries 0 to 5) and the finished juice (entry 6).
    ObjList MixItem;
    /// The final items; the hand guide runs from entry 0 to entry 1.
    ObjList FinalItem;
    /// Current item.
    int curId = 0;
    /// Start the activity at scene start.
    bool IsDefaultStart = false;
    /// Picture given to the item named "Milk" while it is dragged.
    tl::Sprite SugarSprs;
    /// World position of the dragged item when its drag began.
    glm::vec3 pos{0.0f};
    /// The machine is running.
    bool ismix = false;
    /// The loading bar's fill, 0 to just above 0.98.
    float scaleval = 0.0f;
    /// The scene of the kitchen chain: a juice opened from it is the kitchen's (see above).
    std::string kitchenScene;

    /// The mix button undraggable; with IsDefaultStart every item too, then the first one offered.
    void start() override;
    /// While mixing: the shake, the loader and the bar; the end once the bar passes 0.98.
    void update() override;

    /// Offers item curId: draggable, with the hand guide from it to the mixer.
    void showTool();
    /// Drag begin of an item (obj: the item itself); the item named "Milk" shows SugarSprs.
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the item follows the pointer.
    void onDrag();
    /// Drag end of one of the seven items: closer than 2 to the mixer it is poured; in every case
    /// the item goes back to where its drag began.
    void EndDrag();
    /// Drag end of the final item: closer than 2 to the mixer the juice is poured into it;
    /// otherwise the item stays where it was let go and can be dragged again.
    void FinalEndDrag();
    /// The mix button: the machine runs (the mixing sound, the shake, the bar, the fades).
    void mixprocess();
    /// The done button: the final items pop up, with the hand guide between them.
    void DoneClk();
    /// The final button: back to kitchenScene when the juice was opened from it, otherwise to
    /// "Menu", through the loading screen.
    void GoBack();

    /// True when the juice was opened from kitchenScene.
    bool fromKitchen() const { return fromKitchen_; }

  private:
    void VisibleObj();
    void Mixingobj();
    void getCount();
    void Finaljuice();
    void FinaljuiceEnd();
    SettingsManager* sound();

    bool fromKitchen_ = false;
    // The machine's x when the mixing began, about which it shakes.
    float machineRestX_ = 0.0f;
    bool poured_ = false;
    bool reportedNoSound_ = false;
};
