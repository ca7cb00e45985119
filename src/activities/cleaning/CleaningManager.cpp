/*
 * Runs one room from the tidy-up into the cleaning, with curObj holding whatever is being dragged
 * and Pos the place it was picked up from in both phases. start names and hides the objects, and
 * startGame then opens the tidy-up, where drops raise dragCount until checkDragEnd hands over to
 * startCleaningProcess. From there offerNext moves through the parsed order with curBtn, EnableObj
 * brings a tool out, onDrag changes patch alphas, and completeTool puts the tool away and calls
 * offerNext again. A tool with nothing to do goes straight from EnableObj to completeTool, so a
 * row of such tools is passed in nested calls.
 */
#include "activities/cleaning/CleaningManager.h"

#include <chrono>
#include <ctime>

#include "activities/cleaning/detail/DragGroups.h"
#include "activities/cleaning/detail/Sounds.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;
namespace dg = cleaning::detail;

namespace {

/// Seconds of the hint hand's slide in the tidy-up.
constexpr float kHandSeconds = 1.5f;
/// Seconds of the instruction popup's spring in and out.
constexpr float kPopupSeconds = 2.0f;
/// Seconds of a tool's pop-in, and of an icon's.
constexpr float kToolPopSeconds = 0.7f;
constexpr float kIconPopSeconds = 1.0f;
/// The bar's x scale between tools: a sliver, so that an empty bar still shows.
constexpr float kEmptyBar = 0.01f;
/// Degrees a clock hand turns per second, per minute and per hour.
constexpr float kDegreesPerSecond = -6.0f;
constexpr float kDegreesPerMinute = -6.0f;
// A full turn over 12 hours, so 15 o'clock gives -450 degrees, which looks the same as -90. The
// minus sign turns the hand clockwise.
constexpr float kDegreesPerHour = -30.0f;

/// Which patches a tool works on.
enum class Patches { None, Dust, Water, Floor, Dummy };

/// What a tool does to its patches on every drag event in its reach.
struct ToolKind {
    Patches patches = Patches::None;
    bool fills = false;  // makes patches appear (alpha below 1 considered) instead of clearing them
    float reach = 0.0f;  // world units, strictly below
    // Its sign must agree with `fills`: positive when patches appear, negative when they are
    // cleared. Otherwise the progress would move away from kToolDone and the tool would not
    // finish.
    float step = 0.0f;   // alpha change per drag event
    int sound = -1;      // particle sound at pick-up, -1 none
    bool particles = false;
};

// Numbers without a case get the default kind, whose Patches::None makes patchesOf return null,
// and that is how such a tool ends up completing at once. The steps set the pace: one patch needs
// five events at +0.2 to go from 0 to 1, but about 99 at -0.01 to go from 1 to 0.01.
ToolKind kindOf(int n) {
    switch (n) {
        case 0:
            return {Patches::Dust, false, 1.5f, -0.01f, 6, true};
        case 1:
            return {Patches::Water, true, 1.5f, 0.2f, 13, true};
        case 2:
            return {Patches::Water, false, 1.5f, -0.01f, 6, true};
        case 3:
            return {Patches::Floor, false, 3.0f, -0.005f, 0, true};
        case 6:
        case 8:
        case 9:
            return {Patches::Dummy, true, 3.5f, 0.005f, -1, false};
        default:
            return {};
    }
}

// Gives null both for an unset reference and for an object without a group, so callers skip the
// two cases with one test.
tl::UiGroup* groupOf(const tl::Ref<tl::SceneObject>& o) {
    return o ? o->getComponent<tl::UiGroup>() : nullptr;
}

// The bounds are strict, so a patch that has reached its end value drops out: a filling tool
// passes over alpha 1, a clearing tool passes over alpha 0.
bool considered(const ToolKind& k, const tl::UiGroup& g) {
    return k.fills ? g.alpha() < 1.0f : g.alpha() > 0.0f;
}

/// Sum and number of the alphas of the patches that have a UI group.
struct AlphaSum {
    float sum = 0.0f;
    int count = 0;
};
// Patches without a group enter neither the sum nor the count, so they do not pull a mean down.
// Alphas 1.0 and 0.5 next to an unset entry give sum 1.5 and count 2.
AlphaSum alphas(const CleaningManager::ObjList& list) {
    AlphaSum a;
    for (const auto& p : list)
        if (tl::UiGroup* g = groupOf(p)) {
            a.sum += g->alpha();
            ++a.count;
        }
    return a;
}

}  // namespace

// Registers the scene's fields and the bound methods under their own spelling. Running state such
// as curBtn, Pos and scaleVal is not registered, so it begins at the defaults in the class.
void CleaningManager::describe(tl::ClassInfo<CleaningManager>& c) {
    c.field("CleanObjects", &CleaningManager::CleanObjects)
        .field("CleanHit", &CleaningManager::CleanHit)
        .field("DragObjects", &CleaningManager::DragObjects)
        .field("DragHit", &CleaningManager::DragHit)
        .field("DragEndObjs", &CleaningManager::DragEndObjs)
        .field("CleanPopup", &CleaningManager::CleanPopup)
        .field("cleanIconBtn", &CleaningManager::cleanIconBtn)
        .field("dust1", &CleaningManager::dust1)
        .field("dirtyMud", &CleaningManager::dirtyMud)
        .field("sprayWater", &CleaningManager::sprayWater)
        .field("floorWater", &CleaningManager::floorWater)
        .field("dummy", &CleaningManager::dummy)
        .field("loader", &CleaningManager::loader)
        .field("bar", &CleaningManager::bar)
        .field("handArrow", &CleaningManager::handArrow)
        .field("dragItemPopup", &CleaningManager::dragItemPopup)
        .field("cleanObjPanel", &CleaningManager::cleanObjPanel)
        .field("curObj", &CleaningManager::curObj)
        .field("curCleanHit", &CleaningManager::curCleanHit)
        .field("secondStick", &CleaningManager::secondStick)
        .field("HourStick", &CleaningManager::HourStick)
        .field("MinuteStick", &CleaningManager::MinuteStick)
        .field("popup", &CleaningManager::popup)
        .field("dragItemsSeperator", &CleaningManager::dragItemsSeperator)
        .field("showerMode", &CleaningManager::showerMode)
        .field("StarParticle", &CleaningManager::StarParticle)
        .field("CleanParticle", &CleaningManager::CleanParticle)
        .field("dragCountText", &CleaningManager::dragCountText)
        .field("rub", &CleaningManager::rub)
        .field("isDragObjAtStart", &CleaningManager::isDragObjAtStart)
        .field("isPopupAvailable", &CleaningManager::isPopupAvailable)
        .field("isSelfStart", &CleaningManager::isSelfStart)
        .field("proceedToClean", &CleaningManager::proceedToClean)
        .field("isIconClean", &CleaningManager::isIconClean)
        .field("onCompleteDragItem", &CleaningManager::onCompleteDragItem)
        .field("onCompleteCleaning", &CleaningManager::onCompleteCleaning)
        .field("cleaningOrder", &CleaningManager::cleaningOrder)
        .field("LevelName", &CleaningManager::LevelName);
    c.method("beginDragItems", &CleaningManager::beginDragItems)
        .method("onDragItems", &CleaningManager::onDragItems)
        .method("EndDragItems", &CleaningManager::EndDragItems)
        .method("startCleaningProcess", &CleaningManager::startCleaningProcess)
        .method("EnableObj", &CleaningManager::EnableObj)
        .method("BeginClean", &CleaningManager::BeginClean)
        .method("onDrag", &CleaningManager::onDrag)
        .method("EndClean", &CleaningManager::EndClean)
        .method("panelunvisible", &CleaningManager::panelunvisible)
        .method("GetDate", &CleaningManager::GetDate);
}

// Despite its name it only logs. Control returns to the caller, so whatever follows the call still
// runs.
void CleaningManager::ErrorThrow(const std::string& text) const {
    tl::log(text);
}

// The result can be null, and every caller here tests it before playing or stopping a sound.
SettingsManager* CleaningManager::sound() {
    return cleaning::detail::settings(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- scene start

void CleaningManager::start() {
    tl::log("cleaningOrder---->" + std::to_string(cleaningOrder.size()));
    // Items stay locked until startGame enables them. An unset entry is also left out of
    // itemCount, so it does not hold up the end of the tidy-up.
    for (size_t i = 0; i < DragObjects.size(); ++i) {
        if (DragObjects[i])
            EM::EnableDrag(DragObjects[i], false);  // adds a UI group where missing
        else
            tl::dataLog(*this,
                        "DragObjects[" + std::to_string(i) + "] is not set; that item cannot be placed");
    }
    if (cleanObjPanel)
        cleanObjPanel->setActive(false);
    else
        ErrorThrow("Cleaning Object Panel not set");
    for (const auto& tool : CleanObjects) {
        if (!tool) continue;
        EM::EnableDrag(tool, false);
        tool->setActive(false);
    }
    EM::Active(DragEndObjs, false);
    EM::Active(CleanPopup, false);

    // The group sizes have to be parsed before nameItems, which receives them together with the
    // two step values set to 0.
    tempArr = dg::parseGroupSizes(dragItemsSeperator, DragHit.size(), *this, "dragItemsSeperator");
    curStep = 0;
    prevStep = 0;
    // The names carry data: beginDragItems splits them again. "DragObjects-1-3" means drop target
    // 1 and the tidy counterpart DragEndObjs[3], so renaming an item later would break its drag.
    dg::nameItems(DragObjects, tempArr, curStep, prevStep, *this, "dragItemsSeperator");
    dg::nameTargets(DragHit);

    // Patches the tools cannot work on are reported once here and left out later.
    const std::pair<const ObjList*, const char*> lists[] = {{&dust1, "dust1"},
                                                            {&dirtyMud, "dirtyMud"},
                                                            {&sprayWater, "sprayWater"},
                                                            {&floorWater, "floorWater"},
                                                            {&dummy, "dummy"}};
    for (const auto& [list, field] : lists)
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
            if (!(*list)[i])
                tl::dataLog(*this, name + " is not set; it is left out");
            else if (!groupOf((*list)[i]))
                tl::dataLog(*this, name + " has no UiGroup; it is left out");
        }
    if (dirtyMud.size() != sprayWater.size())
        tl::dataLog(*this, "dirtyMud has " + std::to_string(dirtyMud.size()) + " entries, sprayWater " +
                               std::to_string(sprayWater.size()) + "; water without mud is wiped alone");

    // The tools of the order that could never clean: each is reported once and completes as soon
    // as it is offered, so that the cleaning can still come to its end.
    reportedTool_.assign(cleaningOrder.size(), false);
    // Finds a repeated tool 0. In "010" the first 0 passes, but completing it raises showerMode,
    // so the last 0 can no longer clean and is reported here.
    bool zeroSeen = false;
    for (size_t i = 0; i < cleaningOrder.size(); ++i) {
        const char ch = cleaningOrder[i];
        // '7' becomes 7 and any other character becomes -1. startCleaningProcess parses in the
        // same way, and both must keep one entry per character, because reportedTool_ is looked up
        // by position in the order.
        const int n = (ch >= '0' && ch <= '9') ? ch - '0' : -1;
        const std::string why = cannotCleanReason(n, zeroSeen);
        // Set after the check, so that the first 0 is not rejected as a repeat of itself.
        if (n == 0) zeroSeen = true;
        if (why.empty()) continue;
        reportedTool_[i] = true;
        tl::dataLog(*this, "cleaningOrder[" + std::to_string(i) + "] '" + std::string(1, ch) + "': " + why +
                               "; it completes as soon as it is offered");
    }
    // Comes last because startGame can run straight into the cleaning phase, which needs the tools
    // hidden and reportedTool_ filled.
    if (isSelfStart) startGame();
}

const CleaningManager::ObjList* CleaningManager::patchesOf(int n) const {
    switch (kindOf(n).patches) {
        case Patches::Dust:
            return &dust1;
        case Patches::Water:
            return &sprayWater;
        case Patches::Floor:
            return &floorWater;
        case Patches::Dummy:
            return &dummy;
        case Patches::None:
            break;
    }
    return nullptr;
}

// Returns the first reason that applies, or an empty string when the tool can work. The order of
// the tests matters: the null list is ruled out before alphas reads it, and a negative number
// before it is used as an index.
std::string CleaningManager::cannotCleanReason(int n, bool zeroSeenBefore) const {
    if (n < 0) return "not a tool number";
    const ObjList* list = patchesOf(n);
    if (!list) return "tool " + std::to_string(n) + " cleans nothing";
    if (alphas(*list).count == 0) return "tool " + std::to_string(n) + " has no patches";
    if (n == 0 && showerMode != 0)
        return "tool 0 cleans only while showerMode is 0 (it is " + std::to_string(showerMode) + ")";
    if (n == 0 && zeroSeenBefore) return "tool 0 cleans only once";
    if (n >= static_cast<int>(CleanObjects.size()) || !CleanObjects[static_cast<size_t>(n)])
        return "CleanObjects has no tool " + std::to_string(n);
    return "";
}

// Passes false for the repeat test because showerMode now holds the real count: once tool 0 has
// completed, the showerMode test rejects it. Beyond the scene data, at least one patch must still
// need work, so tool 2 is refused when all water is already at alpha 0.
bool CleaningManager::canClean(int n) const {
    if (!cannotCleanReason(n, false).empty()) return false;
    const ToolKind k = kindOf(n);
    // The dereference relies on the check above, which has already turned away tools whose list is
    // null.
    for (const auto& p : *patchesOf(n))
        if (tl::UiGroup* g = groupOf(p); g && considered(k, *g)) return true;
    return false;
}

void CleaningManager::startGame() {
    if (popup) EM::popUp(popup, 0.0f, 1.0f, kPopupSeconds);
    if (!isDragObjAtStart) {
        startCleaningProcess();
        return;
    }
    tl::log("DRAG AND DROP STARTED");
    if (isPopupAvailable) {
        if (dragItemPopup)
            dragItemPopup->setActive(true);
        else
            ErrorThrow("Drag Item Popup Not Set");
    }
    if (DragObjects.empty()) {
        // Nothing to tidy: the tidy-up is over at once, so that the room can still be cleaned.
        ErrorThrow("Drag Objects Not Set");
        checkDragEnd();
        return;
    }
    for (const auto& item : DragObjects)
        if (item) EM::EnableDrag(item, true);
    // The hint is the last step, so returning here skips only the hand; the items can already be
    // dragged.
    if (!handArrow) {
        ErrorThrow("Arrow Hand Item Not Set");
        return;
    }
    // The hand slides from the first item to that item's tidy counterpart, not to the drop target.
    tl::SceneObject* from = tl::entry(DragObjects, 0, *this, "DragObjects");
    tl::SceneObject* to = from ? tl::entry(DragEndObjs, 0, *this, "DragEndObjs") : nullptr;
    if (to) EM::arrowhandAnim(handArrow, from, to, kHandSeconds);
}

// ---------------------------------------------------------------- the tidy-up

void CleaningManager::beginDragItems(tl::SceneObject* obj) {
    if (handArrow) EM::HideHand(handArrow);
    if (DragObjects.empty()) {
        ErrorThrow("Drag Object Not Set");
        return;
    }
    // Cleared before the checks, so that after a refused drag onDragItems and EndDragItems find no
    // item and do nothing.
    curObj = nullptr;
    if (!obj) {
        tl::dataLog(*this, "beginDragItems was bound without its item");
        return;
    }
    int group = 0, index = 0;
    if (!dg::splitItemName(obj->name(), group, index)) {
        tl::dataLog(*this, "item \"" + obj->name() +
                               "\" is not named DragObjects-<group>-<index>; the drag is refused");
        return;
    }
    curObj = obj;
    curDragID = group;
    curEndID = index;
    // EndDragItems puts the item back here, whether the drop counts or not.
    Pos = obj->transform().position();
}

void CleaningManager::onDragItems() {
    if (DragObjects.empty() || !curObj) return;
    EM::getMousePosition(curObj);
}

void CleaningManager::EndDragItems() {
    tl::SceneObject* item = curObj.get();
    if (!item) return;  // no drag under way, or a refused one
    if (DragHit.empty()) {
        ErrorThrow("Drag Hit Object Not Set");
    } else {
        // Measures and logs the distance to each target until the item is placed, though only the
        // target of the item's own group can accept it.
        for (size_t k = 0; k < DragHit.size(); ++k) {
            tl::SceneObject* target = DragHit[k].get();
            if (!target) continue;
            const float d = EM::getDistance(item, target);
            tl::log(dg::number(d));
            // An item of group 1 dropped 1.4 from target 1 is placed; dropped 1.4 from target 0 it
            // is not. A distance of exactly 2.0 is already too far.
            if (d >= kDropReach || static_cast<int>(k) != curDragID) continue;
            if (StarParticle) {
                // The effect is moved before it plays, so that the burst appears where the item
                // was dropped.
                EM::SetPosition(StarParticle->object(), item);
                StarParticle->play();
            } else {
                ErrorThrow("Star Particle Not Set");
            }
            item->setActive(false);
            tl::SceneObject* form = curEndID < static_cast<int>(DragEndObjs.size())
                                        ? DragEndObjs[static_cast<size_t>(curEndID)].get()
                                        : nullptr;
            if (form)
                form->setActive(true);
            else
                ErrorThrow("Drag End Item Not Set");
            // Counts the item even when its tidy counterpart is missing; otherwise the tidy-up
            // could not reach its end.
            ++dragCount;
            if (dragCountText)
                dragCountText->setText(std::to_string(dragCount) + "/" + std::to_string(itemCount()));
            // The last drop can start the whole cleaning phase inside this call, while curObj
            // still holds the item. The steps after the loop therefore work on the local `item`.
            checkDragEnd();
            break;
        }
    }
    EM::SetPosition(item, Pos);
    curObj = nullptr;
}

// Leaves out unset entries, since they cannot be dragged. With five entries, one of them unset,
// the counter reads "1/4" after the first drop.
int CleaningManager::itemCount() const {
    int n = 0;
    for (const auto& item : DragObjects) n += item ? 1 : 0;
    return n;
}

void CleaningManager::checkDragEnd() {
    if (tidyDone_ || dragCount < itemCount()) return;
    // Set before the event is raised, so that a handler leading back here cannot end the tidy-up
    // twice.
    tidyDone_ = true;
    if (popup) EM::popUp(popup, 1.0f, 0.0f, kPopupSeconds);
    tl::log("DRAG AND DROP FINISHED");
    // Listeners run before the cleaning starts. If one of them calls startCleaningProcess itself,
    // the call below only logs a line.
    if (onCompleteDragItem.boundCount() > 0) onCompleteDragItem.invoke();
    if (proceedToClean) startCleaningProcess();
}

// ---------------------------------------------------------------- the cleaning phase

void CleaningManager::startCleaningProcess() {
    if (cleaningStarted_) {
        tl::dataLog(*this, "startCleaningProcess: the cleaning phase has already started");
        return;
    }
    cleaningStarted_ = true;
    tl::log("CLEANING PROCESS STARTED");
    for (const auto& icon : cleanIconBtn)
        if (icon && !icon->getComponent<tl::UiGroup>()) icon->addComponent<tl::UiGroup>();
    // BeginClean reads the tool number back from this name, so tool 3 has to be called "3" before
    // it can be dragged.
    for (size_t i = 0; i < CleanObjects.size(); ++i)
        if (CleanObjects[i]) CleanObjects[i]->setName(std::to_string(i));

    tempArr2.clear();
    // Sizes `rub` by tool number as well as by length. The order "29" has two digits but needs
    // index 9, so it gets max(2, 10) = 10 flags.
    int highest = -1;
    for (char ch : cleaningOrder) {
        const int n = (ch >= '0' && ch <= '9') ? ch - '0' : -1;
        tempArr2.push_back(n);
        highest = std::max(highest, n);
    }
    // One flag per digit, and at least one for every tool number the order names.
    rub.assign(std::max(cleaningOrder.size(), static_cast<size_t>(highest + 1)), tl::Flag{});
    if (tempArr2.empty()) {
        tl::dataLog(*this, "cleaningOrder is empty; there is nothing to clean");
        // With no entries, curBtn 0 is already at the end, so this call finishes the phase and
        // raises onCompleteCleaning.
        offerNext();
        return;
    }
    curID = tempArr2[static_cast<size_t>(curBtn)];
    if (isIconClean) {
        enableNextIcon();
        if (cleanObjPanel) cleanObjPanel->setActive(true);
        for (const auto& icon : cleanIconBtn)
            if (icon) EM::popUp(icon, 0.0f, 1.0f, kIconPopSeconds);
        return;
    }
    offerNext();
}

// curBtn is the position of the next tool to offer and moves on once per offer. In icon mode
// enableNextIcon advances it instead.
void CleaningManager::offerNext() {
    if (curBtn < static_cast<int>(tempArr2.size())) {
        if (isIconClean) {
            enableNextIcon();
            return;
        }
        const int n = tempArr2[static_cast<size_t>(curBtn)];
        tl::log(std::to_string(n));
        ++curBtn;  // before EnableObj: a tool that completes at once offers the one after it
        EnableObj(n);
        return;
    }
    // A tool brought out and completed after the order has ended leads here again; the flag keeps
    // onCompleteCleaning from being raised twice.
    if (cleaningDone_) return;
    cleaningDone_ = true;
    tl::log("CLEANING LEVEL FINSIHED");
    if (onCompleteCleaning.boundCount() > 0) onCompleteCleaning.invoke();
}

// Reads tempArr2 at curBtn without a bounds check, so callers must make sure a tool is left.
// offerNext compares the position first, and startCleaningProcess has ruled out an empty order.
void CleaningManager::enableNextIcon() {
    // Locking all icons first leaves at most one open, including when the previous icon belonged
    // to another tool.
    for (const auto& icon : cleanIconBtn)
        if (icon) EM::EnableDrag(icon, false);
    const int n = tempArr2[static_cast<size_t>(curBtn)];
    ++curBtn;
    if (!canClean(n)) {
        EnableObj(n);  // completes at once: there is nothing for the child to tap
        return;
    }
    if (tl::SceneObject* icon = tl::entry(cleanIconBtn, n, *this, "cleanIconBtn")) {
        EM::EnableDrag(icon, true);
    } else {
        // No icon to tap: the tool comes out by itself.
        EnableObj(n);
    }
}

// Reached from offerNext and enableNextIcon, and registered for the scene to call. A tool that
// passes canClean is shown, made draggable and flagged in `rub`, without which onDrag ignores it.
void CleaningManager::EnableObj(int n) {
    if (SettingsManager* s = sound()) s->StopSounds();
    // A number outside the order may have no flag yet. With the order "01" there are two flags,
    // and bringing out tool 9 grows the list to ten and keeps the old values.
    if (n >= 0 && static_cast<size_t>(n) >= rub.size()) rub.resize(static_cast<size_t>(n) + 1);
    if (!canClean(n)) {
        // Reported at start when the scene data is the cause; otherwise it is reported here.
        const int pos = curBtn - 1;
        // The position is one back because curBtn has already moved past this tool. It is -1 when
        // nothing has been offered yet, hence the lower bound.
        const bool reported = pos >= 0 && static_cast<size_t>(pos) < reportedTool_.size() &&
                              reportedTool_[static_cast<size_t>(pos)];
        if (!reported)
            tl::dataLog(*this, "tool " + std::to_string(n) + " has nothing to clean; it completes at once");
        completeTool(n);
        return;
    }
    // Needs no check of its own, because canClean has confirmed that the entry exists and is set.
    tl::SceneObject* tool = CleanObjects[static_cast<size_t>(n)].get();
    tool->setActive(true);
    EM::EnableDrag(tool, true);
    EM::popUp(tool, 0.0f, 1.0f, kToolPopSeconds);
    if (isPopupAvailable) {
        if (tl::SceneObject* p =
                n < static_cast<int>(CleanPopup.size()) ? CleanPopup[static_cast<size_t>(n)].get() : nullptr)
            p->setActive(true);
        else
            ErrorThrow("Clean Popup Not Set");
    }
    rub[static_cast<size_t>(n)] = true;
}

void CleaningManager::BeginClean(tl::SceneObject* obj) {
    // Cleared first, so that a refused drag leaves onDrag and EndClean without a tool.
    curObj = nullptr;
    int n = 0;
    if (!obj || !parseDecimalInt(obj->name(), n) || n < 0 || static_cast<size_t>(n) >= rub.size()) {
        tl::dataLog(*this, "BeginClean: \"" + (obj ? obj->name() : std::string("(none)")) +
                               "\" is not a tool of the cleaning order; the drag is refused");
        return;
    }
    curID = n;
    curObj = obj;
    // EndClean and completeTool both return the tool to this position.
    Pos = obj->transform().position();
    if (loader)
        loader->setActive(true);
    else
        ErrorThrow("Progress Loader Not Set");
    if (n < static_cast<int>(CleanParticle.size()))
        if (tl::ParticleSystem* p = CleanParticle[static_cast<size_t>(n)].get()) p->object().setActive(true);
    // Distances are measured from the tool itself unless CleanHit names a separate point for it.
    curCleanHit = obj;
    if (n < static_cast<int>(CleanHit.size()) && CleanHit[static_cast<size_t>(n)])
        curCleanHit = CleanHit[static_cast<size_t>(n)];
    // Sound 0 is a real sound, used by tool 3, so the test is for zero or more and only -1 means
    // silence.
    if (const int snd = kindOf(n).sound; snd >= 0)
        if (SettingsManager* s = sound()) s->PlayParticleSnd(snd);
}

void CleaningManager::onDrag() {
    tl::SceneObject* tool = curObj.get();
    // completeTool clears the flag but leaves curObj set. If a tool finishes in the middle of a
    // drag, the remaining drag events stop here and do not move the tool that was put away.
    if (!tool || curID < 0 || static_cast<size_t>(curID) >= rub.size() || !rub[static_cast<size_t>(curID)])
        return;
    EM::getMousePosition(tool);
    if (curID == 0 && showerMode != 0) return;
    const int n = curID;
    const ToolKind k = kindOf(n);
    const ObjList* list = patchesOf(n);
    if (!list) return;
    tl::SceneObject* hit = curCleanHit ? curCleanHit.get() : tool;
    // This block only logs a distance for tool 1; the cleaning below does not depend on it.
    if (n == 1) {
        if (sprayWater.size() > 1 && sprayWater[1])
            tl::log(dg::number(EM::getDistance(hit, sprayWater[1])));
        else if (!reportedNoSecondWater_) {
            reportedNoSecondWater_ = true;
            tl::dataLog(*this, "sprayWater has no entry 1 (" + std::to_string(sprayWater.size()) +
                                   " entries); its distance is not logged");
        }
    }
    tl::ParticleSystem* fx = nullptr;
    if (k.particles && n < static_cast<int>(CleanParticle.size()))
        fx = CleanParticle[static_cast<size_t>(n)].get();
    // One drag event treats each patch within reach, so a tool held where two patches overlap
    // works on both at once.
    for (size_t i = 0; i < list->size(); ++i) {
        tl::UiGroup* g = groupOf((*list)[i]);
        if (!g || !considered(k, *g)) continue;
        if (EM::getDistance(hit, (*list)[i]) < k.reach) {
            if (fx) fx->emit(1);
            g->setAlpha(g->alpha() + k.step);
            // Mud is tied to its water patch by index and has no test of its own: it fades only in
            // those events in which the water at that index is faded.
            if (n == 2 && i < dirtyMud.size())
                if (tl::UiGroup* mud = groupOf(dirtyMud[i])) mud->setAlpha(mud->alpha() + k.step);
            updateProgress(n);
        }
        // Returning at once matters, because completeTool has reset scaleVal and may already have
        // brought out the next tool, while this loop still holds the old tool's list.
        if (scaleVal >= kToolDone) {
            completeTool(n);
            return;
        }
    }
}

// Works from all patches, not only those in reach. For tool 1, alphas 0.4 and 0.6 give 0.5; for
// tool 3, alphas 1.0 and 0.5 give 1 - 0.75 = 0.25.
void CleaningManager::updateProgress(int n) {
    const ToolKind k = kindOf(n);
    float p = 0.0f;
    if (k.patches == Patches::Water && !k.fills) {
        // 1 - (sum of the water alphas / number of mud patches); water alone when there is no mud.
        const AlphaSum water = alphas(sprayWater);
        const int mud = alphas(dirtyMud).count;
        // Water alphas 0.5 and 0.3 over two mud patches give 1 - 0.8 / 2 = 0.6. The water count
        // stands in when there is no mud, and with neither the progress is 1, which avoids
        // dividing by zero.
        const int over = mud > 0 ? mud : water.count;
        p = over > 0 ? 1.0f - water.sum / static_cast<float>(over) : 1.0f;
    } else {
        const ObjList* list = patchesOf(n);
        const AlphaSum a = list ? alphas(*list) : AlphaSum{};
        const float mean = a.count > 0 ? a.sum / static_cast<float>(a.count) : 0.0f;
        p = k.fills ? mean : 1.0f - mean;
    }
    scaleVal = p;
    setBar(scaleVal);
}

void CleaningManager::completeTool(int n) {
    // Pos belongs to the object picked up last. A tool that completes without having been dragged
    // must not be moved there, so this is worked out before anything changes.
    const bool picked = curObj && n >= 0 && static_cast<size_t>(n) < CleanObjects.size() &&
                        curObj.get() == CleanObjects[static_cast<size_t>(n)].get();
    // Also counts a tool 0 that was skipped, so any later 0 in the order completes at once too.
    if (n == 0) ++showerMode;
    if (n >= 0 && n < static_cast<int>(CleanParticle.size()))
        if (tl::ParticleSystem* p = CleanParticle[static_cast<size_t>(n)].get()) p->object().setActive(false);
    // Without this reset the next tool would inherit a progress of 0.99 or more and count as done
    // at its first patch check in onDrag.
    scaleVal = 0.0f;
    if (n >= 0 && static_cast<size_t>(n) < rub.size()) rub[static_cast<size_t>(n)] = false;
    showLoader(false);
    if (n == 2) {
        EM::Active(sprayWater, false);
        EM::Active(dirtyMud, false);
    }
    if (SettingsManager* s = sound()) s->StopSounds();
    setBar(kEmptyBar);
    if (n >= 0 && static_cast<size_t>(n) < CleanObjects.size())
        if (tl::SceneObject* tool = CleanObjects[static_cast<size_t>(n)].get()) {
            if (picked) EM::SetPosition(tool, Pos);
            tool->setActive(false);
        }
    // Must stay last: it can bring out the next tool and even complete it, so this tool's flag,
    // effect, sound and position have to be settled by then.
    offerNext();
}

// Leaves the patch alphas, scaleVal and the `rub` flag alone, so the next drag carries on from the
// same progress. The loader also stays visible; completeTool hides it.
void CleaningManager::EndClean() {
    tl::SceneObject* tool = curObj.get();
    if (!tool) return;
    if (SettingsManager* s = sound()) s->StopSounds();
    EM::SetPosition(tool, Pos);
    if (curID >= 0 && curID < static_cast<int>(CleanParticle.size()))
        if (tl::ParticleSystem* p = CleanParticle[static_cast<size_t>(curID)].get())
            p->object().setActive(false);
}

void CleaningManager::setBar(float x) {
    if (bar) {
        EM::SetScale(bar, x, 1.0f, 1.0f);
    } else if (!reportedNoBar_) {
        reportedNoBar_ = true;
        tl::dataLog(*this, "bar is not set; the progress is not shown");
    }
}

void CleaningManager::showLoader(bool on) {
    // Silent when unset, since BeginClean already logs a missing loader.
    if (loader) loader->setActive(on);
}

// ---------------------------------------------------------------- the kitchen and the clock

void CleaningManager::panelunvisible() {
    // The comparison is exact and case-sensitive. The flag is only ever set here, not cleared for
    // other rooms.
    if (LevelName == "Kitchen") CommonManager::isCleanCompleted = true;
    if (cleanObjPanel)
        cleanObjPanel->setActive(false);
    else
        ErrorThrow("Cleaning Object Panel not set");
}

void CleaningManager::GetDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, which returns a pointer to storage shared
    // between calls.
    localtime_r(&now, &local);
    showTime(local.tm_hour, local.tm_min, local.tm_sec);
}

// Each hand moves in whole units of its own value. 15:20:30 gives -180 degrees for the seconds,
// -120 for the minutes and -450 for the hours; the hour hand does not creep with the minutes.
void CleaningManager::showTime(int hours, int minutes, int seconds) {
    const std::pair<const tl::Ref<tl::SceneObject>*, float> hands[] = {
        {&secondStick, kDegreesPerSecond * static_cast<float>(seconds)},
        {&MinuteStick, kDegreesPerMinute * static_cast<float>(minutes)},
        {&HourStick, kDegreesPerHour * static_cast<float>(hours)}};
    bool missing = false;
    for (const auto& [hand, angle] : hands) {
        if (*hand)
            EM::SetRotation(*hand, 0.0f, 0.0f, angle);
        else
            missing = true;
    }
    // One line covers all three hands and is logged once, however often the clock is updated; the
    // hands that are set still turn.
    if (missing && !reportedClock_) {
        reportedClock_ = true;
        tl::dataLog(*this,
                    "a clock hand (secondStick, MinuteStick or HourStick) is not set; it does not turn");
    }
}
