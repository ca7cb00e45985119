/*
 * Runs a two-panel dress-up: a category click fills the item panel, an item dropped near the
 * model's part puts its sprite there, and the item number can be stored and put back at a later
 * start. CurPartID ties the steps together: Panel2ButtonClick sets it, fillPanel3 picks the
 * sprites by it, and EndDragButton picks the part and the key. Button names carry numbers between
 * steps, so the naming in buildPanel2 and fillPanel3 has to match the parsing in Panel2ButtonClick
 * and BeginDragButton. Subclasses join in through hooks called at fixed points of the click and
 * the drop.
 */
#include <algorithm>

#include "activities/dressup/Dressup.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "shell/GameState.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;

namespace {
/// Seconds an item button takes to return to its slot after a drop.
constexpr float kReturnSeconds = 0.3f;
/// Canvas pixels per world unit of a sprite: the ratio that gives a picture its native size.
constexpr float kNativeRatio = 100.0f;
/// Prefix of a category button's name; the category number follows it.
constexpr std::string_view kPartButtonPrefix = "PartBtn-";
/// Name of an item button that is not on the current page.
constexpr const char* kIdleItemName = "Buttons";
/// The stored value of a part that was never dressed.
constexpr int kNoItem = -1;

/// The text in quotes, for log lines.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

/// True when the store holds an integer under key (getInt gives back its default for values
/// of another type, so two different defaults tell them apart).
bool holdsInt(const tl::Prefs& prefs, const std::string& key) {
    // A stored 7 reads as 7 both times, while a text reads as 0 and then 1. A missing key looks
    // like a text here, so restoreLook asks hasKey first.
    return prefs.getInt(key, 0) == prefs.getInt(key, 1);
}
}  // namespace

void DressupBase::describe(tl::ClassInfo<DressupBase>& c) {
    // These strings are the names the members are known by outside the code, so they have to stay
    // as they are even when a C++ member is renamed.
    c.field("Panel2", &DressupBase::Panel2)
        .field("Panel3", &DressupBase::Panel3)
        .field("Panel2Btn", &DressupBase::Panel2Btn)
        .field("InvisObj1", &DressupBase::InvisObj1)
        .field("InvisObj2", &DressupBase::InvisObj2)
        .field("ModelParts", &DressupBase::ModelParts)
        .field("Panel3Btns", &DressupBase::Panel3Btns)
        .field("Panel2PrevNextBtns", &DressupBase::Panel2PrevNextBtns)
        .field("Panel3PrevNextBtns", &DressupBase::Panel3PrevNextBtns)
        .field("HitValue", &DressupBase::HitValue)
        .field("Panel3CountSingle", &DressupBase::Panel3CountSingle)
        .field("LevelName", &DressupBase::LevelName)
        .field("Panel2Breakup", &DressupBase::Panel2Breakup)
        .field("Panel3BreakupSingle", &DressupBase::Panel3BreakupSingle)
        .field("Panel3BreakupMultiple", &DressupBase::Panel3BreakupMultiple)
        .field("Panel2BtnSpr", &DressupBase::Panel2BtnSpr)
        .field("ModelPartsSpr", &DressupBase::ModelPartsSpr)
        .field("DefaultStart", &DressupBase::DefaultStart)
        .field("isFakeDressup", &DressupBase::isFakeDressup)
        .field("Panel3MultipleCount", &DressupBase::Panel3MultipleCount)
        .field("SaveSpriteMode", &DressupBase::SaveSpriteMode)
        .field("ResetAll", &DressupBase::ResetAll);
    c.method("StartDressup", &DressupBase::StartDressup)
        .method("Panel2BtnPrevNext", &DressupBase::Panel2BtnPrevNext)
        .method("Panel2ButtonClick", &DressupBase::Panel2ButtonClick)
        .method("Panel3BtnPrevNext", &DressupBase::Panel3BtnPrevNext)
        .method("BeginDragButton", &DressupBase::BeginDragButton)
        .method("OnDrag", &DressupBase::OnDrag)
        .method("EndDragButton", &DressupBase::EndDragButton);
}

// ---------------------------------------------------------------- helpers

std::string DressupBase::partKey(int part) const {
    return PrefKeys::DressPart(LevelName, part);
}

int DressupBase::categoryCount() const {
    // The longer list decides, so with 5 parts and 4 button sprites ResetAll still clears the key
    // of part 4. A category beyond ModelParts is therefore accepted on a click, and the entry
    // lookup in EndDragButton deals with it at the drop.
    return static_cast<int>(std::max(ModelParts.size(), Panel2BtnSpr.size()));
}

void DressupBase::show(const tl::Ref<tl::SceneObject>& r, bool on, const char* field) {
    if (tl::isSet(r, *this, field)) r->setActive(on);
}

void DressupBase::showPager(const ObjList& pager, const char* field, bool prev, bool next) {
    // The two buttons are looked up separately, so a missing previous button does not keep the
    // next one from being set.
    if (tl::SceneObject* b = tl::entry(pager, 0, *this, field)) b->setActive(prev);
    if (tl::SceneObject* b = tl::entry(pager, 1, *this, field)) b->setActive(next);
}

std::optional<std::vector<int>> DressupBase::layoutDigits(const std::string& layout,
                                                          const std::string& field) const {
    // Refusing an empty layout here means resetPanel3 can take the largest digit without checking
    // for an empty list.
    if (layout.empty()) {
        tl::dataLog(*this, field + " is empty: no pages");
        return std::nullopt;
    }
    std::vector<int> digits;
    for (char ch : layout) {
        if (ch < '0' || ch > '9') {
            tl::dataLog(*this,
                        field + " " + quoted(layout) + " holds a character that is not a decimal digit");
            return std::nullopt;
        }
        // One character is one page, so a page holds 9 buttons at most; a 0 is accepted and makes
        // a page without buttons.
        digits.push_back(ch - '0');
    }
    return digits;
}

int DressupBase::pageAfter(const char* op, int n, int page, int pages) const {
    const std::string call = std::string(op) + "(" + std::to_string(n) + ")";
    if (n != 0 && n != 1) {
        tl::dataLog(*this, call + ": 0 pages back, 1 forward");
        return -1;
    }
    // With 2 pages, a forward call on page 0 gives 1, while on page 1 it gives 2 and is refused.
    // With 0 pages both directions are refused, so callers need no check of their own for a layout
    // that failed to parse.
    const int target = page + (n == 1 ? 1 : -1);
    if (target < 0 || target >= pages) {
        tl::dataLog(*this,
                    call + ": no page " + std::to_string(target) + " (" + std::to_string(pages) + " pages)");
        return -1;
    }
    return target;
}

// ---------------------------------------------------------------- scene start

void DressupBase::start() {
    becomeInstance();
    // Runs before StartDressup, so restoreLook no longer finds the part keys and the model starts
    // in its default look.
    if (ResetAll) {
        tl::Prefs& prefs = tl::Prefs::of(engine());
        for (int p = 0; p < categoryCount(); ++p) prefs.deleteKey(partKey(p));
        for (const std::string& key : extraOwnKeys()) prefs.deleteKey(key);
    }
    // The panels are hidden before StartDressup, which shows panel 2 again; in the other order
    // panel 2 would end up hidden.
    if (Panel2) Panel2->setActive(false);
    if (Panel3) Panel3->setActive(false);
    if (DefaultStart) StartDressup();
}

void DressupBase::StartDressup() {
    if (started_) return;
    // Set before the work begins, so a repeated call cannot add a second set of category buttons,
    // even when the first call stopped early on missing data.
    started_ = true;
    if (!isFakeDressup) {
        buildPanel2();
        show(Panel2, true, "Panel2");
    }
    if (SaveSpriteMode) restoreLook();
}

// ---------------------------------------------------------------- panel 2: categories

void DressupBase::buildPanel2() {
    if (!tl::isSet(Panel2Btn, *this, "Panel2Btn")) return;
    tl::SceneObject& tmpl = *Panel2Btn;
    tl::Transform* parent = tmpl.transform().parent();
    Panel2Btns.clear();
    for (size_t i = 0; i < Panel2BtnSpr.size(); ++i) {
        const std::string name = std::string(kPartButtonPrefix) + std::to_string(i);
        tl::SceneObject& copy = engine().instantiate(tmpl, parent);
        // A template that never woke keeps its scene position pending; settle it on the copy now
        // so that it cannot move the copy later, when the copy is shown and wakes.
        if (auto* rt = copy.getComponent<tl::RectTransform>()) rt->applyScenePosition();
        const tl::Sprite& spr = Panel2BtnSpr[i];
        // A missing sprite is logged but its copy is still made, so that button i remains category
        // i and the page sums keep counting the same list.
        if (spr.empty()) tl::dataLog(*this, "Panel2BtnSpr[" + std::to_string(i) + "] is not set");
        if (auto* img = copy.getComponent<tl::Image>())
            img->sprite = spr;
        else if (i == 0)
            tl::dataLog(*this, "Panel2Btn has no Image");
        // A sprite 1.5 world units wide gives a button 150 canvas pixels wide.
        if (auto* rt = copy.getComponent<tl::RectTransform>()) rt->setSize(spr.worldSize() * kNativeRatio);
        copy.transform().setLocalScale({1.0f, 1.0f, 1.0f});
        copy.setActive(true);
        copy.setName(name);
        Panel2Btns.emplace_back(&copy);
    }

    Panel2SlideIndex.clear();
    Panel2Count = 0;
    Panel2MaxCount = 0;
    const auto digits = layoutDigits(Panel2Breakup, "Panel2Breakup");
    if (digits) {
        // The running sums give each page its start and, one entry further on, its end. "44"
        // becomes 0, 4, 8, so page 1 covers buttons 4 to 7; the extra last entry is what lets
        // showCategoryPage read the end of the last page.
        Panel2SlideIndex.push_back(0);
        for (int d : *digits) Panel2SlideIndex.push_back(Panel2SlideIndex.back() + d);
        Panel2MaxCount = static_cast<int>(digits->size());
        // A mismatch is only reported. Sprites beyond the last sum belong to no page and their
        // buttons stay hidden, while sums beyond the sprites are cut down in showCategoryPage.
        if (Panel2SlideIndex.back() != static_cast<int>(Panel2Btns.size())) {
            tl::dataLog(*this, "Panel2Breakup " + quoted(Panel2Breakup) + " pages " +
                                   std::to_string(Panel2SlideIndex.back()) +
                                   " category buttons, Panel2BtnSpr has " +
                                   std::to_string(Panel2Btns.size()));
        }
    }
    // Needed even when the layout was refused: the loop above left the copies active, and with 0
    // pages this call hides them all.
    showCategoryPage();
    // The next button only where there is a page to go to.
    showPager(Panel2PrevNextBtns, "Panel2PrevNextBtns", false, Panel2MaxCount > 1);
}

void DressupBase::showCategoryPage() {
    const int count = static_cast<int>(Panel2Btns.size());
    int from = 0;
    int to = 0;
    if (Panel2Count >= 0 && Panel2Count < Panel2MaxCount) {
        // Both ends are cut to the buttons that exist: with 6 buttons and layout "44", page 1 runs
        // from 4 to min(8, 6) = 6 and shows buttons 4 and 5.
        from = std::min(Panel2SlideIndex[static_cast<size_t>(Panel2Count)], count);
        to = std::min(Panel2SlideIndex[static_cast<size_t>(Panel2Count) + 1], count);
    }
    for (int i = 0; i < count; ++i) {
        if (tl::SceneObject* b = Panel2Btns[static_cast<size_t>(i)].get()) b->setActive(i >= from && i < to);
    }
}

void DressupBase::Panel2BtnPrevNext(int n) {
    const int target = pageAfter("Panel2BtnPrevNext", n, Panel2Count, Panel2MaxCount);
    if (target < 0) return;
    Panel2Count = target;
    showCategoryPage();
    if (n == 1 && Panel2Count + 1 == Panel2MaxCount)
        showPager(Panel2PrevNextBtns, "Panel2PrevNextBtns", true, false);
    if (n == 0 && Panel2Count == 0) showPager(Panel2PrevNextBtns, "Panel2PrevNextBtns", false, true);
}

void DressupBase::Panel2ButtonClick(tl::SceneObject* obj) {
    if (!obj) {
        tl::dataLog(*this, "Panel2ButtonClick was bound without its button");
        return;
    }
    const std::string& name = obj->name();
    // The number is read from behind the first dash, so "PartBtn-3" gives 3. The range check that
    // follows keeps out negative numbers and categories that neither list reaches.
    const size_t dash = name.find('-');
    int part = 0;
    if (dash == std::string::npos || !parseDecimalInt(std::string_view(name).substr(dash + 1), part) ||
        part < 0 || part >= categoryCount()) {
        tl::dataLog(*this, "category button " + quoted(name) +
                               " is not \"PartBtn-<category>\" of one of the " +
                               std::to_string(categoryCount()) + " categories");
        return;
    }
    // Has to be set before resetPanel3 and fillPanel3, which take the layout and the item block
    // from it. A refused button has already returned, so the earlier choice and its page stay as
    // they were.
    CurPartID = part;
    categoryChosen(CurPartID);
    show(Panel3, true, "Panel3");
    // When the layout is unusable the panel stays open but empty, because resetPanel3 has already
    // hidden the item buttons.
    if (resetPanel3()) fillPanel3();
}

// ---------------------------------------------------------------- panel 3: items

bool DressupBase::resetPanel3() {
    for (const auto& b : Panel3Btns) {
        if (b) {
            // The idle name holds no number, so BeginDragButton refuses a button that has not been
            // given an item since this reset.
            b->setName(kIdleItemName);
            b->setActive(false);
        }
    }
    Panel3SlideIndex.clear();
    Panel3Count = 0;
    Panel3MaxCount = 0;
    // Both pager buttons go off before the layout is read, so the early returns below leave none
    // on view from the category before.
    showPager(Panel3PrevNextBtns, "Panel3PrevNextBtns", false, false);

    std::optional<std::vector<int>> digits;
    if (Panel3MultipleCount) {
        if (!tl::hasEntry(Panel3BreakupMultiple, CurPartID, *this, "Panel3BreakupMultiple")) return false;
        digits = layoutDigits(Panel3BreakupMultiple[static_cast<size_t>(CurPartID)],
                              "Panel3BreakupMultiple[" + std::to_string(CurPartID) + "]");
    } else {
        digits = layoutDigits(Panel3BreakupSingle, "Panel3BreakupSingle");
    }
    // Panel3MaxCount is still 0 on this way out, so pageAfter refuses paging until a category with
    // a usable layout is chosen.
    if (!digits) return false;
    Panel3SlideIndex = *digits;
    Panel3MaxCount = static_cast<int>(Panel3SlideIndex.size());
    const int largest = *std::max_element(Panel3SlideIndex.begin(), Panel3SlideIndex.end());
    // Only reported: fillPanel3 cuts the page to the pool. With 4 buttons and a page of 6, the
    // last 2 items of that page get no button.
    if (largest > static_cast<int>(Panel3Btns.size())) {
        tl::dataLog(*this, "a page of category " + std::to_string(CurPartID) + " holds " +
                               std::to_string(largest) + " items, Panel3Btns has " +
                               std::to_string(Panel3Btns.size()) + " buttons");
    }
    showPager(Panel3PrevNextBtns, "Panel3PrevNextBtns", false, Panel3MaxCount > 1);
    return true;
}

void DressupBase::fillPanel3() {
    // Hiding the whole pool first means that a shorter page, or one of the early returns below,
    // leaves no item of the previous page on view.
    for (const auto& b : Panel3Btns) {
        if (b) b->setActive(false);
    }
    if (Panel3Count < 0 || Panel3Count >= Panel3MaxCount) return;
    if (Panel3CountSingle <= 0) {
        tl::dataLog(*this,
                    "Panel3CountSingle is " + std::to_string(Panel3CountSingle) + ": no items per category");
        return;
    }
    // Category p owns the items from p × Panel3CountSingle; each page starts where the pages
    // before it end.
    const int blockStart = Panel3CountSingle * CurPartID;
    // With 8 items per category, category 2 owns items 16 to 23, and blockEnd is 24. Under the
    // layout "44" its page 1 starts at 16 + 4 = 20.
    const int blockEnd = blockStart + Panel3CountSingle;
    int first = blockStart;
    for (int k = 0; k < Panel3Count; ++k) first += Panel3SlideIndex[static_cast<size_t>(k)];
    const int onPage = Panel3SlideIndex[static_cast<size_t>(Panel3Count)];
    const int buttons = std::min(onPage, static_cast<int>(Panel3Btns.size()));
    for (int i = 0; i < buttons; ++i) {
        const int item = first + i;
        // Keeps a layout that is too long from offering the next category's items: "45" over 8
        // items puts items 4 to 8 on page 1 of category 0, and item 8 stops the loop. Item numbers
        // only rise, so nothing after it could fit either.
        if (item >= blockEnd) {
            tl::dataLog(*this, "page " + std::to_string(Panel3Count) + " of category " +
                                   std::to_string(CurPartID) + " reaches item " + std::to_string(item) +
                                   ", past the category's " + std::to_string(Panel3CountSingle) +
                                   " items (Panel3CountSingle)");
            return;
        }
        tl::SceneObject* button = tl::entry(Panel3Btns, i, *this, "Panel3Btns");
        // The item number comes from i, so a missing button loses its own item and the buttons
        // after it keep theirs.
        if (!button) continue;
        if (!tl::hasEntry(ModelPartsSpr, item, *this, "ModelPartsSpr")) return;
        const tl::Sprite& spr = ModelPartsSpr[static_cast<size_t>(item)];
        if (spr.empty()) {
            tl::dataLog(*this,
                        "ModelPartsSpr[" + std::to_string(item) + "] is not set; its button stays hidden");
            continue;
        }
        EM::SetSprite(button, spr, kNativeRatio, true);
        // The name is the index in the whole sprite list, not the place on the page: the second
        // button on the first page of category 2 is "17" when each category has 8 items. The drop
        // can then find the sprite without knowing the page.
        button->setName(std::to_string(item));
    }
}

void DressupBase::Panel3BtnPrevNext(int n) {
    const int target = pageAfter("Panel3BtnPrevNext", n, Panel3Count, Panel3MaxCount);
    if (target < 0) return;
    Panel3Count = target;
    if (n == 0 && Panel3Count == 0) showPager(Panel3PrevNextBtns, "Panel3PrevNextBtns", false, true);
    if (n == 1 && Panel3Count == Panel3MaxCount - 1)
        showPager(Panel3PrevNextBtns, "Panel3PrevNextBtns", true, false);
    fillPanel3();
}

// ---------------------------------------------------------------- dragging

void DressupBase::BeginDragButton(tl::SceneObject* obj) {
    // Cleared before the checks, so a refused drag leaves OnDrag and EndDragButton nothing to act
    // on instead of the button of an earlier drag.
    CurObj = nullptr;
    if (!obj) {
        tl::dataLog(*this, "BeginDragButton was bound without its button");
        return;
    }
    int item = 0;
    if (!parseDecimalInt(obj->name(), item)) {
        tl::dataLog(*this, "item button " + quoted(obj->name()) +
                               " is not named by an item number; the drag is refused");
        return;
    }
    CurObj = obj;
    // The number is not compared with the sprite list here; EndDragButton does that before it uses
    // the index.
    CurDragIndex = item;
    Pos = obj->transform().position();
    // returning_ keeps naming the button after it has arrived, so the tween test is needed to tell
    // a return under way from a finished one.
    if (returning_.get() == obj && tl::isTweening(*obj)) {
        // Caught again on its way back: its slot is still the place to return to.
        tl::stopTweens(*obj);
        // Otherwise the slot would move to wherever the button was caught: on its way to x = 0 and
        // caught at x = 3, it would later return to 3.
        Pos = returnTo_;
    }
}

void DressupBase::OnDrag() {
    if (CurObj) EM::getMousePosition(CurObj);
}

void DressupBase::EndDragButton() {
    tl::SceneObject* dragged = CurObj.get();
    if (!dragged) return;  // no drag in progress, or a refused one
    // Emptied before the hooks run, so another drag end without a new begin does nothing.
    CurObj = nullptr;
    dropping();
    show(InvisObj1, false, "InvisObj1");
    show(InvisObj2, false, "InvisObj2");

    tl::SceneObject* part = tl::entry(ModelParts, CurPartID, *this, "ModelParts");
    // The limit itself is outside: with HitValue 2, a distance of 1.9 dresses the part and 2.0
    // does not.
    if (part && EM::getDistance(dragged, part) < static_cast<float>(HitValue)) {
        // Checked ahead of the hooks, so a number without a sprite entry triggers neither
        // beforeDress nor afterDress, and nothing is stored.
        if (tl::hasEntry(ModelPartsSpr, CurDragIndex, *this, "ModelPartsSpr")) {
            beforeDress();
            EM::SetSprite(part, ModelPartsSpr[static_cast<size_t>(CurDragIndex)], kNativeRatio, true);
            afterDress();
            // There is one key per part, so a new item replaces the one stored before. restoreLook
            // later accepts the number only if it lies in that part's own block.
            if (SaveSpriteMode) tl::Prefs::of(engine()).setInt(partKey(CurPartID), CurDragIndex);
        }
    }
    // Good and bad drops both come through here. The slot is noted along with the button because
    // BeginDragButton needs it if the button is caught again before the move ends.
    returning_ = dragged;
    returnTo_ = Pos;
    EM::moveTo(dragged, dragged, Pos, kReturnSeconds);
}

// ---------------------------------------------------------------- the saved look

void DressupBase::restoreLook() {
    const tl::Prefs& prefs = tl::Prefs::of(engine());
    for (int p = 0; p < static_cast<int>(ModelParts.size()); ++p) {
        const std::string key = partKey(p);
        if (!prefs.hasKey(key)) continue;
        if (!holdsInt(prefs, key)) {
            tl::dataLog(*this, "stored " + quoted(key) + " is not an item number; part " + std::to_string(p) +
                                   " keeps its default look");
            continue;
        }
        const int item = prefs.getInt(key, kNoItem);
        // A stored -1 counts as never dressed and is passed over silently, unlike other numbers
        // outside the part's block, which are logged.
        if (item == kNoItem) continue;
        const int blockStart = Panel3CountSingle * p;
        const std::string stored = "stored " + quoted(key) + " = " + std::to_string(item);
        const std::string keeps = "; part " + std::to_string(p) + " keeps its default look";
        // With 8 items per category, part 1 accepts 8 to 15, so a stored 3, which is an item of
        // part 0, is refused. A count of 0 or less leaves no block at all, and every stored item
        // is refused.
        if (Panel3CountSingle <= 0 || item < blockStart || item >= blockStart + Panel3CountSingle) {
            tl::dataLog(*this, stored + " is not an item of part " + std::to_string(p) + " (items " +
                                   std::to_string(blockStart) + " to " +
                                   std::to_string(blockStart + Panel3CountSingle - 1) + ")" + keeps);
            continue;
        }
        // The block test has ruled out negative numbers, since blockStart is at least 0 here, so
        // the cast keeps the value. This test is still needed because the sprite list may end
        // before the part's block does.
        if (static_cast<size_t>(item) >= ModelPartsSpr.size()) {
            tl::dataLog(*this, stored + " is past ModelPartsSpr (" + std::to_string(ModelPartsSpr.size()) +
                                   " entries)" + keeps);
            continue;
        }
        if (ModelPartsSpr[static_cast<size_t>(item)].empty()) {
            tl::dataLog(*this, stored + ": ModelPartsSpr[" + std::to_string(item) + "] is not set" + keeps);
            continue;
        }
        // The picture is set directly, without beforeDress or afterDress, so restoring a look sets
        // off none of a subclass's drop effects.
        tl::SceneObject* model = tl::entry(ModelParts, p, *this, "ModelParts");
        if (model) EM::SetSprite(model, ModelPartsSpr[static_cast<size_t>(item)], kNativeRatio, true);
    }
}
