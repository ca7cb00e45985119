/*
 * Runs a fish tank in which the swimming keeps itself going and one feeding is done by drag and
 * drop. start() sends the fish on their first legs; each leg's completion calls resetFish or
 * loopFish by name, and that starts the opposite leg, so no per-frame update is needed. A feeding
 * passes from beginDrag through onDrag to endDrag, with curobj marking a drag in progress, and a
 * drop near enough continues through foodfish to the delayed completed. FishMove reuses the
 * swimming alone, with the mirrored flag set.
 */
#include "activities/feeding/FishFeeding.h"

#include "activities/common/ActivityData.h"
#include "activities/feeding/detail/FishSwim.h"
#include "platform/core/SceneData.h"
#include "platform/ui/Layout.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
using feedingdetail::Leg;
using feedingdetail::School;
using feedingdetail::swimLeg;

namespace {
/// Seconds of one slide of the hint hand.
constexpr float kHandSeconds = 1.0f;
/// The dragged picture let go closer than this to the tank's top feeds the fish (world units).
constexpr float kTankDropDistance = 3.0f;
/// Seconds from the food showing in the water to the completion.
constexpr float kFeedSeconds = 1.5f;
/// Ratio of the dragged picture's rectangle to its sprite's size (canvas pixels per world unit).
constexpr float kPictureRatio = 100.0f;

/// Adds delta to the alpha of obj's UI group (one is added when it has none); the group clamps.
void addGroupAlpha(tl::SceneObject& obj, float delta) {
    auto* group = obj.getComponent<tl::UiGroup>();
    if (!group) group = &obj.addComponent<tl::UiGroup>();
    group->setAlpha(group->alpha() + delta);
}
}  // namespace

// ================================================================ FishFeed

void FishFeed::describe(tl::ClassInfo<FishFeed>& c) {
    c.field("fishfood", &FishFeed::fishfood)
        .field("fishtank", &FishFeed::fishtank)
        .field("Hand", &FishFeed::Hand)
        .field("runobj", &FishFeed::runobj)
        .field("tanktop", &FishFeed::tanktop)
        .field("Food", &FishFeed::Food)
        .field("Bird", &FishFeed::Bird)
        .field("Arrow", &FishFeed::Arrow)
        .field("PartFood", &FishFeed::PartFood)
        .field("cupFish", &FishFeed::cupFish)
        .field("startPoss", &FishFeed::startPoss)
        .field("endPos", &FishFeed::endPos)
        .field("Srot", &FishFeed::Srot)
        .field("Erot", &FishFeed::Erot)
        .field("DragSprs", &FishFeed::DragSprs)
        .field("curobj", &FishFeed::curobj)
        .field("pos", &FishFeed::pos)
        .field("onFishFood", &FishFeed::onFishFood);
    // resetFish, loopFish and completed are called by these strings, from swimLeg's tweens and
    // from foodfish, so a renamed step must change in both places.
    c.method("beginDrag", &FishFeed::beginDrag)
        .method("onDrag", &FishFeed::onDrag)
        .method("endDrag", &FishFeed::endDrag)
        .method("resetFish", &FishFeed::resetFish)
        .method("loopFish", &FishFeed::loopFish)
        .method("completed", &FishFeed::completed);
}

SettingsManager* FishFeed::sound() {
    return activitydetail::sceneSound(*this, reportedNoSound_);
}

void FishFeed::start() {
    if (tl::isSet(fishfood, *this, "fishfood")) EM::EnableDrag(fishfood, true);
    if (tl::isSet(Arrow, *this, "Arrow")) Arrow->setActive(false);
    // Hand is optional and is tested without a log line; a missing fishfood was already reported
    // above.
    if (Hand && fishfood && tl::isSet(fishtank, *this, "fishtank"))
        EM::arrowhandAnim(Hand, fishfood, fishtank, kHandSeconds);
    setFishonScreen();
}

void FishFeed::setFishonScreen() {
    const School school{cupFish, startPoss, endPos, Srot, Erot};
    // cupFish alone sets the number of fish, so surplus entries in the other lists are ignored.
    for (int i = 0; i < static_cast<int>(cupFish.size()); ++i) swimLeg(*this, school, i, Leg::First, false);
}

void FishFeed::resetFish(int i) {
    swimLeg(*this, School{cupFish, startPoss, endPos, Srot, Erot}, i, Leg::Back, false);
}

void FishFeed::loopFish(int i) {
    swimLeg(*this, School{cupFish, startPoss, endPos, Srot, Erot}, i, Leg::Out, false);
}

void FishFeed::beginDrag(tl::SceneObject* obj) {
    if (!obj) {
        tl::dataLog(*this, "beginDrag was bound without its food");
        // With curobj cleared, the onDrag and endDrag that follow do nothing.
        curobj = nullptr;
        return;
    }
    curobj = obj;
    pos = obj->transform().position();
    // Hiding by alpha leaves the packet active during its own drag. From 1 the alpha drops to 0,
    // and endDrag adds the 1 back after a miss.
    addGroupAlpha(*obj, -1.0f);
    if (tl::isSet(runobj, *this, "runobj")) {
        runobj->setActive(true);
        if (DragSprs.empty()) {
            tl::dataLog(*this, "DragSprs is not set");
        } else {
            EM::SetSprite(runobj, DragSprs, kPictureRatio, true);
        }
        // The picture starts where the packet is, so even a drop without any movement is measured
        // from a sensible place.
        EM::SetPosition(runobj, obj);
        EM::SetScale(runobj, 1.0f, 1.0f, 1.0f);
    }
    if (Hand) EM::HideHand(Hand);
}

void FishFeed::onDrag() {
    if (curobj && runobj) EM::getMousePosition(runobj);
}

void FishFeed::endDrag() {
    if (!curobj) return;  // no drag in progress
    curobj = nullptr;     // one drop per drag: a stray second end event feeds nothing
    tl::SceneObject* packet = fishfood.get();
    // The picture is measured, not the packet, which stays where it was. The limit is exclusive:
    // 2.9 feeds, 3.0 does not. Without runobj or tanktop the drop counts as a miss.
    const bool fed = runobj && tl::isSet(tanktop, *this, "tanktop") &&
                     EM::getDistance(runobj, tanktop) < kTankDropDistance;
    if (fed) {
        foodfish();
        if (tl::isSet(PartFood, *this, "PartFood")) PartFood->setActive(true);
        if (SettingsManager* s = sound()) s->DropSnd();
        // The packet keeps alpha 0 here, and switching its drag off prevents a second feeding.
        if (packet) EM::EnableDrag(packet, false);
    } else if (tl::isSet(fishfood, *this, "fishfood")) {
        packet->setActive(true);
        // The alpha returns to fishfood, not to the object that was dragged, so beginDrag must be
        // given that same packet.
        addGroupAlpha(*packet, 1.0f);
    }
    // Hidden only now, after its position has decided the drop.
    if (runobj) runobj->setActive(false);
}

void FishFeed::foodfish() {
    if (tl::isSet(Food, *this, "Food")) Food->setActive(true);
    // Returns at once; the rest of the feeding happens in completed.
    invoke("completed", kFeedSeconds);
}

void FishFeed::completed() {
    if (PartFood) PartFood->setActive(false);
    if (tl::isSet(Bird, *this, "Bird")) EM::EnableDrag(Bird, true);
    // Raised last, so listeners find the effect hidden and Bird already draggable, and raised even
    // when Bird is not set.
    onFishFood.invoke();
}

// ================================================================ FishMove

void FishMove::describe(tl::ClassInfo<FishMove>& c) {
    c.field("cupFish", &FishMove::cupFish)
        .field("startPoss", &FishMove::startPoss)
        .field("endPos", &FishMove::endPos)
        .field("Srot", &FishMove::Srot)
        .field("Erot", &FishMove::Erot);
    // The names match FishFeed's because swimLeg calls the same two strings on either component.
    c.method("resetFish", &FishMove::resetFish).method("loopFish", &FishMove::loopFish);
}

void FishMove::start() {
    setFishonScreen();
}

void FishMove::setFishonScreen() {
    const School school{cupFish, startPoss, endPos, Srot, Erot};
    for (int i = 0; i < static_cast<int>(cupFish.size()); ++i) swimLeg(*this, school, i, Leg::First, true);
}

void FishMove::resetFish(int i) {
    swimLeg(*this, School{cupFish, startPoss, endPos, Srot, Erot}, i, Leg::Back, true);
}

void FishMove::loopFish(int i) {
    swimLeg(*this, School{cupFish, startPoss, endPos, Srot, Erot}, i, Leg::Out, true);
}
