/*
 * Runs a step in which pieces are dragged into bins, each group of pieces having its own bin.
 * start collects pieces, bins and placed forms from the scene's children and names the pieces by
 * group and index; InitDragFunction then makes them draggable. beginDragItems reads those two
 * numbers back into curDragID and CurEndID and keeps the piece and its position for the calls that
 * follow. EndDragItems tests the distance to the group's bin, lets place and checkEnd handle a
 * hit, and returns the piece to its position in both cases. isFreeze stops the three drag calls
 * until Unfreeze.
 */
#include "activities/cleaning/DustbinCleanup.h"

#include "activities/cleaning/detail/DragGroups.h"
#include "activities/cleaning/detail/Sounds.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
namespace dg = cleaning::detail;

namespace {
/// Seconds of the hint hand's slide and of the bin's slide.
constexpr float kHandSeconds = 1.0f;
constexpr float kBinSlideSeconds = 1.0f;
/// The colour a placed form of the fridge takes: opaque white (its picture's own colours).
constexpr glm::vec4 kFridgeWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void DustbinCleanup::describe(tl::ClassInfo<DustbinCleanup>& c) {
    c.field("DragObjectParent", &DustbinCleanup::DragObjectParent)
        .field("DragEndObjectParent", &DustbinCleanup::DragEndObjectParent)
        .field("DragObjects", &DustbinCleanup::DragObjects)
        .field("DragHit", &DustbinCleanup::DragHit)
        .field("DragEndObjects", &DustbinCleanup::DragEndObjects)
        .field("dustbinMovePoses", &DustbinCleanup::dustbinMovePoses)
        .field("curObj", &DustbinCleanup::curObj)
        .field("HandArrow", &DustbinCleanup::HandArrow)
        .field("dragPopup", &DustbinCleanup::dragPopup)
        .field("OuterParent", &DustbinCleanup::OuterParent)
        .field("InnerParent", &DustbinCleanup::InnerParent)
        .field("DustbinLid", &DustbinCleanup::DustbinLid)
        .field("dragCountText", &DustbinCleanup::dragCountText)
        .field("LevelName", &DustbinCleanup::LevelName)
        .field("ItemSeparator", &DustbinCleanup::ItemSeparator)
        .field("StarParticle", &DustbinCleanup::StarParticle)
        .field("DragOnStart", &DustbinCleanup::DragOnStart)
        .field("EndObjectVisible", &DustbinCleanup::EndObjectVisible)
        .field("hideEndObjects", &DustbinCleanup::hideEndObjects)
        .field("TutorialMode", &DustbinCleanup::TutorialMode)
        .field("CustomEndMode", &DustbinCleanup::CustomEndMode)
        .field("isStartMove", &DustbinCleanup::isStartMove)
        .field("isEndMove", &DustbinCleanup::isEndMove)
        .field("isLastHide", &DustbinCleanup::isLastHide)
        .field("CanLidAnimMode", &DustbinCleanup::CanLidAnimMode)
        .field("tempArr", &DustbinCleanup::tempArr)
        .field("CompletedItems", &DustbinCleanup::CompletedItems)
        .field("curStep", &DustbinCleanup::curStep)
        .field("prevStep", &DustbinCleanup::prevStep)
        .field("handStartObj", &DustbinCleanup::handStartObj)
        .field("onCompleteDrag", &DustbinCleanup::onCompleteDrag)
        .field("isFreeze", &DustbinCleanup::isFreeze)
        .field("isFreezeMode", &DustbinCleanup::isFreezeMode);
    c.method("InitDragFunction", &DustbinCleanup::InitDragFunction)
        .method("beginDragItems", &DustbinCleanup::beginDragItems)
        .method("onDragItems", &DustbinCleanup::onDragItems)
        .method("EndDragItems", &DustbinCleanup::EndDragItems)
        .method("Unfreeze", &DustbinCleanup::Unfreeze);
}

// Writes to the log and returns; despite the name it throws nothing. Callers that must stop have
// to return themselves, while place goes on after calling it.
void DustbinCleanup::ErrorThrow(const std::string& text) const {
    tl::log(text);
}

// ---------------------------------------------------------------- scene start

namespace {
// Lists direct children in their order; a null parent gives an empty list.
DustbinCleanup::ObjList childrenOf(const tl::Ref<tl::SceneObject>& parent) {
    DustbinCleanup::ObjList out;
    if (parent)
        for (tl::Transform* ch : parent->transform().children()) out.emplace_back(&ch->object());
    return out;
}
}  // namespace

// findObjects comes first because setup names, counts and hides what it has found.
void DustbinCleanup::start() {
    findObjects();
    setup();
}

// Replaces whatever the piece, form, bin, position and lid fields held before, so the scene's
// children decide them. ItemSeparator alone keeps a value that is already there.
void DustbinCleanup::findObjects() {
    if (!DragObjectParent) tl::dataLog(*this, "DragObjectParent is not set; there are no pieces");
    DragObjects = childrenOf(DragObjectParent);
    DragEndObjects = childrenOf(DragEndObjectParent);

    DragHit.clear();
    // Two empty slots, 0 for outside and 1 for in place, exist even when no child matches.
    // slideBin can therefore index them and needs to test just for null.
    dustbinMovePoses.assign(2, tl::Ref<tl::SceneObject>());
    for (tl::Transform* ch : transform().children()) {
        tl::SceneObject& o = ch->object();
        // Each child of this name adds a bin, so child order decides which group a bin serves. For
        // the two positions a later match replaces an earlier one.
        if (o.name() == "Dustbin") DragHit.emplace_back(&o);
        if (o.name() == "DustBinOutPos") dustbinMovePoses[0] = &o;
        if (o.name() == "DustBinInPos") dustbinMovePoses[1] = &o;
    }
    // The lid is looked for in the first bin alone, the same bin onDragItems measures against.
    DustbinLid = nullptr;
    if (!DragHit.empty())
        for (tl::Transform* ch : DragHit.front()->transform().children())
            if (ch->object().name() == "Lid") DustbinLid = &ch->object();

    // With no groups given, the pieces form one: five pieces give the single entry "5".
    if (ItemSeparator.empty()) ItemSeparator = {std::to_string(DragObjects.size())};
}

void DustbinCleanup::setup() {
    for (const auto& piece : DragObjects) EM::EnableDrag(piece, false);  // adds a UI group where missing
    if (hideEndObjects) EM::Active(DragEndObjects, false);
    // A group needs its bin: with fewer bins than groups the pieces of the others join the last
    // group that has one, so that every piece can still go in.
    size_t groups = ItemSeparator.size();
    // With three groups and two bins, groups becomes 2. With no bins the number is left alone,
    // since cutting it to zero would leave the pieces without a group.
    if (!DragHit.empty() && groups > DragHit.size()) {
        tl::dataLog(*this, "ItemSeparator has " + std::to_string(groups) + " groups for " +
                               std::to_string(DragHit.size()) +
                               " bins; the groups past the last bin join it");
        groups = DragHit.size();
    }
    // With no pieces at all the single group is empty, and that is no mistake of the scene's.
    tempArr = DragObjects.empty() ? std::vector<int>(groups, 0)
                                  : dg::parseGroupSizes(ItemSeparator, groups, *this, "ItemSeparator");
    // Both counters are zeroed before nameItems takes them, and tempArr must already hold the
    // group sizes.
    curStep = 0;
    prevStep = 0;
    dg::nameItems(DragObjects, tempArr, curStep, prevStep, *this, "ItemSeparator");
    dg::nameTargets(DragHit);
    // Without DragOnStart the pieces stay switched off until InitDragFunction is called from
    // elsewhere.
    if (DragOnStart) InitDragFunction();
}

void DustbinCleanup::InitDragFunction() {
    for (const auto& piece : DragObjects) EM::EnableDrag(piece, true);
    if (TutorialMode) {
        if (!HandArrow) {
            ErrorThrow("Hand Pointer Missing");
        } else {
            // One index serves both lists: handStartObj 1 points from piece 1 to bin 1. The bin is
            // not looked up when the piece is missing.
            tl::SceneObject* from = tl::entry(DragObjects, handStartObj, *this, "DragObjects");
            tl::SceneObject* to = from ? tl::entry(DragHit, handStartObj, *this, "DragHit") : nullptr;
            if (to) EM::arrowhandAnim(HandArrow, from, to, kHandSeconds);
        }
        // Shown even when the hand is missing; place hides it once a piece has gone in.
        if (dragPopup) dragPopup->setActive(true);
    }
    if (isStartMove) slideBin(0, 1, "isStartMove");
    showCount();
}

// Two of five pieces done reads "2 / 5". The total is the number of pieces found, so it must be
// refreshed after each change of CompletedItems.
void DustbinCleanup::showCount() {
    if (dragCountText)
        dragCountText->setText(std::to_string(CompletedItems) + " / " + std::to_string(DragObjects.size()));
}

// from and to index both the positions and the names for the log: 0, 1 brings the bin in and 1, 0
// takes it out. Both ends are checked before the move starts, and just the first bin slides.
void DustbinCleanup::slideBin(int from, int to, const char* why) {
    if (DragHit.empty()) {
        tl::dataLog(*this, std::string(why) + ": there is no child \"Dustbin\" to slide");
        return;
    }
    const char* names[] = {"DustBinOutPos", "DustBinInPos"};
    for (int i : {from, to}) {
        if (!dustbinMovePoses[static_cast<size_t>(i)]) {
            tl::dataLog(
                *this, std::string(why) + ": there is no child \"" + names[i] + "\"; the bin does not slide");
            return;
        }
    }
    EM::moveTo(DragHit.front(), dustbinMovePoses[static_cast<size_t>(from)],
               dustbinMovePoses[static_cast<size_t>(to)], kBinSlideSeconds);
}

// ---------------------------------------------------------------- dragging

void DustbinCleanup::beginDragItems(tl::SceneObject* obj) {
    if (isFreeze) return;
    if (TutorialMode && HandArrow) EM::HideHand(HandArrow);
    if (DragObjects.empty()) {
        ErrorThrow("Drag Object Not Set");
        return;
    }
    // Cleared before the remaining checks, so a refused drag leaves no earlier piece for
    // onDragItems or EndDragItems to act on.
    curObj = nullptr;
    if (!obj) {
        tl::dataLog(*this, "beginDragItems was bound without its piece");
        return;
    }
    int group = 0, index = 0;
    // A piece named "DragObjects-1-4" gives group 1 and index 4: it belongs in DragHit[1] and
    // shows DragEndObjects[4].
    if (!dg::splitItemName(obj->name(), group, index)) {
        tl::dataLog(*this, "piece \"" + obj->name() +
                               "\" is not named DragObjects-<group>-<index>; the drag is refused");
        return;
    }
    curObj = obj;
    curDragID = group;
    CurEndID = index;
    // Saved before the change of parent; EndDragItems sends the piece back here.
    Pos = obj->transform().position();
    if (OuterParent) obj->transform().setParent(&OuterParent->transform(), true);
}

void DustbinCleanup::onDragItems() {
    if (isFreeze || DragObjects.empty() || !curObj) return;
    EM::getMousePosition(curObj);
    if (!CanLidAnimMode || DragHit.empty()) return;
    // Measured against the first bin whatever the piece's own group is, because DustbinLid belongs
    // to that bin.
    const float d = EM::getDistance(curObj, DragHit.front());
    tl::log(dg::number(d));
    if (!DustbinLid) {
        // This runs on each drag movement, so the flag keeps a missing lid to one log line.
        if (!reportedNoLid_) tl::dataLog(*this, "the first bin has no child \"Lid\"; the lid does not swing");
        reportedNoLid_ = true;
        return;
    }
    // The same request as the turn under way is dropped, so the lid swings once per change of side.
    EM::RotateToZ(DustbinLid, DustbinLid, d < kBinReach ? kLidOpenDegrees : 0.0f, kLidSeconds);
}

// isFreeze is tested just at the top. When place sets it during this call, the rest still runs and
// the piece is put back and released.
void DustbinCleanup::EndDragItems() {
    if (isFreeze) return;
    tl::SceneObject* piece = curObj.get();
    if (DragHit.empty()) {
        ErrorThrow("Drag Hit Object Not Set");
    } else if (piece) {
        for (size_t k = 0; k < DragHit.size(); ++k) {
            tl::SceneObject* bin = DragHit[k].get();
            // Bins of other groups are passed over, so a piece of group 1 dropped on bin 0 is a
            // miss and simply goes back.
            if (!bin || static_cast<int>(k) != curDragID) continue;
            if (EM::getDistance(piece, bin) < kBinReach) {
                // place must come before checkEnd, which reads the count that place raises.
                place(*piece);
                checkEnd();
                break;
            }
        }
    }
    if (DragObjects.empty() || !piece) return;
    if (InnerParent) piece->transform().setParent(&InnerParent->transform(), true);
    // A placed piece is already inactive here and returns unseen; a missed one is seen going back.
    EM::SetPosition(piece, Pos);
    curObj = nullptr;
}

// Expects a piece that has reached its bin and is still where it was dropped, because the star
// burst takes its position from it. A missing particle, form or picture is logged and the
// placement still counts.
void DustbinCleanup::place(tl::SceneObject& piece) {
    if (CanLidAnimMode && DustbinLid) EM::RotateToZ(DustbinLid, DustbinLid, 0.0f, kLidSeconds);
    if (StarParticle) {
        EM::SetPosition(StarParticle->object(), &piece);
        StarParticle->play();
    } else {
        ErrorThrow("Star Particle Not Set");
    }
    piece.setActive(false);
    // With freezeCount 2, the second placement sets isFreeze and starts the count again. Outside
    // freeze mode the left test fails first, so curFreezeCount does not move.
    if (isFreezeMode && ++curFreezeCount >= freezeCount) {
        curFreezeCount = 0;
        isFreeze = true;
    }
    if (dragPopup) dragPopup->setActive(false);
    if (EndObjectVisible) {
        // The form is chosen by the index from the piece's name; an index past the end gives null
        // and is logged instead of being read.
        tl::SceneObject* form = CurEndID < static_cast<int>(DragEndObjects.size())
                                    ? DragEndObjects[static_cast<size_t>(CurEndID)].get()
                                    : nullptr;
        if (!form) {
            ErrorThrow("Drag End Item Not Set");
        } else {
            form->setActive(true);
            curEndObj = form;
            if (CustomEndMode && LevelName == "Fridge") {
                if (tl::Image* image = form->getComponent<tl::Image>())
                    image->color = kFridgeWhite;
                else
                    tl::dataLog(*this, "placed form " + form->path() + " has no Image to recolour");
            }
        }
    }
    ++CompletedItems;
    showCount();
    revealSound();
}

void DustbinCleanup::checkEnd() {
    // Returns until the count reaches the number of pieces: with five pieces, the fifth placement
    // is the first to pass.
    if (CompletedItems < static_cast<int>(DragObjects.size())) return;
    tl::log("DRAG AND DROP FINISHED");
    // Starts the slide without waiting for it, so the lines below run while the bin is still at
    // its starting point.
    if (isEndMove) slideBin(1, 0, "isEndMove");
    // With nothing bound to the event the step stops here, and the set is neither switched off nor
    // hidden, even with isLastHide.
    if (onCompleteDrag.boundCount() == 0) return;
    EM::EnableDrag(object(), false);
    // Hidden before the handlers run, so a handler that shows the set again has the last word.
    if (isLastHide) object().setActive(false);
    onCompleteDrag.invoke();
}

// Lets dragging go on and restarts the count, so a full freezeCount of placements fits in before
// the next freeze. isFreezeMode stays as it was.
void DustbinCleanup::Unfreeze() {
    isFreeze = false;
    curFreezeCount = 0;
}

// Without a settings object the reveal is silent and the placement stands.
void DustbinCleanup::revealSound() {
    if (SettingsManager* s = cleaning::detail::settings(*this, reportedNoSound_)) s->RevealSnd();
}
