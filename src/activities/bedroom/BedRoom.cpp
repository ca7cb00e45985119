/*
 * Runs a bedroom visit in two phases: two characters are fed one after the other, then two fruits
 * are placed on a table. The shared index val says whose turn it is and picks the matching entry
 * of the parallel lists; once it reaches 2, drops are judged as fruits. A drag goes through
 * beginDrag, the move handlers and endDrag, linked by curobj, which is null whenever no drag is
 * accepted. Timed steps carry the feeding from the walk-in to the door, and both the door and the
 * full table end in the same one-time completion.
 */
#include "activities/bedroom/Bedroom.h"

#include "activities/bedroom/detail/Sound.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;

namespace {
/// The level name of the visit.
constexpr const char* kVisitLevel = "BedRoom";
/// Seconds of the girl's walk-in and of the rabbit's.
constexpr float kGirlWalkSeconds = 2.0f;
constexpr float kRabbitWalkSeconds = 3.0f;
/// Seconds of one slide of the hint hand.
constexpr float kHandSeconds = 1.0f;
/// Seconds from the second meal's end to GardenDoorOpen.
constexpr float kDoorDelaySeconds = 1.8f;
/// A food feeds its character closer than this to its target (world units, x and y only).
constexpr float kFoodDropDistance = 1.0f;
/// A fruit picture lands closer than this to its place.
constexpr float kFruitDropDistance = 3.0f;
/// Foods are numbered 0 and 1 (one per character); fruits from 2.
constexpr int kFirstFruit = 2;
/// Fruits on the table; the second one placed closes it.
constexpr int kFruits = 2;
/// Particle sound of a character eating.
constexpr int kEatSound = 9;
}  // namespace

void BedRoom::describe(tl::ClassInfo<BedRoom>& c) {
    c.field("LevelName", &BedRoom::LevelName)
        .field("girl", &BedRoom::girl)
        .field("rabbit", &BedRoom::rabbit)
        .field("table", &BedRoom::table)
        .field("runobj", &BedRoom::runobj)
        .field("SqurrielJump", &BedRoom::SqurrielJump)
        .field("Hand", &BedRoom::Hand)
        .field("MoreBtn", &BedRoom::MoreBtn)
        .field("posArr", &BedRoom::posArr)
        .field("Arrows", &BedRoom::Arrows)
        .field("tempArr", &BedRoom::tempArr)
        .field("clickableArr", &BedRoom::clickableArr)
        .field("Characters", &BedRoom::Characters)
        .field("CharactersAnim", &BedRoom::CharactersAnim)
        .field("Compopup", &BedRoom::Compopup)
        .field("NextArr", &BedRoom::NextArr)
        .field("val", &BedRoom::val)
        .field("curobj", &BedRoom::curobj)
        .field("pos", &BedRoom::pos)
        .field("gameVal", &BedRoom::gameVal)
        .field("count", &BedRoom::count)
        .field("fruitSpr", &BedRoom::fruitSpr)
        .field("IsMoveVar", &BedRoom::IsMoveVar)
        .field("AnimTime", &BedRoom::AnimTime)
        .field("onComplete", &BedRoom::onComplete);
    // startEating1, NextAnim and GardenDoorOpen are also passed as strings to moveTo and invoke
    // below, so a rename has to change both places.
    c.method("beginDrag", &BedRoom::beginDrag)
        .method("ondrag", &BedRoom::ondrag)
        .method("onDragrunobj", &BedRoom::onDragrunobj)
        .method("endDrag", &BedRoom::endDrag)
        .method("tableClick", &BedRoom::tableClick)
        .method("btnClk", &BedRoom::btnClk)
        .method("LevelScene", &BedRoom::LevelScene)
        .method("startEating1", &BedRoom::startEating1)
        .method("NextAnim", &BedRoom::NextAnim)
        .method("GardenDoorOpen", &BedRoom::GardenDoorOpen);
}

// ---------------------------------------------------------------- helpers

SettingsManager* BedRoom::sound() {
    return bedroomdetail::sceneSound(*this, reportedNoSound_);
}

// A missing entry is skipped, so a scene with an incomplete list still goes through the remaining
// steps.
void BedRoom::showEntry(const ObjList& list, int n, const char* field, bool on) {
    if (tl::SceneObject* o = tl::entry(list, n, *this, field)) o->setActive(on);
}

// Unlocks the food of the character whose turn it is and points the hand from one to the other.
// Both entries must exist before the food is made draggable; the hand itself is optional.
void BedRoom::guideTo() {
    tl::SceneObject* food = tl::entry(clickableArr, val, *this, "clickableArr");
    tl::SceneObject* who = food ? tl::entry(Characters, val, *this, "Characters") : nullptr;
    if (!who) return;
    EM::EnableDrag(food, true);
    if (tl::isSet(Hand, *this, "Hand")) EM::arrowhandAnim(Hand, food, who, kHandSeconds);
}

void BedRoom::complete() {
    if (completed_) return;  // the door, a button and the table may each report the end
    // Set before the callbacks run, so a listener that leads back here returns at once.
    completed_ = true;
    onComplete.invoke();
}

// ---------------------------------------------------------------- the walk-in

void BedRoom::start() {
    if (LevelName != kVisitLevel || !IsMoveVar) return;
    showEntry(Compopup, 0, "Compopup", true);
    tl::SceneObject* girlTo = tl::entry(posArr, 0, *this, "posArr");
    if (girlTo && tl::isSet(girl, *this, "girl")) EM::moveTo(girl, girl, girlTo, kGirlWalkSeconds);
    tl::SceneObject* rabbitTo = tl::entry(posArr, 1, *this, "posArr");
    if (rabbitTo && tl::isSet(rabbit, *this, "rabbit")) {
        // The rabbit's walk carries the callback because it is the longer one, 3 s against the
        // girl's 2 s: the first hint waits until both have arrived.
        EM::moveTo(rabbit, rabbit, rabbitTo, kRabbitWalkSeconds, &object(), "startEating1");
    }
}

void BedRoom::startEating1() {
    guideTo();
}

// ---------------------------------------------------------------- dragging

void BedRoom::beginDrag(tl::SceneObject* obj) {
    // Cleared first, so after any refusal below the move handlers and endDrag find no drag and do
    // nothing.
    curobj = nullptr;
    if (!obj) {
        tl::dataLog(*this, "beginDrag was bound without its object");
        return;
    }
    // The object's name is its number: "0" and "1" are foods, "3" is the second fruit.
    int number = 0;
    if (!parseDecimalInt(obj->name(), number) || number < 0) {
        tl::dataLog(*this, "\"" + obj->name() + "\" is not a food or fruit number; the drag is refused");
        return;
    }
    if (number >= kFirstFruit) {
        // Fruit 3 uses fruitSpr[1]. Checking here, before any state changes, makes the index
        // further down valid.
        if (!tl::hasEntry(fruitSpr, number - kFirstFruit, *this, "fruitSpr") ||
            !tl::isSet(runobj, *this, "runobj")) {
            return;  // no picture to drag: refused
        }
    }
    if (Hand) EM::HideHand(Hand);
    curobj = obj;
    // Where endDrag puts the object back, whether or not the drop counted.
    pos = obj->transform().position();
    gameVal = number;
    if (gameVal >= kFirstFruit) {
        // For a fruit, the shared picture runobj is placed over the object and takes its sprite;
        // endDrag then measures from the picture, not from the object.
        EM::SetPosition(runobj, obj);
        EM::SetSprite(runobj, fruitSpr[static_cast<size_t>(gameVal - kFirstFruit)], 100.0f, true);
        EM::SetScale(runobj, 1.0f, 1.0f, 1.0f);
    } else {
        showEntry(Arrows, val, "Arrows", false);
    }
}

void BedRoom::ondrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void BedRoom::onDragrunobj() {
    // Testing curobj as well keeps a refused drag from moving the picture.
    if (curobj && runobj) EM::getMousePosition(runobj);
}

void BedRoom::endDrag(int n) {
    (void)n;  // bound with an argument in the scenes; the drop is told by val and gameVal
    tl::SceneObject* dragged = curobj.get();
    if (!dragged) return;  // no drag in progress, or a refused one
    // val, not the dragged number, selects the phase: 0 and 1 are the two meals, 2 means both are
    // over.
    if (val <= 1) {
        tl::SceneObject* target = tl::entry(tempArr, val, *this, "tempArr");
        if (target && EM::getDistance(dragged, target) < kFoodDropDistance) OnActivity();
    } else if (runobj) {
        // Fruits index tempArr by their full number, so fruit 2 has its place at tempArr[2], after
        // the two feeding targets.
        tl::SceneObject* place = tl::entry(tempArr, gameVal, *this, "tempArr");
        if (place && EM::getDistance(runobj, place) < kFruitDropDistance)
            OnRunObjActivity();
        else
            runobj->setActive(false);
    }
    EM::SetPosition(dragged, pos);
    // Cleared last, since OnActivity still needs curobj to hide the food.
    curobj = nullptr;
}

// ---------------------------------------------------------------- feeding

void BedRoom::OnActivity() {
    if (curobj) curobj->setActive(false);
    startEating();
}

void BedRoom::startEating() {
    showEntry(Characters, val, "Characters", false);
    showEntry(CharactersAnim, val, "CharactersAnim", true);
    if (SettingsManager* s = sound()) s->PlayParticleSnd(kEatSound);
    // Without an AnimTime entry the delay stays 0, so NextAnim is still scheduled and the visit
    // does not stall.
    float seconds = 0.0f;
    if (tl::hasEntry(AnimTime, val, *this, "AnimTime")) seconds = AnimTime[static_cast<size_t>(val)];
    invoke("NextAnim", seconds);
}

void BedRoom::NextAnim() {
    if (SettingsManager* s = sound()) s->StopSounds();
    showEntry(Characters, val, "Characters", true);
    showEntry(CharactersAnim, val, "CharactersAnim", false);
    // The lines above need the index of the character that just ate. After the first meal val
    // becomes 1 and the next food is guided; after the second it becomes 2 and the door is
    // scheduled.
    ++val;
    if (val > 1) {
        showEntry(Compopup, 1, "Compopup", true);
        if (tl::isSet(SqurrielJump, *this, "SqurrielJump")) SqurrielJump->setActive(true);
        invoke("GardenDoorOpen", kDoorDelaySeconds);
    } else {
        guideTo();
    }
}

void BedRoom::GardenDoorOpen() {
    complete();
}

void BedRoom::btnClk() {
    complete();
}

// ---------------------------------------------------------------- the fruit table

void BedRoom::tableClick() {
    // Once both meals are over val is 2, so this hides Arrows[2] and locks clickableArr[2], the
    // entry after the two foods.
    showEntry(Arrows, val, "Arrows", false);
    if (tl::SceneObject* opener = tl::entry(clickableArr, val, *this, "clickableArr"))
        EM::EnableDrag(opener, false);
    if (!tl::isSet(table, *this, "table")) return;
    table->setActive(true);
    EM::EnableDrag(table, true);
}

void BedRoom::OnRunObjActivity() {
    // Table children count from 0, so fruit 3 is child 1. Its drag is turned off so that a placed
    // fruit cannot be counted twice.
    const int child = gameVal - kFirstFruit;
    if (table) {
        if (tl::Transform* fruit = table->transform().child(child))
            EM::EnableDrag(&fruit->object(), false);
        else
            tl::dataLog(*this, "table has no child " + std::to_string(child) + " for fruit " +
                                   std::to_string(gameVal));
    }
    if (runobj) runobj->setActive(false);
    // A fruit whose child is missing is logged but still counted, so the table can still close.
    ++count;
    if (count == kFruits) {
        if (table) table->setActive(false);
        complete();
    }
}

// ---------------------------------------------------------------- the end

void BedRoom::LevelScene() {
    // MoreBtn appears in every mode; NextArr adds entry 0 for STORY or entry 1 for LEVEL, and
    // nothing for another value.
    if (tl::isSet(MoreBtn, *this, "MoreBtn")) MoreBtn->setActive(true);
    if (CommonManager::IsGameMode == "STORY") {
        showEntry(NextArr, 0, "NextArr", true);
    } else if (CommonManager::IsGameMode == "LEVEL") {
        showEntry(NextArr, 1, "NextArr", true);
    }
}
