#pragma once
// The bird station: one bird fed at its feeding spot, then a flock fed from one food bowl.
//   BirdFood     one bird: the food is dragged to the feeding spot (`Food`), grows in (2 s), the
//                bird eats (0.1 s + 8 s, state "Bird Eat"), then onComplete
//   BirgFeeding  several birds: BirdFood() opens the feeding; each drop within 1 of a bird that
//                has not eaten puts a bite of the food into its beak, where it shrinks away (state
//                "birdmouth", 3 s); 3 s after the second bird's meal, onFoodComplete (once)
// The scene binds beginDrag(self) / onDrag / endDrag to the pointer drag events of the food (and
// of the bowl). Drags place the dragged object at the pointer (depth 100 from "Main Camera");
// distances are taken in the plane (x and y).
// Steps called by name: "EatDelay" (BirdFood), "onComeplted" (BirgFeeding), both delayed calls.
// Timed sequences: BirdEat (BirdFood), foodfun(n) (BirgFeeding, one per bird fed).
//
// The flock's bowl stays in the player's hand for the next bird: what goes into a beak is a copy
// of the food as it was dropped, which takes no pointer and is removed once it has shrunk away.
// Short scene data never reads past a list: one log line naming the field and the entry, and only
// that step is skipped.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Core.h"

class SettingsManager;

/// Feeds one bird at its feeding spot.
class BirdFood : public tl::Component {
    TL_COMPONENT(BirdFood);

  public:
    /// The bird; its animation state machine has the state "Bird Eat".
    tl::Ref<tl::SceneObject> Bird;
    /// The food to drag.
    tl::Ref<tl::SceneObject> BirdFoods;
    /// Guiding hand (optional).
    tl::Ref<tl::SceneObject> Hand;
    /// The food at the feeding spot; the drop target, grown to full size when fed.
    tl::Ref<tl::SceneObject> Food;
    /// Effect shown while the food grows in.
    tl::Ref<tl::SceneObject> FoodPart;
    /// The object being dragged (empty when no drag is in progress).
    tl::Ref<tl::SceneObject> curobj;
    /// Raised when the bird has eaten.
    tl::SceneEvent onComplete;
    /// World position of curobj when its drag began.
    glm::vec3 pos{0.0f};

    /// Makes the food draggable, freezes the bird and guides the hand from the food to the bird (1 s).
    void start() override;
    /// Drag begin (obj: the food itself): remembers it and where it was; hides the hand.
    void beginDrag(tl::SceneObject* obj);
    /// Drag movement: the food follows the pointer.
    void onDrag();
    /// Drag end: closer than 3 to Food feeds the bird (the food grows in for 2 s, then "EatDelay");
    /// otherwise the food goes back to where its drag began.
    void endDrag();

  private:
    void EatDelay();
    tl::Routine BirdEat();
    SettingsManager* sound();

    bool reportedNoSound_ = false;
};

/// Feeds a flock from one food bowl; done after two birds have eaten.
class BirgFeeding : public tl::Component {
    TL_COMPONENT(BirgFeeding);

  public:
    /// Guiding hand (optional).
    tl::Ref<tl::SceneObject> Hand;
    /// Start of the hand guide.
    tl::Ref<tl::SceneObject> bowl;
    /// End of the hand guide.
    tl::Ref<tl::SceneObject> ZoomBird;
    /// The food bowl, made draggable by BirdFood().
    tl::Ref<tl::SceneObject> foodBowl;
    /// The birds; each has an animation state machine with the state "birdmouth".
    std::vector<tl::Ref<tl::SceneObject>> Birds;
    /// Entry i: bird i has eaten (one per bird, normally all false at the start).
    std::vector<tl::Flag> Isfeed;
    /// The object being dragged (empty when no drag is in progress).
    tl::Ref<tl::SceneObject> curobj;
    /// World position of curobj when its drag began.
    glm::vec3 Pos{0.0f};
    /// Feedings started.
    int count = 0;
    /// Raised 3 s after the second bird's meal; once per visit.
    tl::SceneEvent onFoodComplete;

    /// Opens the feeding: the bowl becomes draggable and the hand slides from bowl to ZoomBird (1 s).
    void BirdFood();
    /// Drag begin (obj: the bowl): hides the hand, remembers the object and where it was.
    void beginDrag(tl::SceneObject* obj);
    /// Drag movement: the bowl follows the pointer.
    void onDrag();
    /// Drag end: the first bird in order closer than 1 that has not eaten is fed (drop sound, a
    /// bite of the food into its beak); in every case the bowl goes back to where its drag began.
    void endDrag();

  private:
    void onComeplted();
    tl::Routine foodfun(int n, tl::Ref<tl::SceneObject> bite);
    // A copy of the dropped food where it was let go, taking no pointer: the bite for one bird.
    tl::SceneObject* makeBite(tl::SceneObject& food);
    SettingsManager* sound();

    bool completionScheduled_ = false;
    bool reportedNoSound_ = false;
};
