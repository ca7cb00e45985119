// The room cleaning: naming by groups, the tidy-up's drops and counter, the tools in sequence and
// icon mode, each tool kind's reach and step, progress kept across drags, the tools that can never
// clean, optional scene objects, the kitchen flag and the clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/cleaning/CleaningManager.h"
#include "shell/GameState.h"
#include "support/CleaningFixture.h"

namespace {

/// A room in world units:
///   items (group 0: 3, group 1: 2) at (-7 + i, -3); targets 0 at (0, 3) and 1 at (5, 3); tidy
///   forms at (-7 + i, 1)
///   tools 0..9 at (-8 + 1.5 n, 4.5), hidden; patches: dust1 (0, 0) and (0.5, 0) alpha 1;
///   sprayWater (4, 0) and (4.5, 0) alpha 0 over dirtyMud at the same places alpha 1; floorWater
///   (0, -3) alpha 1; dummy (6, -3) alpha 0
///   loader and bar, hint hand, popup, counter, star burst, one clean effect per tool
struct CleaningRoom : cleaningtest::CleaningFixture {
    // Lists are matched by index: placing items[i] shows forms[i], and icons[n] and effects[n]
    // belong to tools[n]. The fixture keeps its own pointers, so a test may clear a list of the
    // manager and still look at the objects.
    std::vector<tl::SceneObject*> items, targets, forms, tools, icons;
    std::vector<tl::SceneObject*> dust, water, mud, floor, dummy;
    std::vector<tl::ParticleSystem*> effects;
    // The bar is a child of the loader, so hiding the loader hides the bar too; its x scale is the
    // progress, with 0.01 as the empty value.
    tl::SceneObject *loader = nullptr, *bar = nullptr, *hand = nullptr, *popup = nullptr, *panel = nullptr;
    tl::SceneObject* game = nullptr;
    tl::Text* counter = nullptr;
    tl::ParticleSystem* star = nullptr;
    CleaningManager* cm = nullptr;

    // Call it once per test: it appends to the lists and ends by running the manager's start.
    // Everything that start reads must therefore be set through `set`, not after build returns.
    void build(const std::function<void(CleaningManager&)>& set = {}) {
        for (int i = 0; i < 5; ++i) {
            items.push_back(&item("Item" + std::to_string(i), {-7.0f + static_cast<float>(i), -3.0f}));
            forms.push_back(&item("Form" + std::to_string(i), {-7.0f + static_cast<float>(i), 1.0f}));
        }
        // The targets stand 5 apart, more than twice the drop distance of 2, so no drop can be
        // near enough to both.
        targets = {&item("Shelf", {0, 3}), &item("Basket", {5, 3})};
        // The two patches of a pair are 0.5 apart. A point halfway, such as (0.25, 0), is 0.25
        // from each, so one drag event changes both equally and their mean moves by exactly one
        // step.
        dust = {&patch("Dust0", {0, 0}, 1.0f), &patch("Dust1", {0.5f, 0}, 1.0f)};
        mud = {&patch("Mud0", {4, 0}, 1.0f), &patch("Mud1", {4.5f, 0}, 1.0f)};
        water = {&patch("Water0", {4, 0}, 0.0f), &patch("Water1", {4.5f, 0}, 0.0f)};
        floor = {&patch("Floor0", {0, -3}, 1.0f)};
        dummy = {&patch("Shine0", {6, -3}, 0.0f)};
        panel = &item("Panel", {0, -4.5f}, nullptr, {1000, 160});
        for (int n = 0; n < 10; ++n) {
            tools.push_back(&item("Tool" + std::to_string(n), {-8.0f + 1.5f * static_cast<float>(n), 4.5f}));
            icons.push_back(
                &item("Icon" + std::to_string(n), {-4.0f + static_cast<float>(n), -4.5f}, panel, {120, 120}));
            effects.push_back(
                &marker("Fx" + std::to_string(n), {0, 0})
                     .addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) { p.playOnAwake = false; }));
            effects.back()->object().setActive(false);
        }
        loader = &item("Loader", {0, 5}, nullptr, {700, 44});
        loader->setActive(false);
        bar = &item("Bar", {-3.5f, 5}, loader, {700, 44});
        hand = &item("Hand", {0, 0}, nullptr, {120, 120});
        // The hand is drawn over the things it points at; as no pointer target it lets a press
        // through to the item or tool below.
        hand->getComponent<tl::Image>()->pointerTarget = false;
        hand->setActive(false);
        popup = &item("Popup", {0, 2}, nullptr, {500, 200});
        popup->setActive(false);
        counter = &item("Counter", {7, 5}).addComponent<tl::Text>();
        star = &marker("Star", {0, 0}).addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
            p.playOnAwake = false;
        });
        game = &engine.createObject("Game");
        // Added last, because the callback copies pointers to objects that must already exist.
        cm = &game->addComponent<CleaningManager>([&](CleaningManager& c) {
            for (auto* o : items) c.DragObjects.emplace_back(o);
            for (auto* o : targets) c.DragHit.emplace_back(o);
            for (auto* o : forms) c.DragEndObjs.emplace_back(o);
            for (auto* o : tools) c.CleanObjects.emplace_back(o);
            for (auto* o : icons) c.cleanIconBtn.emplace_back(o);
            for (auto* p : effects) c.CleanParticle.emplace_back(p);
            for (auto* o : dust) c.dust1.emplace_back(o);
            for (auto* o : water) c.sprayWater.emplace_back(o);
            for (auto* o : mud) c.dirtyMud.emplace_back(o);
            for (auto* o : floor) c.floorWater.emplace_back(o);
            for (auto* o : dummy) c.dummy.emplace_back(o);
            // Group sizes as text, one entry per target: "3" gives items 0 to 2 to target 0, "2"
            // gives items 3 and 4 to target 1.
            c.dragItemsSeperator = {"3", "2"};
            c.loader = loader;
            c.bar = bar;
            c.handArrow = hand;
            c.popup = popup;
            c.cleanObjPanel = panel;
            c.dragCountText = counter;
            c.StarParticle = star;
            // Each character is one tool number, used from left to right.
            c.cleaningOrder = "0123";
            // Runs after the defaults, so a test can replace, shorten or clear any of them before
            // start sees them.
            if (set) set(c);
        });
        for (auto* o : items)
            dragEvents(*o, *game, "CleaningManager", "beginDragItems", "onDragItems", {"EndDragItems"});
        // All tools share the same three handlers, so the manager itself has to work out which
        // tool is being held.
        for (auto* o : tools) dragEvents(*o, *game, "CleaningManager", "BeginClean", "onDrag", {"EndClean"});
        for (size_t n = 0; n < icons.size(); ++n)
            icons[n]->addComponent<tl::Button>([&](tl::Button& b) {
                // The icon's index travels as the argument of EnableObj, which is how a tap names
                // its tool.
                bind(b.onClick, *game, "CleaningManager", "EnableObj", static_cast<int>(n));
            });
        frame();  // start
    }
    /// A room that skips the tidy-up and uses the tools of `order`.
    void tools_only(const std::string& order, const std::function<void(CleaningManager&)>& set = {}) {
        // The order is set before the caller's `set` runs, so that callback has the last word on
        // every field.
        build([&](CleaningManager& c) {
            c.isDragObjAtStart = false;
            c.cleaningOrder = order;
            if (set) set(c);
        });
    }
    /// Picks tool n up, puts its cleaning point on `p` and holds it there for `events` drag events.
    void scrub(int n, glm::vec2 p, int events) {
        press(*tools[static_cast<size_t>(n)]);
        moveFinger(p, 1);
        // The first move above is event one, so this loop adds events - 1 more. The finger shifts
        // by 0.02 and back to make each call a real movement: three events go to p, p + 0.02 and
        // p. The shift is far too small to leave a tool's reach.
        for (int i = 1; i < events; ++i) moveFinger(p + glm::vec2(i % 2 ? 0.02f : 0.0f, 0.0f), 1);
        lift();
    }
    float barX() const { return bar->transform().localScale().x; }
};

TEST_F(CleaningRoom, ItemsAreNamedByTheirGroupsAndTargetsAndToolsByTheirNumbers) {
    build();
    // The number logged is the length of "0123", not a tool.
    EXPECT_TRUE(logged("cleaningOrder---->4"));
    EXPECT_TRUE(logged("DRAG AND DROP STARTED"));
    // The name holds the group and then the item's index in the whole list. The index does not
    // restart with a group, so group 1 begins at 3.
    const char* names[] = {"DragObjects-0-0", "DragObjects-0-1", "DragObjects-0-2", "DragObjects-1-3",
                           "DragObjects-1-4"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->name(), names[i]);
    EXPECT_EQ(targets[0]->name(), "0");
    EXPECT_EQ(targets[1]->name(), "1");
    for (auto* t : tools) EXPECT_FALSE(t->activeSelf());
    for (auto* f : forms) EXPECT_FALSE(f->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(items[0]->getComponent<tl::UiGroup>()->interactable());
    EXPECT_TRUE(hand->activeSelf());
    // Long enough for the popup's opening animation to settle at full scale.
    advance(2.1f);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_NEAR(popup->transform().localScale().x, 1.0f, 1e-4);
}

TEST_F(CleaningRoom, ADropCountsStrictlyCloserThanTwoToItsOwnGroupsTarget) {
    build();
    const glm::vec2 home = at(*items[3]);
    // Group 1's item on group 0's target is refused, and snaps back at once.
    drag(*items[3], at(*targets[0]));
    EXPECT_TRUE(items[3]->activeSelf());
    EXPECT_NEAR(at(*items[3]).x, home.x, 1e-4);
    // The hint goes away with the first drag, even though that drop was refused.
    EXPECT_FALSE(hand->activeSelf());
    // Exactly 2.0 from its own target is refused too; the distance to each target is logged.
    drag(*items[3], at(*targets[1]) - glm::vec2(2.0f, 0.0f));
    // Target 1 is at (5, 3) and the item was dropped at (3, 3), so the logged distance is exactly
    // 2. The comparison is strict, which makes this the nearest drop that still fails.
    EXPECT_TRUE(loggedExactly("2"));
    EXPECT_TRUE(items[3]->activeSelf());
    EXPECT_EQ(cm->placedItems(), 0);
    // At (3.1, 3) the item is 1.9 from its own target and 3.1 from the other, so only its own can
    // accept it.
    drag(*items[3], at(*targets[1]) - glm::vec2(1.9f, 0.0f));
    EXPECT_FALSE(items[3]->activeSelf());
    EXPECT_NEAR(at(*items[3]).x, home.x, 1e-4);  // put back, hidden
    EXPECT_TRUE(forms[3]->activeSelf());
    EXPECT_EQ(counter->text, "1/5");  // the real number of items
    EXPECT_EQ(cm->placedItems(), 1);
}

TEST_F(CleaningRoom, TheLastItemEndsTheTidyUpAndTheFirstToolComesOut) {
    build([this](CleaningManager& c) { bindDone(c.onCompleteDragItem); });
    for (int i = 0; i < 5; ++i) {
        // Checked before each drop, so the end cannot be announced while even one item is still
        // out.
        EXPECT_FALSE(logged("DRAG AND DROP FINISHED"));
        // The choice of target mirrors the group sizes 3 and 2.
        drag(*items[static_cast<size_t>(i)], at(*targets[i < 3 ? 0 : 1]));
    }
    EXPECT_EQ(counter->text, "5/5");
    EXPECT_EQ(logged("DRAG AND DROP FINISHED"), 1);
    // Reported once, on the fifth drop, and before any time passes.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
    EXPECT_TRUE(logged("CLEANING PROCESS STARTED"));
    EXPECT_TRUE(tools[0]->activeSelf());
    EXPECT_EQ(tools[0]->name(), "0");
    EXPECT_FALSE(tools[1]->activeSelf());
    advance(2.1f);
    EXPECT_NEAR(popup->transform().localScale().x, 0.0f, 1e-4);  // sprung out
    EXPECT_NEAR(tools[0]->transform().localScale().x, 1.0f, 1e-4);
}

TEST_F(CleaningRoom, WithoutProceedToCleanTheActivityWaitsAfterTheTidyUp) {
    build([](CleaningManager& c) { c.proceedToClean = false; });
    for (int i = 0; i < 5; ++i) drag(*items[static_cast<size_t>(i)], at(*targets[i < 3 ? 0 : 1]));
    EXPECT_TRUE(logged("DRAG AND DROP FINISHED"));
    EXPECT_FALSE(logged("CLEANING PROCESS STARTED"));
    // With proceedToClean off, the cleaning phase starts only through this call from outside. A
    // second call must leave the running phase alone and just log a line.
    cm->startCleaningProcess();
    EXPECT_TRUE(tools[0]->activeSelf());
    cm->startCleaningProcess();
    EXPECT_TRUE(logged("startCleaningProcess: the cleaning phase has already started"));
}

TEST_F(CleaningRoom, SprayingFillsInFiveStepsThenTheSpongeWipesWaterAndMudAway) {
    tools_only("12");
    ASSERT_TRUE(tools[1]->activeSelf());
    press(*tools[1]);
    // The point is 0.25 from both water patches. One drag event adds 0.2 to each, so their mean,
    // and with it the bar, is 0.2.
    moveFinger({4.25f, 0}, 1);  // the drag begins: the spray's sound, the bar
    EXPECT_EQ(starts("part13"), 1);
    EXPECT_TRUE(loader->activeSelf());
    EXPECT_NEAR(alphaOf(*water[0]), 0.2f, 1e-5);
    EXPECT_NEAR(alphaOf(*water[1]), 0.2f, 1e-5);
    EXPECT_NEAR(barX(), 0.2f, 1e-5);
    EXPECT_TRUE(loggedNumber(0.25f));  // the distance to the second water patch
    // Four more events bring the alpha to 5 x 0.2 = 1. The finger is still down, so the checks
    // below show that finishing does not wait for the release.
    for (int i = 0; i < 4; ++i) moveFinger({4.25f + (i % 2 ? 0.0f : 0.01f), 0}, 1);
    // Done at once: the tool is put away and the sponge comes out.
    EXPECT_NEAR(alphaOf(*water[0]), 1.0f, 1e-5);
    EXPECT_FALSE(tools[1]->activeSelf());
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_NEAR(barX(), 0.01f, 1e-5);
    EXPECT_TRUE(loggedExactly("2"));  // the next tool's number
    EXPECT_TRUE(tools[2]->activeSelf());
    // The finger still holds the tool just put away; it has to come up before the sponge can be
    // pressed.
    lift();
    // The sponge: -0.01 on water and mud alike, about a hundred drag events.
    scrub(2, {4.25f, 0}, 50);
    // 50 events of -0.01 take 1 down to 0.5. The tolerance is wider than elsewhere because
    // rounding adds up over many small steps.
    EXPECT_NEAR(alphaOf(*water[0]), 0.5f, 1e-3);
    EXPECT_NEAR(alphaOf(*mud[0]), 0.5f, 1e-3);
    // For a wiping tool the bar shows what is gone, one minus the mean alpha.
    EXPECT_NEAR(barX(), 0.5f, 1e-3);
    EXPECT_TRUE(tools[2]->activeSelf());
    scrub(2, {4.25f, 0}, 50);
    EXPECT_FALSE(tools[2]->activeSelf());
    // Wiped patches are switched off at the end, not merely left transparent.
    for (auto* o : water) EXPECT_FALSE(o->activeSelf());
    for (auto* o : mud) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
}

TEST_F(CleaningRoom, LettingAToolGoKeepsItsProgressAndItGoesBackToWhereItWasPickedUp) {
    tools_only("0");
    const glm::vec2 home = at(*tools[0]);
    // 30 events of -0.01 leave both patches at 0.7, so the bar stands at 0.3.
    scrub(0, {0.25f, 0}, 30);
    EXPECT_NEAR(at(*tools[0]).x, home.x, 1e-4);
    EXPECT_NEAR(barX(), 0.3f, 1e-3);
    EXPECT_TRUE(loader->activeSelf());  // stays shown
    EXPECT_EQ(starts("part6"), 1);
    // The second drag goes on from 0.7 down to 0.4; a restart from the full patch would show 0.3
    // on the bar again.
    scrub(0, {0.25f, 0}, 30);
    EXPECT_NEAR(alphaOf(*dust[0]), 0.4f, 1e-3);
    EXPECT_NEAR(barX(), 0.6f, 1e-3);
    scrub(0, {0.25f, 0}, 40);
    // Finishing tool 0 moves showerMode from 0 to 1, and tool 0 cleans only at 0. That is why a
    // second '0' in an order can never clean.
    EXPECT_EQ(cm->showerMode, 1);
    EXPECT_FALSE(tools[0]->activeSelf());
    // The tool finished while held, yet it is back at its start position as well as hidden.
    EXPECT_NEAR(at(*tools[0]).x, home.x, 1e-4);
    EXPECT_TRUE(logged("CLEANING LEVEL FINSIHED"));
}

// One row of the table. `reach` is the distance at which nothing happens any more; `step` is the
// alpha change per drag event, negative for wiping and positive for filling.
struct KindCase {
    int tool;
    const char* list;  // which patch is tested
    float reach;
    float step;
};
struct ToolKinds : CleaningRoom, ::testing::WithParamInterface<KindCase> {};

TEST_P(ToolKinds, EachToolChangesItsPatchesByItsStepStrictlyInsideItsReach) {
    const KindCase k = GetParam();
    const std::string order(1, static_cast<char>('0' + k.tool));
    // Tools 6, 8 and 9 need an order at least that long to be in range; the rest of it is tool 4,
    // which completes at once.
    tools_only(order + std::string(static_cast<size_t>(k.tool), '4'));
    // Any name other than "dust1" and "floor" falls through to the dummy patch, so a misspelt list
    // would silently test that one.
    tl::SceneObject* target = std::string(k.list) == "dust1"   ? dust[1]
                              : std::string(k.list) == "floor" ? floor[0]
                                                               : dummy[0];
    const float before = alphaOf(*target);
    // At the reach exactly: nothing.
    press(*tools[static_cast<size_t>(k.tool)]);
    // The point lies straight above the patch, so its distance is the y offset alone. This move
    // also begins the drag, which shows that beginning one outside the reach changes nothing.
    moveFinger(at(*target) + glm::vec2(0.0f, k.reach), 1);
    EXPECT_NEAR(alphaOf(*target), before, 1e-6);
    // Just inside: one step.
    moveFinger(at(*target) + glm::vec2(0.0f, k.reach - 0.05f), 1);
    // Exactly one event was inside. For tool 0 that is 1.45 from the patch, and the alpha goes
    // from 1 to 0.99.
    EXPECT_NEAR(alphaOf(*target), before + k.step, 1e-6);
    lift();
}

// Tools 1 and 2 have their own test above, and 4, 5 and 7 clean nothing, so they have no row.
INSTANTIATE_TEST_SUITE_P(Table, ToolKinds,
                         ::testing::Values(KindCase{0, "dust1", 1.5f, -0.01f},
                                           KindCase{3, "floor", 3.0f, -0.005f},
                                           KindCase{6, "dummy", 3.5f, 0.005f},
                                           KindCase{8, "dummy", 3.5f, 0.005f},
                                           KindCase{9, "dummy", 3.5f, 0.005f}));

TEST_F(CleaningRoom, ToolsThatCanNeverCleanAreReportedAtStartAndCompleteWhenOffered) {
    // 4, 5 and 7 clean nothing, 'x' is no tool, the second 0 comes after showerMode has moved on.
    tools_only("0x4570", [](CleaningManager& c) { c.dummy.clear(); });
    // The index in brackets is the character's place in the order, so 'x' in "0x4570" is entry 1.
    // Each bad entry gives one line, and start goes on to the next.
    for (const char* why :
         {"cleaningOrder[1] 'x': not a tool number", "cleaningOrder[2] '4': tool 4 cleans nothing",
          "cleaningOrder[3] '5': tool 5 cleans nothing", "cleaningOrder[4] '7': tool 7 cleans nothing",
          "cleaningOrder[5] '0': tool 0 cleans only once"})
        EXPECT_EQ(logged(why), 1) << why;
    EXPECT_TRUE(tools[0]->activeSelf());
    // 100 steps of 0.01 clear the patches; the extra event leaves room for rounding.
    scrub(0, {0.25f, 0}, 101);
    // Every tool after the first completed as soon as it was offered.
    for (auto* t : tools) EXPECT_FALSE(t->activeSelf());
    // The five entries after the first complete one after another within the same call, yet the
    // end is reported once.
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
    EXPECT_FALSE(logged("has nothing to clean"));  // no second line for what start reported
}

TEST_F(CleaningRoom, AStartingShowerModeOrAnEmptyPatchListCompletesTheToolAtOnce) {
    tools_only("03", [](CleaningManager& c) {
        // Set before start, this makes tool 0 unusable from the outset. With tool 3 left without
        // patches, the whole order runs out during start, without a single drag.
        c.showerMode = 2;
        c.floorWater.clear();
    });
    EXPECT_TRUE(logged("tool 0 cleans only while showerMode is 0 (it is 2)"));
    EXPECT_TRUE(logged("cleaningOrder[1] '3': tool 3 has no patches"));
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
}

TEST_F(CleaningRoom, ToolsWhosePatchesAreAlreadyCleanCompleteWhenOffered) {
    tools_only("2");  // the water was never sprayed on: nothing to wipe
    // The mud still has alpha 1 here, so the sponge is judged done by the water alone.
    EXPECT_TRUE(logged("tool 2 has nothing to clean; it completes at once"));
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
}

TEST_F(CleaningRoom, AToolNumberPastTheOrdersLengthStillCleans) {
    tools_only("9");  // one digit naming tool 9: its flag is there all the same
    ASSERT_TRUE(tools[9]->activeSelf());
    // The flags must reach up to the highest tool number, not just the order's length of 1. The
    // assertion stops the test before tool 9 would use a missing entry.
    ASSERT_GE(cm->rub.size(), 10u);
    scrub(9, at(*dummy[0]), 200);
    // Filling ends a little before 1: the accepted range is 0.984 to 0.996, so a patch snapped to
    // full alpha would fail. At 0.005 a step this is reached just short of the 200 events, and the
    // rest find the tool put away.
    EXPECT_NEAR(alphaOf(*dummy[0]), 0.99f, 0.006f);
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
}

TEST_F(CleaningRoom, AnEmptyOrderEndsTheCleaningAtOnce) {
    tools_only("", [this](CleaningManager& c) { bindDone(c.onCompleteCleaning); });
    EXPECT_TRUE(logged("cleaningOrder is empty; there is nothing to clean"));
    // Start alone gets here, and the completion event still fires, so whatever waits for it is not
    // left hanging.
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
}

TEST_F(CleaningRoom, WithoutLoaderBarOrPopupTheActivityStillComesToItsEnd) {
    build([this](CleaningManager& c) {
        c.loader = nullptr;
        c.bar = nullptr;
        c.popup = nullptr;
        c.cleaningOrder = "3";
        bindDone(c.onCompleteCleaning);
    });
    for (int i = 0; i < 5; ++i) drag(*items[static_cast<size_t>(i)], at(*targets[i < 3 ? 0 : 1]));
    EXPECT_TRUE(logged("DRAG AND DROP FINISHED"));
    scrub(3, at(*floor[0]), 200);
    EXPECT_TRUE(loggedExactly("Progress Loader Not Set"));
    // Many drag events would each update the bar, but its absence is logged only once.
    EXPECT_EQ(logged("bar is not set; the progress is not shown"), 1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
}

TEST_F(CleaningRoom, IconModeEnablesOnlyTheNextIconAndEachTapBringsItsToolOut) {
    tools_only("03", [this](CleaningManager& c) {
        c.isIconClean = true;
        // The manager's own method is bound to its completion event; this binding is what hides
        // the panel at the end of the test.
        bind(c.onCompleteCleaning, *game, "CleaningManager", "panelunvisible");
    });
    EXPECT_TRUE(panel->activeSelf());
    auto enabled = [&](int n) {
        // An icon is held back through its UiGroup and stays visible, so this flag, not
        // activeSelf, tells which one is next.
        return icons[static_cast<size_t>(n)]->getComponent<tl::UiGroup>()->interactable();
    };
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(3));
    EXPECT_FALSE(tools[0]->activeSelf());
    tapOn(*icons[3]);  // not yet
    EXPECT_FALSE(tools[3]->activeSelf());
    advance(1.1f);
    // Icon 3 pops in like the others although it cannot be tapped yet.
    EXPECT_NEAR(icons[3]->transform().localScale().x, 1.0f, 1e-4);  // popped in
    tapOn(*icons[0]);
    EXPECT_TRUE(tools[0]->activeSelf());
    scrub(0, {0.25f, 0}, 101);
    EXPECT_FALSE(tools[0]->activeSelf());
    EXPECT_FALSE(enabled(0));
    // Finishing a tool only hands the turn to the next icon; the tool itself stays hidden until
    // the tap.
    EXPECT_TRUE(enabled(3));
    EXPECT_FALSE(tools[3]->activeSelf());  // waits for its tap
    tapOn(*icons[3]);
    scrub(3, at(*floor[0]), 200);
    EXPECT_EQ(logged("CLEANING LEVEL FINSIHED"), 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(CleaningRoom, OnlyTheRoomNamedKitchenSetsTheKitchenFlag) {
    build();
    // The comparison is exact: other case, a trailing space and an empty name all fail.
    for (const char* level : {"kitchen", "Kitchen ", "", "Bathroom"}) {
        // The flag is static and outlives the fixture, so it is cleared before each name and again
        // at the end, or it would leak into other tests.
        CommonManager::isCleanCompleted = false;
        cm->LevelName = level;
        cm->panelunvisible();
        EXPECT_FALSE(CommonManager::isCleanCompleted) << level;
    }
    cm->LevelName = "Kitchen";
    // The panel is already hidden in this mode; it is shown first so that the hiding can be seen.
    panel->setActive(true);
    cm->panelunvisible();
    EXPECT_TRUE(CommonManager::isCleanCompleted);
    EXPECT_FALSE(panel->activeSelf());
    CommonManager::isCleanCompleted = false;
}

TEST_F(CleaningRoom, TheClockHandsTurnBackwardsBySixThirtyAndSixDegrees) {
    build([&](CleaningManager& c) {
        c.secondStick = &marker("Second", {0, 0});
        c.MinuteStick = &marker("Minute", {0, 0});
        c.HourStick = &marker("Hour", {0, 0});
    });
    // Seconds turn 30 x 6 = 180 degrees, minutes 15 x 6 = 90 and hours 22 x 30 = 660, all
    // negative. Angles read back from 0 to 360, so -90 appears as 270 and -660 as 60. The hour
    // hand ignores the minutes: the quarter hour adds nothing.
    cm->showTime(22, 15, 30);
    EXPECT_NEAR(cm->secondStick->transform().eulerAngles().z, 180.0f, 1e-3);  // -180
    EXPECT_NEAR(cm->MinuteStick->transform().eulerAngles().z, 270.0f, 1e-3);  // -90
    EXPECT_NEAR(cm->HourStick->transform().eulerAngles().z, 60.0f, 1e-3);     // -660
    cm->GetDate();  // the device's time: some turn, and no line
    EXPECT_FALSE(logged("clock hand"));
}

TEST_F(CleaningRoom, ShortTidyUpDataIsOneLineAndThePlacementStillCounts) {
    build([](CleaningManager& c) {
        c.DragEndObjs.resize(2);
        // One size for two targets: group 1 stays empty, and items 3 and 4, beyond the first
        // three, fall to group 0.
        c.dragItemsSeperator = {"3"};
        c.StarParticle = nullptr;
        c.isPopupAvailable = true;
        c.CleanPopup.clear();
    });
    EXPECT_TRUE(logged("dragItemsSeperator has no entry 1 (1 entries); group 1 has no items"));
    EXPECT_TRUE(loggedExactly("Drag Item Popup Not Set"));
    EXPECT_EQ(items[4]->name(), "DragObjects-0-4");  // past the sizes: the last group
    drag(*items[4], at(*targets[0]));
    // Item 4 has no form, as only two are left, but a missing form or star must not stop the
    // placement from counting.
    EXPECT_TRUE(loggedExactly("Drag End Item Not Set"));
    EXPECT_TRUE(loggedExactly("Star Particle Not Set"));
    EXPECT_EQ(cm->placedItems(), 1);
    // With all five items in group 0, only target 0 accepts them.
    for (int i = 0; i < 4; ++i) drag(*items[static_cast<size_t>(i)], at(*targets[0]));
    EXPECT_TRUE(logged("DRAG AND DROP FINISHED"));
    EXPECT_TRUE(loggedExactly("Clean Popup Not Set"));
    EXPECT_TRUE(tools[0]->activeSelf());
}

TEST_F(CleaningRoom, MissingHandTargetsOrItemsAreTheirFixedLines) {
    build([](CleaningManager& c) {
        c.handArrow = nullptr;
        c.DragHit.clear();
        c.cleanObjPanel = nullptr;
    });
    EXPECT_TRUE(loggedExactly("Arrow Hand Item Not Set"));
    EXPECT_TRUE(loggedExactly("Cleaning Object Panel not set"));
    // The point is where target 0 stands; with no targets listed, even a perfect drop is refused.
    drag(*items[0], {0, 3});
    EXPECT_TRUE(loggedExactly("Drag Hit Object Not Set"));
    EXPECT_TRUE(items[0]->activeSelf());
}

TEST_F(CleaningRoom, AnUnsetItemIsOneLineAndTheOthersStillTidyUp) {
    build([](CleaningManager& c) { c.DragObjects[1] = nullptr; });
    EXPECT_TRUE(logged("DragObjects[1] is not set; that item cannot be placed"));
    EXPECT_TRUE(items[0]->getComponent<tl::UiGroup>()->interactable());
    drag(*items[0], at(*targets[0]));
    EXPECT_EQ(cm->placedItems(), 1);
    // The total counts only the items that are set, four here. Counting the gap would leave the
    // tidy-up stuck at 4/5.
    EXPECT_EQ(counter->text, "1/4");
    drag(*items[2], at(*targets[0]));
    drag(*items[3], at(*targets[1]));
    drag(*items[4], at(*targets[1]));
    EXPECT_TRUE(logged("DRAG AND DROP FINISHED"));
}

TEST_F(CleaningRoom, ATidyUpWithoutItemsIsOverAtOnce) {
    build([](CleaningManager& c) { c.DragObjects.clear(); });
    EXPECT_TRUE(loggedExactly("Drag Objects Not Set"));
    // Having nothing to place counts as finished, so start runs straight on into the cleaning
    // phase.
    EXPECT_TRUE(logged("DRAG AND DROP FINISHED"));
    EXPECT_TRUE(tools[0]->activeSelf());
}

}  // namespace
