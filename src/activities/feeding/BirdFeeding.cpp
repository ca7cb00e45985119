#include "activities/feeding/BirdFeeding.h"

#include <string>

#include "activities/common/ActivityData.h"
#include "platform/core/SceneData.h"
#include "platform/ui/Layout.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
namespace ad = activitydetail;

namespace {
/// Seconds of one slide of the hint hand.
constexpr float kHandSeconds = 1.0f;
/// A food let go closer than this to the feeding spot feeds the single bird (world units).
constexpr float kSpotDropDistance = 3.0f;
/// Seconds the food takes to grow in at the feeding spot, and before the bird starts eating.
constexpr float kGrowSeconds = 2.0f;
/// Pause before the bird's eating animation starts.
constexpr float kEatStartSeconds = 0.1f;
/// The eating lasts four waits of 2 s.
constexpr int kEatWaits = 4;
constexpr float kEatWaitSeconds = 2.0f;
/// A bowl let go closer than this to a hungry bird feeds it.
constexpr float kBirdDropDistance = 1.0f;
/// Pause between a flock drop and the bite reaching the beak.
constexpr float kBiteSeconds = 0.1f;
/// Seconds a bite takes to shrink away in the beak (the bird pecks meanwhile).
constexpr float kPeckSeconds = 3.0f;
/// Birds that must have eaten, and the pause from the second meal's end to the completion.
constexpr int kBirdsToFeed = 2;
constexpr float kCompleteDelaySeconds = 3.0f;
}  // namespace

// ================================================================ BirdFood

void BirdFood::describe(tl::ClassInfo<BirdFood>& c) {
    c.field("Bird", &BirdFood::Bird)
        .field("BirdFoods", &BirdFood::BirdFoods)
        .field("Hand", &BirdFood::Hand)
        .field("Food", &BirdFood::Food)
        .field("FoodPart", &BirdFood::FoodPart)
        .field("curobj", &BirdFood::curobj)
        .field("onComplete", &BirdFood::onComplete)
        .field("pos", &BirdFood::pos);
    c.method("beginDrag", &BirdFood::beginDrag)
        .method("onDrag", &BirdFood::onDrag)
        .method("endDrag", &BirdFood::endDrag)
        .method("EatDelay", &BirdFood::EatDelay);
}

SettingsManager* BirdFood::sound() {
    return ad::sceneSound(*this, reportedNoSound_);
}

void BirdFood::start() {
    if (tl::isSet(BirdFoods, *this, "BirdFoods")) EM::EnableDrag(BirdFoods, true);
    if (tl::isSet(Bird, *this, "Bird")) ad::switchAnimator(*this, *Bird, false, "Bird");
    if (Hand && BirdFoods && Bird) EM::arrowhandAnim(Hand, BirdFoods, Bird, kHandSeconds);
}

void BirdFood::beginDrag(tl::SceneObject* obj) {
    if (!obj) {
        tl::dataLog(*this, "beginDrag was bound without its food");
        curobj = nullptr;
        return;
    }
    curobj = obj;
    pos = obj->transform().position();
    if (Hand) EM::HideHand(Hand);
}

void BirdFood::onDrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void BirdFood::endDrag() {
    tl::SceneObject* food = curobj.get();
    if (!food) return;  // no drag in progress
    if (!tl::isSet(Food, *this, "Food") || EM::getDistance(food, Food) >= kSpotDropDistance) {
        EM::SetPosition(food, pos);
        return;
    }
    if (SettingsManager* s = sound()) s->DropSnd();
    EM::EnableDrag(food, false);
    food->setActive(false);
    curobj = nullptr;  // the food is used up: a stray second drop event does nothing
    if (tl::isSet(FoodPart, *this, "FoodPart")) FoodPart->setActive(true);
    Food->setActive(true);
    EM::scaleTo(Food, 1.0f, 1.0f, 1.0f, kGrowSeconds);
    invoke("EatDelay", kGrowSeconds);
}

void BirdFood::EatDelay() {
    if (FoodPart) FoodPart->setActive(false);
    startRoutine(BirdEat());
}

tl::Routine BirdFood::BirdEat() {
    co_await tl::wait(kEatStartSeconds);
    if (tl::isSet(Bird, *this, "Bird")) ad::playState(*this, *Bird, "Bird Eat", "Bird");
    for (int i = 0; i < kEatWaits; ++i) co_await tl::wait(kEatWaitSeconds);
    if (Bird) ad::switchAnimator(*this, *Bird, false, "Bird");
    onComplete.invoke();
}

// ================================================================ BirgFeeding

void BirgFeeding::describe(tl::ClassInfo<BirgFeeding>& c) {
    c.field("Hand", &BirgFeeding::Hand)
        .field("bowl", &BirgFeeding::bowl)
        .field("ZoomBird", &BirgFeeding::ZoomBird)
        .field("foodBowl", &BirgFeeding::foodBowl)
        .field("Birds", &BirgFeeding::Birds)
        .field("Isfeed", &BirgFeeding::Isfeed)
        .field("curobj", &BirgFeeding::curobj)
        .field("Pos", &BirgFeeding::Pos)
        .field("count", &BirgFeeding::count)
        .field("onFoodComplete", &BirgFeeding::onFoodComplete);
    c.method("BirdFood", &BirgFeeding::BirdFood)
        .method("beginDrag", &BirgFeeding::beginDrag)
        .method("onDrag", &BirgFeeding::onDrag)
        .method("endDrag", &BirgFeeding::endDrag)
        .method("onComeplted", &BirgFeeding::onComeplted);
}

SettingsManager* BirgFeeding::sound() {
    return ad::sceneSound(*this, reportedNoSound_);
}

void BirgFeeding::BirdFood() {
    if (tl::isSet(foodBowl, *this, "foodBowl")) EM::EnableDrag(foodBowl, true);
    if (Hand && tl::isSet(bowl, *this, "bowl") && tl::isSet(ZoomBird, *this, "ZoomBird"))
        EM::arrowhandAnim(Hand, bowl, ZoomBird, kHandSeconds);
}

void BirgFeeding::beginDrag(tl::SceneObject* obj) {
    if (Hand) EM::HideHand(Hand);
    if (!obj) {
        tl::dataLog(*this, "beginDrag was bound without its bowl");
        curobj = nullptr;
        return;
    }
    curobj = obj;
    Pos = obj->transform().position();
}

void BirgFeeding::onDrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void BirgFeeding::endDrag() {
    tl::SceneObject* food = curobj.get();
    if (!food) return;  // no drag in progress
    for (int i = 0; i < static_cast<int>(Birds.size()); ++i) {
        tl::SceneObject* bird = Birds[static_cast<size_t>(i)].get();
        if (!bird || EM::getDistance(food, bird) >= kBirdDropDistance) continue;
        // A bird without its flag cannot be told fed or hungry: it is left out, with one line.
        if (!tl::hasEntry(Isfeed, i, *this, "Isfeed")) continue;
        if (Isfeed[static_cast<size_t>(i)]) continue;
        Isfeed[static_cast<size_t>(i)] = true;
        if (SettingsManager* s = sound()) s->DropSnd();
        startRoutine(foodfun(i, makeBite(*food)));
        break;
    }
    EM::SetPosition(food, Pos);
}

tl::SceneObject* BirgFeeding::makeBite(tl::SceneObject& food) {
    tl::SceneObject& bite = engine().instantiate(food, food.transform().parent());
    bite.setName(food.name() + " (bite)");
    bite.transform().setPosition(food.transform().position());
    EM::EnableDrag(bite, false);
    return &bite;
}

tl::Routine BirgFeeding::foodfun(int n, tl::Ref<tl::SceneObject> bite) {
    ++count;
    co_await tl::wait(kBiteSeconds);
    tl::SceneObject* bird = tl::entry(Birds, n, *this, "Birds");
    if (bird && bite) {
        bite->transform().setParent(&bird->transform(), true);
        bite->transform().setLocalPosition(glm::vec3(0.0f));
        ad::playState(*this, *bird, "birdmouth", "Birds");
        EM::scaleTo(bite, 0.0f, 0.0f, 0.0f, kPeckSeconds);
    }
    co_await tl::wait(kPeckSeconds);
    if (bird) ad::switchAnimator(*this, *bird, false, "Birds");
    if (bite) engine().destroy(*bite);
    // The first meal to end once two birds have been fed schedules the completion, and only that
    // one: meals that overlap, or a third bird, do not raise it again.
    if (count >= kBirdsToFeed && !completionScheduled_) {
        completionScheduled_ = true;
        invoke("onComeplted", kCompleteDelaySeconds);
    }
}

void BirgFeeding::onComeplted() {
    onFoodComplete.invoke();
}
