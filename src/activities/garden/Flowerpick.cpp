/*
 * Runs two drag phases that share curobj, pos and count: picking flowers, then decorating the
 * vase. beginDrag and ondrag serve both, while endDrag finishes a picking drag and flowerEndDrag a
 * decorating one. count first tallies picked flowers, returns to 0 when the last is picked, and
 * then serves as the index of the current decoration, so InsideDecoration belongs after picking is
 * complete. From there Flowerdecor offers an item and flowerInsideDecoration places it and
 * schedules Flowerdecor again, until five are done.
 */
#include <string>

#include "activities/common/ActivityData.h"
#include "activities/garden/FlowerGarden.h"
#include "platform/core/SceneData.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;

namespace {
/// Seconds of one slide of the hint hand, and of each move of the vase.
constexpr float kHandSeconds = 1.0f;
constexpr float kVaseSeconds = 1.0f;
/// Seconds from the vase's move (or a decoration put in) to the next decoration step.
constexpr float kDecorSeconds = 1.0f;
/// Drops closer than these reach their targets (world units, x and y only).
constexpr float kPickDropDistance = 3.0f;
constexpr float kVaseDropDistance = 2.0f;
/// Decorations: the vase is done after this many; the last one is hidden instead of put back.
constexpr int kDecorations = 5;
}  // namespace

void Flowerpick::describe(tl::ClassInfo<Flowerpick>& c) {
    c.field("flowers", &Flowerpick::flowers)
        .field("FlowersArr", &Flowerpick::FlowersArr)
        .field("basketArr", &Flowerpick::basketArr)
        .field("basketdecor", &Flowerpick::basketdecor)
        .field("tableArr", &Flowerpick::tableArr)
        .field("Hand", &Flowerpick::Hand)
        .field("Endobj", &Flowerpick::Endobj)
        .field("flowerObj", &Flowerpick::flowerObj)
        .field("flowerEndpos", &Flowerpick::flowerEndpos)
        .field("flowerEndpos1", &Flowerpick::flowerEndpos1)
        .field("curobj", &Flowerpick::curobj)
        .field("OnCompletepick", &Flowerpick::OnCompletepick)
        .field("flowerCount", &Flowerpick::flowerCount)
        .field("count", &Flowerpick::count)
        .field("pos", &Flowerpick::pos)
        .field("Callflower", &Flowerpick::Callflower);
    // Flowerdecor is private but listed because invoke calls it by name.
    c.method("beginDrag", &Flowerpick::beginDrag)
        .method("ondrag", &Flowerpick::ondrag)
        .method("endDrag", &Flowerpick::endDrag)
        .method("flowerEndDrag", &Flowerpick::flowerEndDrag)
        .method("InsideDecoration", &Flowerpick::InsideDecoration)
        .method("Flowerdecor", &Flowerpick::Flowerdecor);
}

SettingsManager* Flowerpick::sound() {
    return activitydetail::sceneSound(*this, reportedNoSound_);
}

void Flowerpick::start() {
    // A scene without flowers is accepted without a log line.
    if (flowers.empty()) return;
    tl::SceneObject* first = tl::entry(flowers, 0, *this, "flowers");
    if (first && Hand && tl::isSet(Endobj, *this, "Endobj"))
        EM::arrowhandAnim(Hand, first, Endobj, kHandSeconds);
}

void Flowerpick::beginDrag(tl::SceneObject* obj) {
    if (Hand) EM::HideHand(Hand);
    if (!obj) {
        tl::dataLog(*this, "beginDrag was bound without its object");
        // Dropping the old object keeps ondrag and the end handlers from acting on the one dragged
        // before.
        curobj = nullptr;
        return;
    }
    curobj = obj;
    // Both end handlers use this position to put the object back.
    pos = obj->transform().position();
}

void Flowerpick::ondrag() {
    if (curobj) EM::getMousePosition(curobj);
}

// ---------------------------------------------------------------- picking

void Flowerpick::endDrag(int n) {
    // Kept in a local because getflower empties curobj, while the move back below still needs the
    // flower.
    tl::SceneObject* flower = curobj.get();
    if (!flower) return;  // no drag in progress
    if (tl::isSet(Endobj, *this, "Endobj") && EM::getDistance(flower, Endobj) < kPickDropDistance)
        getflower(n);
    EM::SetPosition(flower, pos);
}

void Flowerpick::getflower(int n) {
    curobj->setActive(false);
    curobj = nullptr;  // picked: a stray second end event picks nothing
    if (tl::SceneObject* picked = tl::entry(FlowersArr, n, *this, "FlowersArr")) picked->setActive(true);
    // Counted even if FlowersArr has no entry n, so a gap there cannot keep picking from
    // completing.
    ++count;
    // With flowerCount 3, the third pick raises the event and resets count. Handlers run before
    // the reset and still see 3; if one calls InsideDecoration, its Flowerdecor comes a second
    // later and starts at item 0.
    if (count == flowerCount) {
        OnCompletepick.invoke();
        count = 0;
    }
}

// ---------------------------------------------------------------- decoration

void Flowerpick::InsideDecoration() {
    if (tl::isSet(flowerObj, *this, "flowerObj") && tl::isSet(flowerEndpos, *this, "flowerEndpos"))
        EM::moveTo(flowerObj, flowerObj, flowerEndpos, kVaseSeconds);
    // The delay equals the vase's travel time, so the first item is offered when the vase has
    // arrived. It is scheduled even if the move was skipped.
    invoke("Flowerdecor", kDecorSeconds);
}

void Flowerpick::Flowerdecor() {
    // Items 0 to 4 are offered in turn; count 5 means all are in, and the bird station opens
    // instead.
    if (count > kDecorations - 1) {
        if (tl::isSet(flowerObj, *this, "flowerObj") && tl::isSet(flowerEndpos1, *this, "flowerEndpos1"))
            EM::moveTo(flowerObj, flowerObj, flowerEndpos1, kVaseSeconds);
        if (tl::isSet(Callflower, *this, "Callflower")) Callflower->ArrowVisi();
        return;
    }
    tl::SceneObject* item = tl::entry(basketArr, count, *this, "basketArr");
    // With no item to drag nothing schedules a further step, so the decoration stops here.
    if (!item) return;
    // Only the item at count is made draggable; flowerInsideDecoration takes that back once it is
    // placed.
    EM::EnableDrag(item, true);
    if (Hand && tl::isSet(flowerObj, *this, "flowerObj"))
        EM::arrowhandAnim(Hand, item, flowerObj, kHandSeconds);
}

// The item's number comes from count, not from the argument, which works because items are offered
// one at a time.
void Flowerpick::flowerEndDrag(int /*n*/) {
    tl::SceneObject* item = curobj.get();
    if (!item) return;  // no drag in progress
    if (tl::isSet(flowerObj, *this, "flowerObj") && EM::getDistance(item, flowerObj) < kVaseDropDistance) {
        if (SettingsManager* s = sound()) s->DropSnd();
        flowerInsideDecoration();
    } else {
        EM::SetPosition(item, pos);
    }
}

void Flowerpick::flowerInsideDecoration() {
    // count is not yet raised here: items 0 to 3 return to where their drag began, and item 4 is
    // hidden.
    if (count > kDecorations - 2)
        curobj->setActive(false);
    else
        EM::SetPosition(curobj, pos);
    curobj = nullptr;  // put in: a stray second end event decorates nothing
    if (tl::SceneObject* item = tl::entry(basketArr, count, *this, "basketArr")) EM::EnableDrag(item, false);
    if (tl::SceneObject* onTable = tl::entry(tableArr, count, *this, "tableArr")) onTable->setActive(false);
    if (tl::SceneObject* inVase = tl::entry(basketdecor, count, *this, "basketdecor"))
        inVase->setActive(true);
    // Raised only after the three lookups above, which need the index of the item just placed.
    ++count;
    invoke("Flowerdecor", kDecorSeconds);
}
