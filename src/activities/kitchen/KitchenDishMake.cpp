#include <algorithm>
#include <string>

#include "activities/common/ActivityData.h"
#include "activities/kitchen/Salad.h"
#include "activities/kitchen/detail/KitchenData.h"
#include "platform/core/SceneData.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;
namespace kd = kitchendetail;

namespace {
/// An ingredient dropped closer than this to the plate is placed (world units, x and y only).
constexpr float kPlateDistance = 2.0f;
/// Ingredients numbered up to this one are dragged themselves; higher numbers drag RunObj.
constexpr int kLastSelfDragged = 1;
/// Seconds from a placed ingredient (or a passed step) to the next step's offer.
constexpr float kNextStepSeconds = 0.5f;
/// The complete dish: the panels shrink away and the finished plate grows to 2 and moves, 1 s each.
constexpr float kFinishSeconds = 1.0f;
constexpr float kFinalScale = 2.0f;
/// The salad is the first of the kitchen's two cooking tasks: once made, the juice is next.
constexpr int kSaladMade = 1;
}  // namespace

void KitchenDishMake::describe(tl::ClassInfo<KitchenDishMake>& c) {
    c.field("Hand", &KitchenDishMake::Hand)
        .field("Plate", &KitchenDishMake::Plate)
        .field("Curobj", &KitchenDishMake::Curobj)
        .field("RunObj", &KitchenDishMake::RunObj)
        .field("DoneBtn", &KitchenDishMake::DoneBtn)
        .field("FinalPlate", &KitchenDishMake::FinalPlate)
        .field("MoreBtn", &KitchenDishMake::MoreBtn)
        .field("PanelObj", &KitchenDishMake::PanelObj)
        .field("Handobj", &KitchenDishMake::Handobj)
        .field("PlateObj", &KitchenDishMake::PlateObj)
        .field("popupobj", &KitchenDishMake::popupobj)
        .field("Movepos", &KitchenDishMake::Movepos)
        .field("isStart", &KitchenDishMake::isStart)
        .field("vegsprs", &KitchenDishMake::vegsprs)
        .field("pos", &KitchenDishMake::pos)
        .field("val", &KitchenDishMake::val)
        .field("curId", &KitchenDishMake::curId);
    c.method("BeginDrag", &KitchenDishMake::BeginDrag)
        .method("onDrag", &KitchenDishMake::onDrag)
        .method("EndDrag", &KitchenDishMake::EndDrag)
        .method("NextTool", &KitchenDishMake::NextTool)
        .method("ShowTool", &KitchenDishMake::ShowTool)
        .method("DoInvoke", &KitchenDishMake::DoInvoke);
}

SettingsManager* KitchenDishMake::sound() {
    return activitydetail::sceneSound(*this, reportedNoSound_);
}

bool KitchenDishMake::placed(int n) const {
    return n >= 0 && n < kSteps && placed_[static_cast<size_t>(n)];
}

int KitchenDishMake::nextOpen(int from) const {
    for (int i = from + 1; i < kSteps; ++i)
        if (!placed(i)) return i;
    for (int i = 0; i <= std::min(from, kSteps - 1); ++i)
        if (!placed(i)) return i;
    return kSteps;
}

int KitchenDishMake::stepOf(const tl::SceneObject* obj) const {
    const auto servedBy = [&](int n) {
        return n >= 0 && n < static_cast<int>(PanelObj.size()) &&
               PanelObj[static_cast<size_t>(n)].get() == obj;
    };
    if (!placed(curId) && servedBy(curId)) return curId;
    for (int n = 0; n < kSteps; ++n)
        if (!placed(n) && servedBy(n)) return n;
    return -1;
}

// ---------------------------------------------------------------- the steps

void KitchenDishMake::start() {
    if (!isStart) return;
    tl::log("curId------------------------------------------------------>" + std::to_string(curId));
    if (PanelObj.size() != static_cast<size_t>(kSteps))
        tl::dataLog(*this, "PanelObj has " + std::to_string(PanelObj.size()) + " entries for the " +
                               std::to_string(kSteps) + " steps; a step without its ingredient is left out");
    for (const auto& ingredient : PanelObj)
        if (ingredient) EM::EnableDrag(ingredient, false);
    ShowTool();
}

void KitchenDishMake::ShowTool() {
    if (completed_) return;
    // A step the scene gave no ingredient for can never be placed: it is left out (one line), so
    // that the dish can still be completed.
    while (placedCount_ < kSteps) {
        if (curId < 0 || curId >= kSteps || placed(curId)) curId = nextOpen(curId < 0 ? kSteps : curId);
        if (tl::entry(PanelObj, curId, *this, "PanelObj")) break;
        placed_[static_cast<size_t>(curId)] = true;
        ++placedCount_;
    }
    if (placedCount_ >= kSteps) {
        complete();
        return;
    }
    tl::SceneObject* ingredient = PanelObj[static_cast<size_t>(curId)].get();
    EM::EnableDrag(ingredient, true);
    ingredient->setActive(true);
    kd::guide(*this, Hand, ingredient, tl::entry(Handobj, curId, *this, "Handobj"));
}

void KitchenDishMake::NextTool() {
    if (completed_ || placedCount_ >= kSteps) return;
    curId = nextOpen(curId);
    invoke("ShowTool", kNextStepSeconds);
}

// ---------------------------------------------------------------- dragging

void KitchenDishMake::BeginDrag(tl::SceneObject* obj) {
    dragged_ = nullptr;
    dragStep_ = -1;
    if (!obj) {
        tl::dataLog(*this, "BeginDrag was bound without its ingredient");
        return;
    }
    int number = 0;
    if (!parseDecimalInt(obj->name(), number)) {
        tl::dataLog(*this, "ingredient \"" + obj->name() +
                               "\" is not named by its picture number; the drag is refused");
        return;
    }
    const int step = stepOf(obj);
    if (step < 0) {
        tl::dataLog(*this,
                    "ingredient \"" + obj->name() + "\" serves no step left to place; the drag is refused");
        return;
    }
    kd::hideHand(Hand);
    Curobj = obj;
    pos = obj->transform().position();
    val = number;
    dragStep_ = step;
    dragged_ = obj;
    if (val > kLastSelfDragged) {
        // The ingredient stays in its place; a piece of it, the scene's drag picture, is carried.
        if (!tl::isSet(RunObj, *this, "RunObj")) return;  // the ingredient itself is carried instead
        EM::SetPosition(RunObj, obj);
        if (const tl::Sprite* piece = kd::spriteAt(*this, vegsprs, val, "vegsprs"))
            EM::SetSprite(RunObj, *piece, 100.0f, true);
        else
            RunObj->setActive(true);
        EM::SetScale(RunObj, 1.0f, 1.0f, 1.0f);
        dragged_ = RunObj;
    }
}

void KitchenDishMake::onDrag() {
    if (dragged_) EM::getMousePosition(dragged_);
}

void KitchenDishMake::EndDrag() {
    tl::SceneObject* moved = dragged_.get();
    if (!moved) return;  // no drag in progress, or a refused one
    const int step = dragStep_;
    const bool carriedPiece = moved != Curobj.get();
    dragged_ = nullptr;
    dragStep_ = -1;
    if (tl::isSet(Plate, *this, "Plate") && !placed(step) && EM::getDistance(moved, Plate) < kPlateDistance) {
        moved->setActive(false);
        if (SettingsManager* s = sound()) s->DropSnd();
        kd::showEntry(*this, PlateObj, step, true, "PlateObj");
        if (tl::SceneObject* ingredient = tl::entry(PanelObj, step, *this, "PanelObj"))
            EM::EnableDrag(ingredient, false);
        placed_[static_cast<size_t>(step)] = true;
        ++placedCount_;
        if (step == curId) curId = nextOpen(curId);
        tl::log(std::to_string(curId));
        if (placedCount_ < kSteps)
            invoke("ShowTool", kNextStepSeconds);
        else
            complete();
    }
    if (carriedPiece) moved->setActive(false);
    EM::SetPosition(moved, pos);
}

// ---------------------------------------------------------------- the complete dish

void KitchenDishMake::complete() {
    if (completed_) return;
    completed_ = true;
    curId = kSteps;
    cancelInvoke("ShowTool");
    tl::log("Doneee");
    for (const auto& o : popupobj)
        if (o) EM::popUp(o, 1.0f, 0.0f, kFinishSeconds);
    kd::show(*this, FinalPlate, true, "FinalPlate");
    // One more dish, but not past the juice's task: a salad made again still leads to the juice.
    if (CommonManager::kitchenId < kSaladMade) ++CommonManager::kitchenId;
    if (!FinalPlate) {
        DoInvoke();
        return;
    }
    EM::scaleTo(FinalPlate, kFinalScale, kFinalScale, kFinalScale, kFinishSeconds);
    tl::SceneObject* from = tl::entry(Movepos, 0, *this, "Movepos");
    tl::SceneObject* to = from ? tl::entry(Movepos, 1, *this, "Movepos") : nullptr;
    if (to)
        EM::moveTo(FinalPlate, from, to, kFinishSeconds, &object(), "DoInvoke");
    else
        DoInvoke();  // no move: the buttons show at once
}

void KitchenDishMake::DoInvoke() {
    kd::show(*this, DoneBtn, true, "DoneBtn");
    kd::show(*this, MoreBtn, true, "MoreBtn");
}
