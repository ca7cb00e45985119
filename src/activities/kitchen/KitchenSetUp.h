#pragma once
// The kitchen room, the hub of the kitchen chain. Four shared flags (CommonManager) decide what a
// visit shows:
//   not clean (isCleanCompleted false)   the dirt and the task popup; the room's cleaning runs on
//                                        CleaningManger, and its end calls ArrowShow (salad spot)
//   clean, juice not made                the cleaning hidden, the arrow on the next cooking task:
//                                        pos[kitchenId] (entry 0 the salad, entry 1 the juice)
//   juice made (isDishMake)              both dishes shown; the girl walks in (2 s) and is fed
//                                        dish 0, then dish 1 (dragged to her, closer than 2);
//                                        after dish 1 IsHallCleanup is set, popup[1] shows and
//                                        onComplete is raised (the scene binds LevelScene to it)
//   KitchenSetUp   ArrowShow, BeginDrag(dish) / onDrag / EndDrag (the dishes' drag events),
//                  LevelScene (the end buttons of the mode)
// Steps called by name: "onGirlMove" (the walk's completion), "NextFood" (after an eating
// animation's AnimTime).
//
// The arrow marks pos[kitchenId] clamped to the list, so a count past the two tasks still marks
// the last one, and it shows on every visit to the clean room while the juice is not made (a
// return to the room before the salad marks the salad again). Dishes are named by their number
// ("0", "1"); a dish whose name is not a number is refused. Short or unset scene data is one log
// line naming the field and that step alone is skipped: a walk without both Movepos entries
// brings the girl in at once, a missing AnimTime entry ends the eating at once.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Core.h"

class SettingsManager;

/// The kitchen room: arrows to the cooking tasks, then the girl's meal.
class KitchenSetUp : public tl::Component {
    TL_COMPONENT(KitchenSetUp);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Arrow that marks the next cooking task.
    tl::Ref<tl::SceneObject> Arrow;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// The object that carries the room's cleaning activity; hidden once the room is clean.
    tl::Ref<tl::SceneObject> CleaningManger;
    /// The girl; her UI image is switched off while an eating animation stands in for her.
    tl::Ref<tl::SceneObject> Girl;
    /// The dish being dragged (empty when no drag is in progress or the drag was refused).
    tl::Ref<tl::SceneObject> curobj;
    /// The girl's blinking eyes, hidden while she eats.
    tl::Ref<tl::SceneObject> EyeBlink;
    /// The cooking task spots by kitchenId: entry 0 leads to the salad, entry 1 to the juice.
    ObjList pos;
    /// Dirt shown while the room is not yet clean.
    ObjList CleanupDust;
    /// The two dishes, named "0" and "1"; dish 0 is eaten first.
    ObjList Dishs;
    /// The girl's walk: entry 0 the start, entry 1 the end.
    ObjList Movepos;
    /// Eating animation of dish n at entry n.
    ObjList FoodAnim;
    /// Entry 0 is shown while the room needs cleaning, entry 1 at the end.
    ObjList popup;
    /// Entry 0: the next button of "STORY" mode; entry 1: that of "LEVEL" mode.
    ObjList NextArr;
    /// World position of the dragged dish when its drag began.
    glm::vec3 startpos{0.0f};
    /// Number of the dragged dish (from its name).
    int val = 0;
    /// Raised when the girl has eaten both dishes.
    tl::SceneEvent onComplete;
    /// Seconds the eating animation of dish n lasts.
    std::vector<float> AnimTime;

    /// Hides the dishes and the girl, then shows the room as the flags have it (see above).
    void start() override;

    /// While the juice is not made: enables pos[kitchenId] (clamped to the list) and shows the
    /// arrow on it. Bound to the end of the room's cleaning, and run at the start of a clean visit.
    void ArrowShow();
    /// Drag begin of a dish (obj: the dish itself): hides the hand, remembers the dish, where it
    /// was and its number. A dish whose name is not a number is refused (one line).
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the dish follows the pointer.
    void onDrag();
    /// Drag end: closer than 2 to the girl the dish is eaten (crunch for dish 0, eating sound for
    /// dish 1; the eating animation for AnimTime[val] s); in every case the dish goes back to where
    /// its drag began.
    void EndDrag();
    /// Shows the next button of the mode: NextArr[0] in "STORY", NextArr[1] in "LEVEL", neither for
    /// any other mode.
    void LevelScene();

  private:
    void girlmove();
    void onGirlMove();
    void NextFood();
    // The hand guide from dish n to the girl, with dish n made draggable.
    void offerDish(int n);
    // Switches the girl's UI image on or off (one line when she has none).
    void showGirlPicture(bool on);
    SettingsManager* sound();

    bool reportedNoSound_ = false;
};
