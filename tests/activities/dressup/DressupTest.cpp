// The dress-up in both forms: the paged category and item panels, drops on the model, the saved
// look and its restoring, the salon's sound, done button and shop counter, ResetAll, and short or
// wrong scene data and stored values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "activities/dressup/Dressup.h"
#include "app/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Render.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "shell/GameState.h"
#include "support/UiFixture.h"

namespace {

using uitest::makeSprite;

// Item n belongs to category n / 8, so category 2 owns items 16 to 23. The item numbers expected
// in the tests are worked out from eight parts with eight items each, 64 in all.
constexpr int kParts = 8;
// A page can show at most this many items. The layouts "35" and "55" fill the pool exactly, and
// the layout "9" is there to overrun it.
constexpr int kPool = 5;

/// A dress-up built in code (world units = canvas pixels / 100): the model's part p at
/// (-6 + 1.5 p, 3); item button i of the pool at (2 + 1.2 i, -3); the category button template
/// under Panel2/Buttons; sprites "cat<p>" for the categories and "item<n>" for the items
/// 0 .. 8 × kParts - 1. Each room has its own engine and preference store; logs are captured.
template <class Form>
struct Room {
    // Declared first, so it is destroyed last. The raw pointers below are to objects created in
    // this engine and are good only while the room lives.
    tl::Engine engine;
    // Members are built before the constructor body runs, so capturing is already on when the
    // scene is put together.
    tl::LogCapture logs;
    tl::SceneObject *canvas, *panel2, *tmpl, *panel3, *invis1, *invis2, *game;
    // In both pager lists entry 0 is the previous button and entry 1 the next one; pager() and the
    // managers' fields rely on that order.
    std::vector<tl::SceneObject*> parts, items, pager2, pager3;
    // Null until make() has run. The helpers that click, drag or list categories use it without a
    // check.
    Form* m = nullptr;

    // Builds the scene but adds no manager, so a test can fill or open the preference store before
    // make() lets the start read it.
    Room() {
        tl::installUi(engine);
        tl::SceneObject& cam = engine.createObject("Main Camera");
        cam.transform().setPosition({0.0f, 0.0f, -10.0f});
        cam.addComponent<tl::Camera>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<tl::Canvas>();
        uitest::UiFixture::rect(*canvas, {0, 0}, {1920, 1080});
        panel2 = &box("Panel2", {0, -400});
        tl::SceneObject& holder = box("Buttons", {0, 0}, panel2);
        tmpl = &box("PartBtn", {0, 0}, &holder);
        // The template starts hidden, and a test checks that it is still hidden after the category
        // buttons have been copied from it.
        tmpl->setActive(false);
        panel3 = &box("Panel3", {0, 0});
        for (int i = 0; i < kPool; ++i) {
            // Every pool button starts with the same name, which is no item number. Showing a page
            // renames the buttons it uses, so one still called "Buttons" has not been filled.
            items.push_back(&box("Buttons", {200.0f + 120.0f * i, -300.0f}, panel3));
            items.back()->setActive(false);
        }
        for (int p = 0; p < kParts; ++p) {
            parts.push_back(&box("Part" + std::to_string(p), {0, 0}));
            // Neighbours are 1.5 units apart, closer than the 2.0 at which a drop counts, so a
            // point can be in reach of two parts. Parts 2 and 4, at x = -3 and x = 0, are out of
            // each other's reach.
            parts.back()->transform().setPosition({-6.0f + 1.5f * p, 3.0f, 0.0f});
            // unused
            parts.back()->setActive(false);
        }
        for (int i = 0; i < 2; ++i) {
            pager2.push_back(&box(i ? "Next2" : "Prev2", {0, 0}));
            pager3.push_back(&box(i ? "Next3" : "Prev3", {0, 0}));
        }
        invis1 = &box("Hint", {0, 0});
        invis2 = &box("Tip", {0, 0});
        game = &engine.createObject("Game");
    }

    // Without a parent the object goes under the canvas. The size of 10 by 10 differs from the
    // sprite sizes used in make(), so a check for a sprite's native size can't pass by accident.
    tl::SceneObject& box(const std::string& name, glm::vec2 pos, tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = engine.createObject(name, &(parent ? parent : canvas)->transform());
        uitest::UiFixture::rect(o, pos, {10, 10});
        o.addComponent<tl::Image>();
        return o;
    }

    /// Adds the manager with complete scene data, changed by `edit`, and runs its start.
    Form& make(const std::function<void(Form&)>& edit = {}) {
        // The function passed here fills the fields while the component is being added, so the
        // scene data is complete before the frame below runs the start.
        m = &game->addComponent<Form>([&](Form& f) {
            f.Panel2 = panel2;
            f.Panel3 = panel3;
            f.Panel2Btn = tmpl;
            f.InvisObj1 = invis1;
            f.InvisObj2 = invis2;
            for (auto* p : parts) f.ModelParts.emplace_back(p);
            for (auto* b : items) f.Panel3Btns.emplace_back(b);
            for (auto* b : pager2) f.Panel2PrevNextBtns.emplace_back(b);
            for (auto* b : pager3) f.Panel3PrevNextBtns.emplace_back(b);
            for (int p = 0; p < kParts; ++p)
                f.Panel2BtnSpr.push_back(makeSprite("cat" + std::to_string(p), 150, 130));
            for (int n = 0; n < 8 * kParts; ++n)
                f.ModelPartsSpr.push_back(makeSprite("item" + std::to_string(n), 120, 80));
            // Runs after the lists are filled, so a test can shorten them, blank a single entry or
            // clear a reference as well as set options.
            if (edit) edit(f);
        });
        // The start happens in this frame; without it a test would look at a manager that has not
        // built its panels or restored its look.
        frame();
        return *m;
    }

    void frame() { engine.frame(1.0f / 60.0f); }
    // Turns seconds into whole frames. Adding 0.5 rounds to the nearest, so 0.35 s gives 21 frames
    // even if the float product falls just under 21.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) frame();
    }
    tl::Prefs& prefs() { return tl::Prefs::of(engine); }

    /// Indices of the category buttons shown.
    std::vector<int> shownCategories() const {
        std::vector<int> out;
        for (size_t i = 0; i < m->categoryButtons().size(); ++i)
            if (m->categoryButtons()[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    /// Names of the item buttons shown, in pool order.
    std::vector<std::string> shownItems() const {
        std::vector<std::string> out;
        for (auto* b : items)
            if (b->activeSelf()) out.push_back(b->name());
        return out;
    }
    /// A pager's state: "prev next", each 1 shown or 0 hidden.
    static std::string pager(const std::vector<tl::SceneObject*>& p) {
        // A bool becomes an int in to_string, so a shown previous button with a hidden next one
        // reads "1 0".
        return std::to_string(p[0]->activeSelf()) + " " + std::to_string(p[1]->activeSelf());
    }
    static std::string sprite(const tl::SceneObject* o) {
        // The object must have an Image, as those made by box() do. An empty sprite gives an empty
        // string, so its id is not asked for.
        const tl::Sprite& s = o->getComponent<tl::Image>()->sprite;
        return s.empty() ? "" : s.id();
    }
    /// Clicks category p's button.
    void choose(int p) { m->Panel2ButtonClick(m->categoryButtons().at(static_cast<size_t>(p)).get()); }
    /// The shown item button named `name`, or null.
    tl::SceneObject* item(const std::string& name) const {
        // The active check comes first, so a hidden button is not found whatever name it carries.
        for (auto* b : items)
            if (b->activeSelf() && b->name() == name) return b;
        return nullptr;
    }
    /// Drags the shown item `name` and lets it go at world (x, y) (the pointer is not involved).
    void drop(const std::string& name, float x, float y) {
        tl::SceneObject* b = item(name);
        // unused
        ASSERT_NE(b, nullptr) << "item " << name << " is not shown";
        // The order matters: the drag has to begin before the item is moved, and the end judges
        // the place where the item then lies. The item is put at z = 90 while the parts are at z =
        // 0, so the hits expected below mean that depth does not count in the distance.
        m->BeginDragButton(b);
        b->transform().setPosition({x, y, 90.0f});
        m->EndDragButton();
    }
    bool logged(const std::string& text) const { return logs.contains(text); }
};

/// Within a millionth of a unit or pixel on every axis (world positions go through the parents).
template <class V>
::testing::AssertionResult same(const V& a, const V& b) {
    // The limit is 0.0001, applied to each axis on its own. The loop works for two and three axes,
    // and the first axis beyond the limit is named in the failure.
    for (int i = 0; i < V::length(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-4f)
            return ::testing::AssertionFailure() << "axis " << i << ": " << a[i] << " vs " << b[i];
    return ::testing::AssertionSuccess();
}

using General = Room<DressupManager>;
using Salon = Room<SalonDressupManager>;
using Ints = std::vector<int>;
using Names = std::vector<std::string>;

// ---------------------------------------------------------------- panel 2

TEST(DressupCategories, CopiesOfTheTemplateNamedByNumberArePagedByTheLayout) {
    struct Case {
        // One digit for each page: "323" means pages of three, two and three categories.
        const char* layout;
        std::vector<Ints> pages;    // shown categories, page by page going forward
        std::vector<Names> pagers;  // pager state on each page going forward, then coming back
    };
    const Case cases[] = {
        {"44", {{0, 1, 2, 3}, {4, 5, 6, 7}}, {{"0 1", "1 0"}, {"0 1"}}},
        {"35", {{0, 1, 2}, {3, 4, 5, 6, 7}}, {{"0 1", "1 0"}, {"0 1"}}},
        // A middle page keeps the pager buttons of the page it was reached from.
        {"323", {{0, 1, 2}, {3, 4}, {5, 6, 7}}, {{"0 1", "0 1", "1 0"}, {"1 0", "0 1"}}},
        // One page: no next button to a page that does not exist.
        {"8", {{0, 1, 2, 3, 4, 5, 6, 7}}, {{"0 0"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        General r;
        r.make([&](DressupManager& f) { f.Panel2Breakup = c.layout; });
        ASSERT_EQ(r.m->categoryButtons().size(), 8u);
        for (int p = 0; p < 8; ++p) {
            tl::SceneObject* b = r.m->categoryButtons()[static_cast<size_t>(p)].get();
            // The number after the dash is what Panel2ButtonClick reads to find the category, so
            // these names are part of how the buttons work.
            EXPECT_EQ(b->name(), "PartBtn-" + std::to_string(p));
            EXPECT_EQ(b->transform().parent(), r.tmpl->transform().parent());
            EXPECT_EQ(Salon::sprite(b), "cat" + std::to_string(p));
            EXPECT_TRUE(same(b->getComponent<tl::RectTransform>()->size, glm::vec2(150, 130)))
                << "native size";
        }
        EXPECT_FALSE(r.tmpl->activeSelf()) << "the template is left as it is";
        EXPECT_TRUE(r.panel2->activeSelf());
        EXPECT_EQ(r.m->panel2Pages(), static_cast<int>(c.pages.size()));
        // Page 0 is the one the start opened, so the step forward is made only from the second
        // round on.
        for (size_t k = 0; k < c.pages.size(); ++k) {
            if (k > 0) r.m->Panel2BtnPrevNext(1);
            EXPECT_EQ(r.shownCategories(), c.pages[k]) << "page " << k;
            EXPECT_EQ(General::pager(r.pager2), c.pagers[0][k]) << "page " << k;
        }
        // Written as k + 1 < size to stay clear of unsigned subtraction. With a single page the
        // loop does not run, which is why that case can leave its second pager list empty.
        for (size_t k = 0; k + 1 < c.pages.size(); ++k) {
            r.m->Panel2BtnPrevNext(0);
            // With three pages the first step back lands on 3 - 2 - 0 = 1 and the second on 3 - 2
            // - 1 = 0.
            const size_t page = c.pages.size() - 2 - k;
            EXPECT_EQ(r.shownCategories(), c.pages[page]) << "back to page " << page;
            EXPECT_EQ(General::pager(r.pager2), c.pagers[1][k]) << "back to page " << page;
        }
    }
}

// A refused step has to leave both the page number and the shown buttons as they were. The
// argument is 0 for back and 1 for forward; anything else is refused with its own line.
TEST(DressupCategories, PagingNeverGoesPastTheFirstOrTheLastPage) {
    General r;
    r.make([](DressupManager& f) { f.Panel2Breakup = "4"; });
    r.m->Panel2BtnPrevNext(1);  // a one-page layout: a stray next
    EXPECT_EQ(r.m->panel2Page(), 0);
    EXPECT_EQ(r.shownCategories(), (Ints{0, 1, 2, 3}));
    EXPECT_TRUE(r.logged("DressupManager Game: Panel2BtnPrevNext(1): no page 1 (1 pages)"));
    r.m->Panel2BtnPrevNext(0);
    EXPECT_TRUE(r.logged("Panel2BtnPrevNext(0): no page -1 (1 pages)"));
    r.m->Panel2BtnPrevNext(7);
    EXPECT_TRUE(r.logged("Panel2BtnPrevNext(7): 0 pages back, 1 forward"));
    EXPECT_EQ(r.shownCategories(), (Ints{0, 1, 2, 3}));
    // The layout pages only four of the eight categories: said once, the rest are never shown.
    EXPECT_TRUE(r.logged("Panel2Breakup \"4\" pages 4 category buttons, Panel2BtnSpr has 8"));
}

TEST(DressupCategories, ALayoutThatIsNotDigitsShowsNoCategoryAndSaysWhy) {
    // The first layout begins with a good digit, yet it is refused as a whole: its 4 does not
    // become a page.
    for (const char* layout : {"4x", ""}) {
        SCOPED_TRACE(layout);
        General r;
        r.make([&](DressupManager& f) { f.Panel2Breakup = layout; });
        EXPECT_EQ(r.m->panel2Pages(), 0);
        EXPECT_EQ(r.shownCategories(), Ints{});
        EXPECT_EQ(General::pager(r.pager2), "0 0");
        // The first character of an empty string is the terminating zero, so this picks the
        // message for the empty layout.
        EXPECT_TRUE(r.logged(*layout ? "Panel2Breakup \"4x\" holds a character that is not a decimal digit"
                                     : "Panel2Breakup is empty: no pages"));
        r.m->Panel2BtnPrevNext(1);  // nothing to page
        EXPECT_EQ(r.shownCategories(), Ints{});
    }
}

TEST(DressupCategories, StartRunsOnceAndAFakeDressupBuildsNoPanels) {
    General r;
    // With DefaultStart off, the frame in make() leaves both panels hidden and creates no category
    // buttons until StartDressup is called by hand.
    r.make([](DressupManager& f) { f.DefaultStart = false; });
    EXPECT_FALSE(r.panel2->activeSelf());
    EXPECT_FALSE(r.panel3->activeSelf());
    EXPECT_TRUE(r.m->categoryButtons().empty());
    r.m->StartDressup();
    r.m->StartDressup();
    EXPECT_EQ(r.m->categoryButtons().size(), 8u) << "a second start makes no second set of buttons";
    // Checked before the second room is made, because the instance is one static shared by all
    // rooms of this form.
    EXPECT_EQ(DressupManager::instance.get(), r.m);

    General fake;
    fake.make([](DressupManager& f) { f.isFakeDressup = true; });
    EXPECT_FALSE(fake.panel2->activeSelf());
    EXPECT_TRUE(fake.m->categoryButtons().empty());
}

// ---------------------------------------------------------------- panel 3

TEST(DressupItems, ACategoryOpensItsItemsPageByPageFromWhereTheLayoutPutsThem) {
    struct Case {
        const char* layout;
        int part;
        std::vector<Names> pages;
        std::vector<std::string> pagers;
    };
    // The first item of a page is 8 times the category plus the digits of the pages before it. For
    // "35" and category 1 the pages start at 8 and at 8 + 3 = 11. Items beyond the sum of the
    // digits are not shown: "32" reaches items 0 to 4 only.
    const Case cases[] = {
        // The default: category 2 shows 16 to 19, then 20 to 23.
        {"44", 2, {{"16", "17", "18", "19"}, {"20", "21", "22", "23"}}, {"0 1", "1 0"}},
        // Each page starts where the ones before it end, whatever half the block would be.
        {"35", 1, {{"8", "9", "10"}, {"11", "12", "13", "14", "15"}}, {"0 1", "1 0"}},
        {"32", 0, {{"0", "1", "2"}, {"3", "4"}}, {"0 1", "1 0"}},
        {"3", 7, {{"56", "57", "58"}}, {"0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        General r;
        r.make([&](DressupManager& f) { f.Panel3BreakupSingle = c.layout; });
        r.choose(c.part);
        EXPECT_TRUE(r.panel3->activeSelf());
        EXPECT_EQ(r.m->chosenPart(), c.part);
        EXPECT_TRUE(r.logged(std::to_string(c.part))) << "the general form logs the category";
        for (size_t k = 0; k < c.pages.size(); ++k) {
            if (k > 0) r.m->Panel3BtnPrevNext(1);
            EXPECT_EQ(r.shownItems(), c.pages[k]) << "page " << k;
            EXPECT_EQ(General::pager(r.pager3), c.pagers[k]) << "page " << k;
        }
        // Looked up while the last page is still open, since item() finds shown buttons only and
        // would return null after paging back.
        tl::SceneObject* first = r.item(c.pages.back().front());
        EXPECT_EQ(General::sprite(first), "item" + c.pages.back().front());
        EXPECT_TRUE(same(first->getComponent<tl::RectTransform>()->size, glm::vec2(120, 80)));
        if (c.pages.size() > 1) {
            r.m->Panel3BtnPrevNext(0);
            EXPECT_EQ(r.shownItems(), c.pages[0]);
            EXPECT_EQ(General::pager(r.pager3), "0 1");
        }
        r.m->Panel3BtnPrevNext(0);  // already on the first page
        EXPECT_EQ(r.shownItems(), c.pages[0]);
    }
}

TEST(DressupItems, PerCategoryLayoutsAndTheirShortOrWrongEntries) {
    General r;
    r.make([](DressupManager& f) {
        f.Panel3MultipleCount = true;
        // The index is the category: 1 uses "2", 2 uses "9", 3 uses "5x", and category 4 lies past
        // the end. Entry 0 is valid but not opened here.
        f.Panel3BreakupMultiple = {"44", "2", "9", "5x"};
    });
    r.choose(1);
    EXPECT_EQ(r.shownItems(), (Names{"8", "9"}));
    EXPECT_EQ(General::pager(r.pager3), "0 0");
    // Nine on a page: five buttons in the pool, one line; the rest of the page is not shown.
    r.choose(2);
    EXPECT_EQ(r.shownItems(), (Names{"16", "17", "18", "19", "20"}));
    EXPECT_TRUE(r.logged("a page of category 2 holds 9 items, Panel3Btns has 5 buttons"));
    // A wrong layout and a missing one: one line each, no items.
    r.choose(3);
    EXPECT_EQ(r.shownItems(), Names{});
    EXPECT_TRUE(r.logged("Panel3BreakupMultiple[3] \"5x\" holds a character that is not a decimal digit"));
    r.choose(4);
    EXPECT_EQ(r.shownItems(), Names{});
    EXPECT_TRUE(r.logged("DressupManager Game: Panel3BreakupMultiple has no entry 4 (4 entries)"));
    r.m->Panel3BtnPrevNext(1);
    EXPECT_TRUE(r.logged("Panel3BtnPrevNext(1): no page 1 (0 pages)"));
}

TEST(DressupItems, PagesStopAtTheCategorysBlockAndAtTheSpriteList) {
    General r;
    r.make([](DressupManager& f) {
        // Two pages of five ask for ten items where a category owns eight. In category 0 the
        // second page would run from 5 to 9 and has to stop after 7, or it would offer items of
        // category 1.
        f.Panel3BreakupSingle = "55";
        // This leaves 59 entries, so the last category has items 56 to 58 and its page of five
        // stops at the missing entry 59.
        f.ModelPartsSpr.resize(8 * 7 + 3);  // the last category has three items
        // A gap hides one button but does not shift the rest: the page still covers 8 to 12 and
        // shows 8, 10, 11 and 12 under their own numbers.
        f.ModelPartsSpr[9] = tl::Sprite();  // and category 1 has a gap
    });
    r.choose(0);
    r.m->Panel3BtnPrevNext(1);
    EXPECT_EQ(r.shownItems(), (Names{"5", "6", "7"}));
    EXPECT_TRUE(
        r.logged("page 1 of category 0 reaches item 8, past the category's 8 items (Panel3CountSingle)"));
    r.choose(1);
    EXPECT_EQ(r.shownItems(), (Names{"8", "10", "11", "12"}));
    EXPECT_TRUE(r.logged("ModelPartsSpr[9] is not set; its button stays hidden"));
    r.choose(7);
    EXPECT_EQ(r.shownItems(), (Names{"56", "57", "58"}));
    EXPECT_TRUE(r.logged("ModelPartsSpr has no entry 59 (59 entries)"));
}

TEST(DressupItems, NamesThatAreNotCategoryButtonsOrItemNumbersAreRefused) {
    General r;
    r.make();
    // In turn: no number at all, a number that is not digits, one past the last category 7, and a
    // negative one.
    for (const char* name : {"PartBtn", "PartBtn-x", "PartBtn-8", "PartBtn--1"}) {
        tl::SceneObject& b = r.box(name, {0, 0});
        r.m->Panel2ButtonClick(&b);
        EXPECT_TRUE(r.logged(std::string("category button \"") + name + "\" is not \"PartBtn-<category>\""))
            << name;
    }
    EXPECT_FALSE(r.panel3->activeSelf());
    r.m->Panel2ButtonClick(nullptr);
    EXPECT_TRUE(r.logged("Panel2ButtonClick was bound without its button"));

    // The default layout shows four items of a pool of five, so the last button stays unfilled and
    // keeps its starting name.
    r.choose(0);
    r.items[4]->setActive(true);  // a hidden button named "Buttons", shown by something else
    r.m->BeginDragButton(r.items[4]);
    EXPECT_TRUE(r.logged("item button \"Buttons\" is not named by an item number; the drag is refused"));
    // A refused drag must leave nothing held. The following drag and end calls are made anyway,
    // and the button may not move.
    const glm::vec3 at = r.items[4]->transform().position();
    r.m->OnDrag();
    r.m->EndDragButton();
    EXPECT_EQ(r.items[4]->transform().position(), at);
    EXPECT_FALSE(r.logged("CurPartID")) << "a refused drag has no drop";
}

// ---------------------------------------------------------------- drops

TEST(DressupDrops, CloserThanHitValueDressesThePartAndTheItemAlwaysGoesBackIn03s) {
    General r;
    r.make([](DressupManager& f) { f.SaveSpriteMode = true; });
    // The target is now part 2 at (-3, 3), and the pool shows items 16 to 19.
    r.choose(2);
    const glm::vec3 part = r.parts[2]->transform().position();
    const glm::vec3 slot = r.item("17")->transform().position();
    r.drop("17", part.x + 2.0f, part.y);  // 2.0 away: a miss
    EXPECT_FALSE(r.parts[2]->activeSelf());
    // The key is the level name, the part number and "DRESSUP". A miss must not create it.
    EXPECT_FALSE(r.prefs().hasKey("Dress2DRESSUP"));
    EXPECT_FALSE(r.invis1->activeSelf()) << "both objects are hidden at every drop";
    EXPECT_FALSE(r.invis2->activeSelf());
    EXPECT_TRUE(r.logged("CurPartID--------------------------:2"));
    // Nine frames, half of the 0.3 s return, so the tween must still be running. The twelve frames
    // after that bring the total to 0.35 s, past its end.
    r.seconds(0.15f);
    EXPECT_TRUE(tl::isTweening(*r.item("17")));
    r.seconds(0.2f);
    EXPECT_TRUE(same(r.item("17")->transform().position(), slot));

    // The drop lands at x = -1.01, only 0.49 from part 3 at x = -1.5. Part 2 is dressed all the
    // same, because the target is the chosen category's part and not the nearest one.
    r.drop("17", part.x + 1.99f, part.y);
    EXPECT_TRUE(r.parts[2]->activeSelf());
    EXPECT_EQ(General::sprite(r.parts[2]), "item17");
    EXPECT_TRUE(same(r.parts[2]->getComponent<tl::RectTransform>()->size, glm::vec2(120, 80)));
    // The full item number is stored, not its place within the category. The default of -1 cannot
    // be mistaken for an item.
    EXPECT_EQ(r.prefs().getInt("Dress2DRESSUP", -1), 17);
    r.seconds(0.35f);
    EXPECT_TRUE(same(r.item("17")->transform().position(), slot)) << "back on a hit as well";

    // The last good drop wins; another category's part is not that category's target.
    r.drop("19", part.x, part.y - 1.0f);
    EXPECT_EQ(General::sprite(r.parts[2]), "item19");
    EXPECT_EQ(r.prefs().getInt("Dress2DRESSUP", -1), 19);
    r.seconds(0.35f);
    // Part 4 is 3 units away from part 2, so a drop right on it is a miss for an item of category
    // 2.
    const glm::vec3 other = r.parts[4]->transform().position();
    r.drop("18", other.x, other.y);
    EXPECT_EQ(General::sprite(r.parts[2]), "item19");
    EXPECT_FALSE(r.parts[4]->activeSelf());
}

TEST(DressupDrops, WithoutSaveSpriteModeNothingIsStoredOrRestored) {
    General r;
    // Item 9 is a valid item of part 1, so only the switched-off mode keeps it from being
    // restored.
    r.prefs().setInt("Dress1DRESSUP", 9);
    r.make();
    EXPECT_FALSE(r.parts[1]->activeSelf());
    r.choose(0);
    const glm::vec3 part = r.parts[0]->transform().position();
    r.drop("2", part.x, part.y);
    // The part is still dressed on screen; only the storing is left out.
    EXPECT_EQ(General::sprite(r.parts[0]), "item2");
    EXPECT_FALSE(r.prefs().hasKey("Dress0DRESSUP"));
}

TEST(DressupDrops, AnItemCaughtAgainOnItsWayBackStillReturnsToItsSlot) {
    General r;
    r.make();
    r.choose(0);
    tl::SceneObject* b = r.item("1");
    // Taken before the first drag, as this is the place the item has to reach in the end.
    const glm::vec3 slot = b->transform().position();
    r.drop("1", -8.0f, -4.0f);
    r.seconds(0.1f);  // a third of the way back
    // The second drag begins while the item is off its slot. If the return place were taken from
    // where the item is at this moment, it would come to rest partway. Both release points are
    // more than 2 units from part 0, so neither drop dresses it.
    r.m->BeginDragButton(b);
    b->transform().setPosition({-7.0f, 0.0f, 90.0f});
    r.m->EndDragButton();
    r.seconds(0.35f);
    EXPECT_TRUE(same(b->transform().position(), slot));
}

TEST(DressupDrops, ShortSceneDataAtADropIsOneLineAndTheItemStillGoesBack) {
    General r;
    r.make([](DressupManager& f) {
        // Leaves parts 0 to 2, while category 5 can still be opened because its button and items
        // do not depend on the model.
        f.ModelParts.resize(3);
        f.InvisObj2 = nullptr;
    });
    r.choose(5);  // a category the model has no part for
    const glm::vec3 slot = r.item("40")->transform().position();
    r.drop("40", 0.0f, 0.0f);
    EXPECT_TRUE(r.logged("DressupManager Game: ModelParts has no entry 5 (3 entries)"));
    EXPECT_TRUE(r.logged("DressupManager Game: InvisObj2 is not set"));
    // One missing object does not keep the other from being hidden.
    EXPECT_FALSE(r.invis1->activeSelf());
    r.seconds(0.35f);
    EXPECT_TRUE(same(r.item("40")->transform().position(), slot));
}

// ---------------------------------------------------------------- the saved look

TEST(DressupLook, TheSavedLookIsRestoredAtStartAndWrongStoredValuesKeepTheDefaultLook) {
    General r;
    // The values are written before make(), since the look is read during the start.
    tl::Prefs& p = r.prefs();
    p.setInt("Look0DRESSUP", 3);       // good
    p.setInt("Look1DRESSUP", 3);       // an item of part 0
    p.setInt("Look2DRESSUP", 64);      // past every block
    p.setString("Look3DRESSUP", "5");  // a text
    // 33 would be a valid item of part 4, which owns 32 to 39. It is refused because it is stored
    // as a float, just as the text "5" is refused for part 3.
    p.setFloat("Look4DRESSUP", 33.0f);
    p.setInt("Look5DRESSUP", -1);  // never dressed
    p.setInt("Look6DRESSUP", 50);  // good
    p.setInt("Look7DRESSUP", 57);  // its sprite is missing
    r.make([](DressupManager& f) {
        f.LevelName = "Look";
        f.SaveSpriteMode = true;
        // A fake dress-up still restores the look, which lets this test check the restoring
        // without any panels.
        f.isFakeDressup = true;
        f.ModelPartsSpr[57] = tl::Sprite();
    });
    EXPECT_EQ(General::sprite(r.parts[0]), "item3");
    EXPECT_TRUE(r.parts[0]->activeSelf());
    EXPECT_EQ(General::sprite(r.parts[6]), "item50");
    for (int part : {1, 2, 3, 4, 5, 7})
        EXPECT_FALSE(r.parts[static_cast<size_t>(part)]->activeSelf()) << part;
    const std::string who = "DressupManager Game: stored ";
    EXPECT_TRUE(
        r.logged(who + "\"Look1DRESSUP\" = 3 is not an item of part 1 (items 8 to 15); part 1 keeps"));
    EXPECT_TRUE(r.logged(who + "\"Look2DRESSUP\" = 64 is not an item of part 2 (items 16 to 23)"));
    EXPECT_TRUE(r.logged(who + "\"Look3DRESSUP\" is not an item number; part 3 keeps its default look"));
    EXPECT_TRUE(r.logged(who + "\"Look4DRESSUP\" is not an item number"));
    EXPECT_TRUE(r.logged(who + "\"Look7DRESSUP\" = 57: ModelPartsSpr[57] is not set; part 7 keeps"));
    // The five are parts 1, 2, 3, 4 and 7. Part 5 holds -1, which stands for no item and is passed
    // over silently.
    EXPECT_EQ(r.logs.count(who), 5) << "one line per wrong value, none for an absent or -1 one";
    EXPECT_EQ(p.getString("Look3DRESSUP"), "5") << "stored values are left as they are";
    EXPECT_FALSE(r.panel2->activeSelf()) << "a fake dress-up shows no panels";
}

TEST(DressupLook, ALookSurvivesARestartAndADamagedStoreGivesTheDefaultLook) {
    // mkdtemp replaces the X characters in place with a unique ending, so the string has to be
    // writable and holds the real directory name afterwards.
    std::string dir = ::testing::TempDir() + "tl-dressup-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    // Writes the store to disk while the room still exists, so the next room finds the values when
    // it opens the same directory.
    const auto save = [](tl::Prefs& p) { EXPECT_TRUE(p.flush()); };
    {
        General first;
        ASSERT_TRUE(first.prefs().open(dir));
        first.make([](DressupManager& f) { f.SaveSpriteMode = true; });
        first.choose(1);
        const glm::vec3 part = first.parts[1]->transform().position();
        first.drop("10", part.x, part.y);
        // As a number 17 would be a valid item of part 2, so what is refused in the next room is
        // the stored type.
        first.prefs().setString("Dress2DRESSUP", "17");  // a foreign value on disk
        save(first.prefs());
    }
    {
        General second;
        ASSERT_TRUE(second.prefs().open(dir));
        second.make([](DressupManager& f) { f.SaveSpriteMode = true; });
        EXPECT_EQ(General::sprite(second.parts[1]), "item10");
        EXPECT_FALSE(second.parts[2]->activeSelf());
        EXPECT_TRUE(second.logged("stored \"Dress2DRESSUP\" is not an item number"));
    }
    {
        // The stream is a temporary and closes at the end of this statement, so the cut-off file
        // is complete on disk before the third room opens it.
        std::ofstream(dir + "/prefs.txt", std::ios::trunc)
            << "teddylane-prefs 1 entries=1 crc32=00000000\ni \"Dress1";
        General third;
        third.prefs().open(dir);  // the store sets the damaged file aside and starts empty
        third.make([](DressupManager& f) { f.SaveSpriteMode = true; });
        EXPECT_TRUE(third.logged("prefs.txt is damaged"));
        for (auto* part : third.parts) EXPECT_FALSE(part->activeSelf()) << part->name();
        // The emptied store has no dress-up keys, and absent keys are not reported as wrong
        // values.
        EXPECT_FALSE(third.logged("DressupManager Game: stored"));
    }
    std::filesystem::remove_all(dir);
}

TEST(DressupLook, AStoredItemPastAShortSpriteListIsOneLine) {
    General r;
    // Item 12 does belong to part 1, which owns 8 to 15, so it passes the check of the category's
    // block and is caught by the length of the list, which ends at item 9.
    r.prefs().setInt("Dress1DRESSUP", 12);
    r.make([](DressupManager& f) {
        f.SaveSpriteMode = true;
        f.ModelPartsSpr.resize(10);
    });
    EXPECT_FALSE(r.parts[1]->activeSelf());
    EXPECT_TRUE(r.logged("stored \"Dress1DRESSUP\" = 12 is past ModelPartsSpr (10 entries); part 1 keeps"));
}

TEST(DressupLook, ResetAllRemovesOnlyTheDressupsOwnKeys) {
    const auto fill = [](tl::Prefs& p) {
        // Stores the first item of each part, such as 16 for part 2. All of them are valid, so a
        // reset that came after the restoring would show up as dressed parts.
        for (int part = 0; part < kParts; ++part) p.setInt(PrefKeys::DressPart("Dress", part), 8 * part);
        p.setInt("Other0DRESSUP", 1);  // another dress-up's look
        p.setFloat("BGMVolume", 0.25f);
        p.setInt("Vibrate", 0);
        p.setString("Menu", "1");
        p.setString("MenuRewards", "101");
        p.setInt("ShopCount", 4);
    };
    const auto kept = [](tl::Prefs& p) {
        EXPECT_EQ(p.getInt("Other0DRESSUP"), 1);
        EXPECT_FLOAT_EQ(p.getFloat("BGMVolume"), 0.25f);
        // The default differs from the stored 0, so a removed key would give 1 and fail.
        EXPECT_EQ(p.getInt("Vibrate", 1), 0);
        EXPECT_EQ(p.getString("Menu"), "1");
        EXPECT_EQ(p.getString("MenuRewards"), "101");
    };
    General g;
    fill(g.prefs());
    // With both options on, the keys have to be removed before the look is restored; only then do
    // all parts start hidden.
    g.make([](DressupManager& f) {
        f.ResetAll = true;
        f.SaveSpriteMode = true;
    });
    for (int part = 0; part < kParts; ++part) {
        EXPECT_FALSE(g.prefs().hasKey(PrefKeys::DressPart("Dress", part))) << part;
        EXPECT_FALSE(g.parts[static_cast<size_t>(part)]->activeSelf()) << "the default look at once";
    }
    kept(g.prefs());
    EXPECT_EQ(g.prefs().getInt("ShopCount"), 4) << "the general form has no shop counter";

    Salon s;
    fill(s.prefs());
    // Saving is left off here, and the reset still removes the stored look.
    s.make([](SalonDressupManager& f) { f.ResetAll = true; });
    EXPECT_FALSE(s.prefs().hasKey("Dress7DRESSUP"));
    EXPECT_FALSE(s.prefs().hasKey("ShopCount")) << "the salon's counter is its own";
    kept(s.prefs());
}

// ---------------------------------------------------------------- the salon form

TEST(SalonDressup, AGoodDropPlaysTheDropSoundAndShowsDoneAMissDoesNeither) {
    Salon r;
    tl::SceneObject& sound = r.engine.createObject("DropSound");
    // The clip gets real, silent samples so that there is something to play when isPlaying() is
    // checked right after the drop.
    tl::AudioSource& src = sound.addComponent<tl::AudioSource>([](tl::AudioSource& a) {
        auto data = std::make_shared<tl::ClipData>();
        data->id = "drop";
        data->samples.assign(4410, 0);
        a.clip = tl::AudioClip(data);
    });
    tl::SceneObject& done = r.box("Done", {0, 0});
    // Hidden beforehand, so that finding it active later can only come from the good drop.
    done.setActive(false);
    r.make([&](SalonDressupManager& f) {
        f.DropSnd = &src;
        f.DoneBtn = &done;
        f.SaveSpriteMode = true;
    });
    EXPECT_EQ(SalonDressupManager::instance.get(), r.m);
    r.choose(3);
    const glm::vec3 part = r.parts[3]->transform().position();
    // 2.5 units away is a miss. The hit below follows with no frames in between, so the item is
    // picked up again before it has moved back.
    r.drop("25", part.x + 2.5f, part.y);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FALSE(done.activeSelf());
    r.drop("25", part.x, part.y);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_TRUE(done.activeSelf());
    EXPECT_EQ(r.prefs().getInt("Dress3DRESSUP", -1), 25);
    // The salon writes no lines of its own, neither at a category click nor at a drop.
    EXPECT_EQ(r.logs.lines(), std::vector<std::string>{});
}

TEST(SalonDressup, IncreaseShopCountCountsFromZeroAndOverAForeignValue) {
    Salon r;
    r.make();
    r.m->IncreaseShopCount();
    r.m->IncreaseShopCount();
    EXPECT_EQ(r.prefs().getInt("ShopCount"), 2);
    // A text under the key counts as zero, so the next increase stores the number 1 over it.
    r.prefs().setString("ShopCount", "many");
    r.m->IncreaseShopCount();
    EXPECT_EQ(r.prefs().getInt("ShopCount"), 1);
}

TEST(SalonDressup, WithoutDoneButtonAGoodDropSaysSoOnce) {
    Salon r;
    // make() does not set the done button, so the plain room already is the case under test. The
    // part must be dressed even though there is no button to show.
    r.make();
    r.choose(0);
    const glm::vec3 part = r.parts[0]->transform().position();
    r.drop("0", part.x, part.y);
    EXPECT_EQ(Salon::sprite(r.parts[0]), "item0");
    EXPECT_TRUE(r.logged("SalonDressupManager Game: DoneBtn is not set"));
}

// ---------------------------------------------------------------- the shipped scenes

/// The item pictures and keys of the dress-up in a shipped scene.
struct ShippedLook {
    std::string levelName;
    int perCategory = 0;
    // Holds ids instead of sprites, because the engine that loaded the scene is gone by the time
    // two looks are compared.
    std::vector<std::string> sprites;
    size_t parts = 0;
};

template <class Form>
ShippedLook shippedLook(const std::string& sceneName) {
    tl::Engine engine;
    // The component types have to be registered before the scene is loaded, since the reader
    // creates the scene's components from them.
    app::registerAllTypes(tl::Registry::global());
    ShippedLook out;
    if (!tl::installSceneReader(engine, std::string(TL_SOURCE_DIR) + "/assets") ||
        !engine.scenes().loadNow(sceneName)) {
        // ASSERT macros need a function that returns nothing, so failures here are recorded with
        // ADD_FAILURE and a partly empty result is returned.
        ADD_FAILURE() << sceneName << " does not load";
        return out;
    }
    // The manager gets one frame to start running before its static instance is read.
    engine.frame(1.0f / 60.0f);
    Form* f = Form::instance.get();
    if (!f) {
        ADD_FAILURE() << sceneName << " has no running " << typeid(Form).name();
        return out;
    }
    out.levelName = f->LevelName;
    out.perCategory = f->Panel3CountSingle;
    out.parts = f->ModelParts.size();
    // An empty sprite still adds an entry, so the position in the list remains the item number.
    for (const tl::Sprite& s : f->ModelPartsSpr) out.sprites.push_back(s.empty() ? "" : s.id());
    return out;
}

TEST(ShippedDressup, TheHallsGirlShowsTheSalonsLookWithTheSameKeysAndPictures) {
    const ShippedLook salon = shippedLook<SalonDressupManager>("Salon");
    const ShippedLook hall = shippedLook<DressupManager>("Hall");
    // Both scenes share their stored values, so the key prefix, the block size and the order of
    // pictures must agree. If the lists differed, an item number saved in one scene would bring up
    // another picture in the other.
    EXPECT_EQ(hall.levelName, salon.levelName);
    EXPECT_EQ(hall.perCategory, salon.perCategory);
    EXPECT_EQ(hall.sprites, salon.sprites);
    EXPECT_EQ(hall.parts, salon.parts);
    // Every part needs a full block of pictures, because part p takes its items from p times the
    // block size onward.
    EXPECT_EQ(salon.sprites.size(), salon.parts * static_cast<size_t>(salon.perCategory));
}

}  // namespace
