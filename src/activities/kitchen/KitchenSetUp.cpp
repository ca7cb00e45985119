/*
 * Sets up the kitchen room from the progress flags in CommonManager and runs the girl's meal. On
 * start the room is shown either dusty, or clean with the next cooking task marked; once
 * isDishMake is set the dishes appear and the girl walks in. From there control passes from
 * girlmove to onGirlMove and offerDish, then through the drag methods to NextFood, which offers
 * the second dish or ends the kitchen. The number read from a dish's name at the start of its drag
 * is kept in val and selects its sound, animation and eating time, so it has to last until
 * NextFood has run.
 */
#include "activities/kitchen/KitchenSetUp.h"

#include <algorithm>
#include <string>

#include "activities/common/ActivityData.h"
#include "activities/kitchen/detail/KitchenData.h"
#include "platform/core/SceneData.h"
#include "platform/ui/Ui.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;
namespace kd = kitchendetail;

namespace {
/// Seconds of the girl's walk in.
constexpr float kWalkSeconds = 2.0f;
/// The girl's scale while she is fed: mirrored, so that she faces the dishes.
constexpr glm::vec3 kGirlScale{-0.7852786f, 0.7852786f, 0.7852786f};
/// A dish dropped closer than this to the girl is eaten (world units, x and y only).
constexpr float kEatDistance = 2.0f;
/// Particle sounds of the two dishes: the salad's crunch, then the juice's eating sound.
constexpr int kFirstDishSound = 8;
constexpr int kSecondDishSound = 9;
/// The dish whose meal ends the kitchen.
constexpr int kLastDish = 1;
}  // namespace

// "onGirlMove" and "NextFood" are also passed as strings, to moveTo and invoke, so those names
// have to stay the same in both places.
void KitchenSetUp::describe(tl::ClassInfo<KitchenSetUp>& c) {
    c.field("Arrow", &KitchenSetUp::Arrow)
        .field("Hand", &KitchenSetUp::Hand)
        .field("CleaningManger", &KitchenSetUp::CleaningManger)
        .field("Girl", &KitchenSetUp::Girl)
        .field("curobj", &KitchenSetUp::curobj)
        .field("EyeBlink", &KitchenSetUp::EyeBlink)
        .field("pos", &KitchenSetUp::pos)
        .field("CleanupDust", &KitchenSetUp::CleanupDust)
        .field("Dishs", &KitchenSetUp::Dishs)
        .field("Movepos", &KitchenSetUp::Movepos)
        .field("FoodAnim", &KitchenSetUp::FoodAnim)
        .field("popup", &KitchenSetUp::popup)
        .field("NextArr", &KitchenSetUp::NextArr)
        .field("startpos", &KitchenSetUp::startpos)
        .field("val", &KitchenSetUp::val)
        .field("onComplete", &KitchenSetUp::onComplete)
        .field("AnimTime", &KitchenSetUp::AnimTime);
    c.method("ArrowShow", &KitchenSetUp::ArrowShow)
        .method("BeginDrag", &KitchenSetUp::BeginDrag)
        .method("onDrag", &KitchenSetUp::onDrag)
        .method("EndDrag", &KitchenSetUp::EndDrag)
        .method("LevelScene", &KitchenSetUp::LevelScene)
        .method("onGirlMove", &KitchenSetUp::onGirlMove)
        .method("NextFood", &KitchenSetUp::NextFood);
}

// Can give null; the callers test the result before using it.
SettingsManager* KitchenSetUp::sound() {
    return activitydetail::sceneSound(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- the visit

void KitchenSetUp::start() {
    // Dishes and girl are hidden whatever the progress; the isDishMake test at the end shows them
    // again when the meal is due.
    for (int i = 0; i < static_cast<int>(Dishs.size()); ++i) kd::showEntry(*this, Dishs, i, false, "Dishs");
    kd::show(*this, Girl, false, "Girl");
    if (CommonManager::isCleanCompleted) {
        tl::log("222222");
        for (int i = 0; i < static_cast<int>(CleanupDust.size()); ++i)
            kd::showEntry(*this, CleanupDust, i, false, "CleanupDust");
        kd::show(*this, CleaningManger, false, "CleaningManger");
        // Every visit to the clean room before the juice marks the next task, whatever the count
        // of dishes (a return before the salad would otherwise leave nothing to do).
        if (!CommonManager::isDishMake) ArrowShow();
    } else {
        tl::log("1111");
        for (int i = 0; i < static_cast<int>(CleanupDust.size()); ++i)
            kd::showEntry(*this, CleanupDust, i, true, "CleanupDust");
        kd::showEntry(*this, popup, 0, true, "popup");
    }
    // Tested apart from the cleaning flag and after it, so the meal depends on isDishMake alone.
    if (CommonManager::isDishMake) {
        for (int i = 0; i < static_cast<int>(Dishs.size()); ++i)
            kd::showEntry(*this, Dishs, i, true, "Dishs");
        girlmove();
    }
}

void KitchenSetUp::ArrowShow() {
    // start makes the same test, but this method can also be called by name, and no task may be
    // marked once the meal is due.
    if (CommonManager::isDishMake) return;
    if (pos.empty()) {
        tl::dataLog(*this, "pos has no entries; no cooking task is marked");
        return;
    }
    const int last = static_cast<int>(pos.size()) - 1;
    // kitchenId counts the dishes made and so selects the next task. With two entries in pos, 0
    // marks the first and 1 the second, while 2 is clamped to 1 and logged. The empty list was
    // turned away above, so last is at least 0 and the clamp range is valid.
    const int task = std::clamp(CommonManager::kitchenId, 0, last);
    if (task != CommonManager::kitchenId)
        tl::dataLog(*this, "kitchenId " + std::to_string(CommonManager::kitchenId) + " is outside pos (" +
                               std::to_string(pos.size()) + " entries); entry " + std::to_string(task) +
                               " is marked");
    tl::SceneObject* spot = tl::entry(pos, task, *this, "pos");
    if (!spot) return;
    EM::EnableDrag(spot, true);
    if (tl::isSet(Arrow, *this, "Arrow")) EM::SetPositionAndVisible(Arrow, spot, true);
}

// ---------------------------------------------------------------- the girl's meal

void KitchenSetUp::girlmove() {
    // Without the girl there is nobody to feed, so no dish is offered either.
    if (!tl::isSet(Girl, *this, "Girl")) return;
    Girl->setActive(true);
    EM::SetScale(Girl, kGirlScale.x, kGirlScale.y, kGirlScale.z);
    tl::SceneObject* from = tl::entry(Movepos, 0, *this, "Movepos");
    // The second entry is looked up only when the first exists, so one gap in Movepos is not
    // reported twice.
    tl::SceneObject* to = from ? tl::entry(Movepos, 1, *this, "Movepos") : nullptr;
    if (!to) {
        onGirlMove();  // no walk: she is fed where she stands
        return;
    }
    // The next step is named here and runs when the walk ends, so the first dish cannot be offered
    // while she is still moving.
    EM::moveTo(Girl, from, to, kWalkSeconds, &object(), "onGirlMove");
}

void KitchenSetUp::onGirlMove() {
    offerDish(0);
}

// Unlocks dish n and guides the hand from it to the girl. An absent dish ends the step here, with
// nothing unlocked.
void KitchenSetUp::offerDish(int n) {
    tl::SceneObject* dish = tl::entry(Dishs, n, *this, "Dishs");
    if (!dish) return;
    EM::EnableDrag(dish, true);
    if (Girl) kd::guide(*this, Hand, dish, Girl.get());
}

void KitchenSetUp::BeginDrag(tl::SceneObject* obj) {
    // Cleared before the checks, so a refused drag leaves onDrag and EndDrag without a dish to act
    // on.
    curobj = nullptr;
    if (!obj) {
        tl::dataLog(*this, "BeginDrag was bound without its dish");
        return;
    }
    int number = 0;
    // The name has to be a decimal number because it becomes an index: a dish named "1" uses entry
    // 1 of FoodAnim and AnimTime.
    if (!parseDecimalInt(obj->name(), number)) {
        tl::dataLog(*this, "dish \"" + obj->name() + "\" is not named by its number; the drag is refused");
        return;
    }
    kd::hideHand(Hand);
    curobj = obj;
    // Taken before the dish follows the pointer; EndDrag puts it back here.
    startpos = obj->transform().position();
    val = number;
}

void KitchenSetUp::onDrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void KitchenSetUp::EndDrag() {
    tl::SceneObject* dish = curobj.get();
    if (!dish) return;  // no drag in progress, or a refused one
    // Within reach the dish disappears and the eating animation takes the place of the girl's own
    // picture and blinking. Farther away, or at exactly 2, only the return to startpos below
    // happens.
    if (tl::isSet(Girl, *this, "Girl") && EM::getDistance(dish, Girl) < kEatDistance) {
        dish->setActive(false);
        showGirlPicture(false);
        kd::show(*this, EyeBlink, false, "EyeBlink");
        if (SettingsManager* s = sound()) s->PlayParticleSnd(val == 0 ? kFirstDishSound : kSecondDishSound);
        kd::showEntry(*this, FoodAnim, val, true, "FoodAnim");
        // A dish without an entry in AnimTime gets a delay of 0, so the meal still goes on to
        // NextFood.
        float seconds = 0.0f;
        if (tl::hasEntry(AnimTime, val, *this, "AnimTime")) seconds = AnimTime[static_cast<size_t>(val)];
        invoke("NextFood", seconds);
    }
    // Done for an eaten dish too, which is already hidden by then.
    EM::SetPosition(dish, startpos);
}

// Undoes what EndDrag switched for the meal, using the same val to find the animation to hide,
// then decides what follows.
void KitchenSetUp::NextFood() {
    if (SettingsManager* s = sound()) s->StopSounds();
    showGirlPicture(true);
    kd::show(*this, EyeBlink, true, "EyeBlink");
    kd::showEntry(*this, FoodAnim, val, false, "FoodAnim");
    // Dish 1 ends the meal; after any other number dish 1 is offered. Eating dish 0 therefore
    // leads to dish 1, and eating that one to the end.
    if (val == kLastDish) {
        // Set before onComplete is invoked, so whatever listens to it already finds the kitchen
        // marked as finished.
        CommonManager::IsHallCleanup = true;
        kd::showEntry(*this, popup, 1, true, "popup");
        onComplete.invoke();
    } else {
        offerDish(kLastDish);
    }
}

// Switches only the Image component; the girl's object stays active, so she can be shown again
// without repeating her entrance.
void KitchenSetUp::showGirlPicture(bool on) {
    if (!Girl) return;  // already reported
    if (auto* image = Girl->getComponent<tl::Image>())
        image->setEnabled(on);
    else
        tl::dataLog(*this, "Girl has no Image to switch");
}

// ---------------------------------------------------------------- the end

void KitchenSetUp::LevelScene() {
    // STORY shows entry 0 of NextArr and LEVEL entry 1; in any other mode no arrow appears.
    if (CommonManager::IsGameMode == "STORY")
        kd::showEntry(*this, NextArr, 0, true, "NextArr");
    else if (CommonManager::IsGameMode == "LEVEL")
        kd::showEntry(*this, NextArr, 1, true, "NextArr");
}
