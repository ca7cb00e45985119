/*
 * Runs a drag-and-place step from its coming out to its end event. start names the pieces by
 * index, counts the pairs that can be placed and hides the targets; StartTool, called directly or
 * after a slide-in, leads to bringOut, which opens dragging at once or when the popup closes.
 * BeginDrag reads the index back from the piece's name and fills curObj, curId and Pos, on which
 * onDrag and EndDrag rely. EndDrag places the piece or sends it back, and the placement that
 * brings count to goal_ closes dragging and leads to OnComplete.
 */
#include "activities/cleaning/DragToolSetup.h"

#include "activities/cleaning/detail/Sounds.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Ui.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;

void DragToolSetup::describe(tl::ClassInfo<DragToolSetup>& c) {
    c.field("hitValue", &DragToolSetup::hitValue)
        .field("startRotateZ", &DragToolSetup::startRotateZ)
        .field("defaultStart", &DragToolSetup::defaultStart)
        .field("isLastHide", &DragToolSetup::isLastHide)
        .field("isFirstMove", &DragToolSetup::isFirstMove)
        .field("isLastMove", &DragToolSetup::isLastMove)
        .field("ispopUp", &DragToolSetup::ispopUp)
        .field("myPopup", &DragToolSetup::myPopup)
        .field("outerparent", &DragToolSetup::outerparent)
        .field("rewP", &DragToolSetup::rewP)
        .field("hand", &DragToolSetup::hand)
        .field("nextBtn", &DragToolSetup::nextBtn)
        .field("moreBtn", &DragToolSetup::moreBtn)
        .field("hAd", &DragToolSetup::hAd)
        .field("panel", &DragToolSetup::panel)
        .field("dragParent", &DragToolSetup::dragParent)
        .field("dragSprs", &DragToolSetup::dragSprs)
        .field("dragObjs", &DragToolSetup::dragObjs)
        .field("dragHitObjs", &DragToolSetup::dragHitObjs)
        .field("endObjs", &DragToolSetup::endObjs)
        .field("movePoses", &DragToolSetup::movePoses)
        .field("animators", &DragToolSetup::animators)
        .field("tempArr", &DragToolSetup::tempArr)
        .field("BrokenPiece", &DragToolSetup::BrokenPiece)
        .field("OnComplete", &DragToolSetup::OnComplete);
    // StartTool and DoInvoke are also asked for by name, in start and countPlacement, so these
    // strings and those must agree.
    c.method("StartTool", &DragToolSetup::StartTool)
        .method("ClosePopup", &DragToolSetup::ClosePopup)
        .method("BeginDrag", &DragToolSetup::BeginDrag)
        .method("onDrag", &DragToolSetup::onDrag)
        .method("EndDrag", &DragToolSetup::EndDrag)
        .method("LevelFinished1", &DragToolSetup::LevelFinished1)
        .method("DoInvoke", &DragToolSetup::DoInvoke);
}

// ---------------------------------------------------------------- start and bringing out

tl::SceneObject& DragToolSetup::slider() {
    return panel ? *panel : object();
}

// The size is tested before entries 0 and 1 are read, so a short list ends in the log line and
// false. Callers then carry on without the slide.
bool DragToolSetup::canSlide(const char* why) const {
    if (movePoses.size() >= 2 && movePoses[0] && movePoses[1]) return true;
    tl::dataLog(*this, std::string(why) + ": movePoses needs entries 0 and 1 (" +
                           std::to_string(movePoses.size()) + " entries); there is no slide");
    return false;
}

void DragToolSetup::start() {
    // The name is the link BeginDrag uses to find a piece's target: piece 2 is named "2" and goes
    // to endObjs[2]. An empty entry is skipped but keeps its index, so later pieces still match
    // their targets.
    for (size_t i = 0; i < dragObjs.size(); ++i)
        if (dragObjs[i]) dragObjs[i]->setName(std::to_string(i));
    // Piece i goes onto target i: only pairs with both can be placed, and the step ends when they are.
    goal_ = 0;
    // With three targets and two pieces, goal_ becomes 2 and index 2 is logged; counting it would
    // leave an end that cannot be reached.
    for (size_t i = 0; i < endObjs.size(); ++i) {
        if (endObjs[i] && i < dragObjs.size() && dragObjs[i])
            ++goal_;
        else
            tl::dataLog(*this, "endObjs[" + std::to_string(i) + "] has no " +
                                   (endObjs[i] ? "piece" : "target") +
                                   "; it is left out of the pieces to place");
    }
    EM::Active(endObjs, false);
    EM::EnableDrag(object(), false);
    if (!defaultStart) return;
    if (!isFirstMove) {
        StartTool();
        return;
    }
    // A panel with no positions at all skips the slide without a log line, because canSlide is not
    // reached; other gaps are logged there. Either way the set still comes out.
    if ((panel && movePoses.empty()) || !canSlide("isFirstMove")) {
        StartTool();
        return;
    }
    // The tween calls StartTool at its end, so a popup or the hint hand waits until the slide-in
    // is over.
    EM::moveTo(slider(), movePoses[0], movePoses[1], kSlideSeconds, object(), "StartTool");
}

void DragToolSetup::update() {
    // A popup closed by other means than ClosePopup (or gone) still lets the set out.
    if (waitingForPopup_ && !(myPopup && myPopup->activeInHierarchy())) bringOut();
}

// With a popup this just shows it and raises the waiting flag; ClosePopup or update does the rest.
void DragToolSetup::StartTool() {
    if (myPopup) {
        myPopup->setActive(true);
        waitingForPopup_ = true;
        return;
    }
    bringOut();
}

void DragToolSetup::ClosePopup() {
    if (myPopup) myPopup->setActive(false);
    bringOut();
}

// Common end of each way in. Clearing the flag first keeps update from bringing the set out again
// on a later frame.
void DragToolSetup::bringOut() {
    waitingForPopup_ = false;
    object().setActive(true);
    // Grows from 0 to the set's own x scale. A set that slid in is already in view, so it does not
    // pop up as well.
    if (ispopUp && !isFirstMove) EM::popUp(object(), 0.0f, transform().localScale().x, kSlideSeconds);
    EM::VisibleObj(object(), true);
    // From here BeginDrag accepts pieces. It is set before the early return below, so a missing
    // hand or first target costs just the hint.
    isDragStart = true;
    if (endObjs.empty() || !endObjs.front() || !hand) return;
    if (tl::SceneObject* first = tl::entry(dragObjs, 0, *this, "dragObjs"))
        EM::arrowhandAnim(hand, first, endObjs.front(), kSlideSeconds);
}

// ---------------------------------------------------------------- dragging

void DragToolSetup::BeginDrag(tl::SceneObject* obj) {
    if (!isDragStart) return;
    if (hand) EM::HideHand(hand);
    // Cleared before the checks, so that after a refused drag onDrag and EndDrag find no piece and
    // do nothing.
    curObj = nullptr;
    int id = 0;
    // The tests run left to right and keep the index in range before endObjs is read: with three
    // targets, "2" passes and "3" is refused. EndDrag indexes endObjs without a new check because
    // of this.
    if (!obj || !parseDecimalInt(obj->name(), id) || id < 0 || static_cast<size_t>(id) >= endObjs.size() ||
        !endObjs[static_cast<size_t>(id)]) {
        tl::dataLog(*this, "piece \"" + (obj ? obj->name() : std::string("(none)")) +
                               "\" has no target in endObjs (" + std::to_string(endObjs.size()) +
                               " entries); the drag is refused");
        return;
    }
    const size_t i = static_cast<size_t>(id);
    curObj = obj;
    curId = id;
    // Taken before the changes of parent below; EndDrag puts the piece back here.
    Pos = obj->transform().position();
    if (outerparent) obj->transform().setParent(&outerparent->transform(), true);
    curHitObj = obj;
    if (!dragHitObjs.empty() && i < dragHitObjs.size() && dragHitObjs[i]) curHitObj = dragHitObjs[i];
    EM::SetRotation(obj, 0.0f, 0.0f, startRotateZ);
    hasDragSprite_ = false;
    if (i < dragSprs.size() && !dragSprs[i].empty()) {
        if (auto* image = obj->getComponent<tl::Image>()) {
            // Picture and size are saved before SetSprite replaces the picture. hasDragSprite_
            // tells EndDrag that the saved values belong to this drag and not to an earlier one.
            mySpr = image->sprite;
            if (auto* rect = obj->getComponent<tl::RectTransform>()) myRectSize_ = rect->size;
            hasDragSprite_ = true;
            EM::SetSprite(obj, dragSprs[i], 100.0f, true);
        } else {
            tl::dataLog(*this, "piece " + obj->path() + " has no Image for its drag picture");
        }
    }
    if (i < animators.size() && animators[i] && animators[i]->getComponent<tl::Animator>())
        EM::EnableAnimation(animators[i], true);
    if (dragParent) {
        // Read before setParent, which gives the piece a new place among its siblings; EndDrag
        // restores this index.
        childIndex = obj->transform().siblingIndex();
        obj->transform().setParent(&dragParent->transform(), true);
        tempParent = dragParent;
    }
    obj->transform().setAsLastSibling();  // drawn above the others
}

void DragToolSetup::onDrag() {
    if (isDragStart && curObj) EM::getMousePosition(curObj);
}

void DragToolSetup::EndDrag() {
    if (!isDragStart || !curObj) return;
    tl::SceneObject* piece = curObj.get();
    const size_t i = static_cast<size_t>(curId);
    tl::SceneObject* target = endObjs[i].get();
    tl::SceneObject* hit = curHitObj ? curHitObj.get() : piece;
    // The comparison is strict: with hitValue 1, a distance of 0.9 places the piece and exactly 1
    // is a miss. A target that is null counts as a miss too.
    if (target && EM::getDistance(hit, target) < hitValue) {
        piece->setActive(false);
        if (SettingsManager* s = cleaning::detail::settings(*this, reportedNoSound_)) s->DropSnd();
        if (!BrokenPiece.empty())
            if (tl::SceneObject* b = tl::entry(BrokenPiece, curId, *this, "BrokenPiece")) b->setActive(false);
        if (tl::SceneObject* t = tl::entry(tempArr, curId, *this, "tempArr")) t->setActive(false);
        target->setActive(true);
        // For the last piece this can raise OnComplete inside the call, before the lines below
        // have put the piece back and cleared curObj.
        countPlacement();
        if (rewP) {
            EM::SetPosition(rewP->object(), target);
            rewP->play();
        }
    } else {
        EM::SetPosition(piece, Pos);
        if (hasDragSprite_)
            if (auto* image = piece->getComponent<tl::Image>()) {
                image->sprite = mySpr;
                if (auto* rect = piece->getComponent<tl::RectTransform>()) rect->setSize(myRectSize_);
            }
        if (target) target->setActive(false);
    }
    if (i < animators.size() && animators[i] && animators[i]->getComponent<tl::Animator>())
        EM::EnableAnimation(animators[i], false);
    // Runs for a placed piece too, which is hidden by now and returns to its starting point
    // unseen.
    EM::SetPosition(piece, Pos);
    if (dragParent && tempParent) {
        piece->transform().setParent(&tempParent->transform(), true);
        piece->transform().setSiblingIndex(childIndex);
    }
    // The piece ends at rotation zero; the angle it had before the drag is not kept.
    EM::SetRotation(piece, 0.0f, 0.0f, 0.0f);
    hasDragSprite_ = false;
    curObj = nullptr;
}

// ---------------------------------------------------------------- the end

void DragToolSetup::countPlacement() {
    ++count;
    // count grows by one per placement, so with goal_ 3 the first two return here and the third
    // goes on to the end.
    if (count != goal_) return;
    isDragStart = false;
    if (isLastHide) object().setActive(false);
    if (!isLastMove) {
        OnComplete.invoke();
        return;
    }
    // Without usable positions there is no slide to wait for, so OnComplete is raised at once.
    if ((panel && movePoses.empty()) || !canSlide("isLastMove")) {
        OnComplete.invoke();
        return;
    }
    // The slide shows what it moves, the set too when it slides itself. Its end is reached by a
    // delayed call rather than the tween's callback by name, which would not reach a set hidden
    // meanwhile (isLastHide), so that OnComplete always comes.
    EM::moveTo(slider(), movePoses[1], movePoses[0], kSlideSeconds);
    // Uses the same length as the slide above; change both together, or OnComplete comes before or
    // after the slide's end.
    invoke("DoInvoke", kSlideSeconds);
}

void DragToolSetup::DoInvoke() {
    if (isLastHide) object().setActive(false);  // the slide-out showed the set again
    OnComplete.invoke();
}

// Each object is handled by itself, so a missing one does not keep the others hidden.
void DragToolSetup::LevelFinished1() {
    if (tl::isSet(nextBtn, *this, "nextBtn")) nextBtn->setActive(true);
    if (hAd) hAd->setActive(true);
    if (tl::isSet(moreBtn, *this, "moreBtn")) moreBtn->setActive(true);
}
