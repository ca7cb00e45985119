// The flower garden: the pots offered one by one (the fifth offer switching the panels), the
// stations opened, the squirrel's path and the apple, the end by mode with the "Menu" unlock
// (other slots kept), flower picking and the decoration, the tool panel and the surviving effects.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "activities/garden/FlowerGarden.h"
#include "platform/fx/ParticleSystem.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;

/// Five pots along y = -3 with their arrows, panels and background flowers; the squirrel runs
/// from (-9, -4) through (-5, -4) to (-1, -4); the girl stands at (3, -2), the apple at (6, -4).
struct Hub : ActivityFixture {
    // The five lists in the next line share this length, and entry i of each belongs to pot i. The
    // count matters, because the fifth offer is the one that switches the panels.
    static constexpr int kPots = 5;
    std::array<tl::SceneObject*, kPots> pots{}, potArrows{}, panels{}, backFlowers{}, panels3{};
    std::array<tl::SceneObject*, 3> popups{};
    tl::SceneObject *bird, *birdArrow, *fishArrow, *tank, *squirrel, *girl, *animGirl, *animSquirrel,
        *returnSquirrel, *finalGirl, *replay, *more, *hand, *apple, *done, *flowerpart;
    FlowerGarden* hub = nullptr;

    Hub() {
        // The mode is static and outlives a test, so it is set here before the component starts
        // and put back in the destructor.
        CommonManager::IsGameMode = "STORY";
        for (int i = 0; i < kPots; ++i) {
            const std::string n = std::to_string(i);
            // The pots stand at x = -6, -3, 0, 3 and 6, each with its arrow 1.5 above it and its
            // background flower 0.5 above it.
            pots[i] = &at("Pot" + n, {-6.0f + 3.0f * i, -3.0f});
            potArrows[i] = &at("PotArrow" + n, {-6.0f + 3.0f * i, -1.5f}, false);
            panels[i] = &at("Panel" + n, {0, 2}, false);
            panels3[i] = &at("Panel3_" + n, {0, 2}, false);
            backFlowers[i] = &at("Sprout" + n, {-6.0f + 3.0f * i, -2.5f});
        }
        for (int i = 0; i < 3; ++i) popups[i] = &at("Popup" + std::to_string(i), {0, 4}, false);
        bird = &at("BirdStation", {-7, 2});
        birdArrow = &at("BirdArrow", {-7, 3.5f}, false);
        fishArrow = &at("FishArrow", {7, 3.5f}, false);
        tank = &at("FishStation", {7, 2});
        squirrel = &at("Squirrel", {-9, -4});
        girl = &at("Girl", {3, -2});
        animGirl = &at("GirlThrow", {3, -2}, false);
        // The throw test asks the animator for the state "Applethrow", so the stand-alone figure
        // needs that state by name.
        withStates(*animGirl, {"Idle", "Applethrow"});
        animSquirrel = &at("SquirrelCatch", {-1, -4}, false);
        returnSquirrel = &at("SquirrelBack", {-1, -4}, false);
        finalGirl = &at("GirlFinal", {3, -2});
        replay = &at("Replay", {0, -4}, false);
        more = &at("More", {-2, -4}, false);
        hand = &at("Hand", {0, 0}, false);
        apple = &at("Apple", {6, -4});
        done = &at("Done", {2, -4}, false);
        flowerpart = &at("Sparkles", {0, 0}, false);
        // Pots and stations start closed to the pointer. A later `draggable()` that reads true is
        // then the garden's doing and not left over from the setup.
        for (auto* p : pots) p->addComponent<tl::UiGroup>([](tl::UiGroup& g) { g.setBlocksPointer(false); });
        for (auto* s : {bird, tank})
            s->addComponent<tl::UiGroup>([](tl::UiGroup& g) { g.setBlocksPointer(false); });

        tl::SceneObject& game = engine.createObject("Game");
        // The fields are set in the callback and the frame comes after it, so the garden starts
        // with complete lists. Tests for short or null entries change them later.
        hub = &game.addComponent<FlowerGarden>([&](FlowerGarden& g) {
            g.Bird = bird;
            g.BirdArrow = birdArrow;
            g.FishArrow = fishArrow;
            g.Fishtank = tank;
            g.Squirrel = squirrel;
            g.Girl = girl;
            g.AnimGirl = animGirl;
            g.AnimSquirrel = animSquirrel;
            g.ReturnSquirrel = returnSquirrel;
            g.FinalGirl = finalGirl;
            g.Replaybtn = replay;
            g.moreGame = more;
            g.Hand = hand;
            g.Apple1 = apple;
            g.DoneBtn = done;
            g.Flowerpart = flowerpart;
            for (int i = 0; i < kPots; ++i) {
                g.Arrows.emplace_back(potArrows[i]);
                g.botArr.emplace_back(pots[i]);
                g.PanelView.emplace_back(panels[i]);
                g.BackFlowerArr.emplace_back(backFlowers[i]);
                g.pane3Arr.emplace_back(panels3[i]);
            }
            g.ComPopup = {popups[0], popups[1], popups[2]};
            // From (-9, -4) the two legs are 4 units each, 8 in all, and the way back has the same
            // length. The timing checks rest on this.
            g.pathpoints = {{-5, -4, 0}, {-1, -4, 0}};
            g.returnpathpoints = {{-5, -4, 0}, {-9, -4, 0}};
        });
        frame();
    }
    // Tests that switch to another mode can leave it so, since this puts it back even when an
    // assertion ends the test early.
    ~Hub() override { CommonManager::IsGameMode = "STORY"; }

    // A complete drag without pointer events: the apple is set down at `w` between begin and end,
    // so only the distance check in `endDrag` decides the outcome.
    void dropApple(glm::vec2 w) {
        hub->BeginDrag(apple);
        place(apple, w);
        hub->endDrag();
    }
    /// From the apple's drop to the final buttons.
    void throwApple() {
        // One unit to the girl's right, well inside the limit of 3.
        dropApple(glm::vec2(where(girl)) + glm::vec2(1.0f, 0.0f));
        // The sequence takes about 4 s: the catch at 1 s, the run back from 2 s, the buttons at 4
        // s. The extra 0.05 keeps the wait clear of the last step.
        advance(4.05f);
    }
};

TEST_F(Hub, StartOffersTheFirstPotAndHidesTheFinalPose) {
    EXPECT_TRUE(popups[0]->activeSelf());
    EXPECT_FALSE(finalGirl->activeSelf());
    // The start makes the first offer itself, so the count is already 1 before a test calls
    // `startclick`.
    EXPECT_EQ(hub->buttonCount, 1);
    EXPECT_TRUE(potArrows[0]->activeSelf());
    EXPECT_TRUE(draggable(pots[0]));
    EXPECT_FALSE(draggable(pots[1]));
    EXPECT_TRUE(logs.contains("1"));
}

TEST_F(Hub, APotClickOpensItsPanelAndTheFifthOfferSwitchesToTheOtherPanels) {
    // A click closes the pot again and hides its arrow, so the same pot cannot be opened twice
    // from one offer.
    hub->flowerbotclick(0);
    EXPECT_FALSE(potArrows[0]->activeSelf());
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_FALSE(panels3[0]->activeSelf());
    EXPECT_FALSE(draggable(pots[0]));
    // The background flower is hidden by its own call; the click alone leaves it as it was.
    hub->flowervisible(0);
    EXPECT_FALSE(backFlowers[0]->activeSelf());
    // Pots 1 to 3 bring the count from 1 to 4, the last value at which the first set of panels is
    // still used.
    for (int i = 1; i < 4; ++i) hub->startclick(i);
    EXPECT_TRUE(hub->IsWaterVar) << "four offers";
    // The switch happens at the offer, not at the click: `IsWaterVar` is already false before pot
    // 4 is clicked.
    hub->startclick(4);
    EXPECT_EQ(hub->buttonCount, 5);
    EXPECT_FALSE(hub->IsWaterVar);
    hub->flowerbotclick(4);
    EXPECT_TRUE(panels3[4]->activeSelf());
    EXPECT_FALSE(panels[4]->activeSelf());
    hub->flowerbotclick(1);  // offered before the switch: its pane3Arr panel opens all the same
    EXPECT_TRUE(panels3[1]->activeSelf());
    EXPECT_FALSE(panels[1]->activeSelf());
}

TEST_F(Hub, OffersStopWhileIsStartIsCleared) {
    // With the flag cleared an offer has no effect at all: neither the count nor the arrow
    // changes.
    hub->IsStart = false;
    hub->startclick(1);
    EXPECT_EQ(hub->buttonCount, 1);
    EXPECT_FALSE(potArrows[1]->activeSelf());
}

TEST_F(Hub, TheStationsOpenWithTheirArrows) {
    // The bird's station opens on its own. The fish tank stays closed until `fishFood` is called,
    // so the stations become available one after the other.
    hub->ArrowVisi();
    EXPECT_TRUE(birdArrow->activeSelf());
    EXPECT_TRUE(draggable(bird));
    EXPECT_FALSE(draggable(tank));
    hub->fishFood();
    EXPECT_TRUE(fishArrow->activeSelf());
    EXPECT_TRUE(draggable(tank));
}

TEST_F(Hub, TheSquirrelRunsItsPathAtSevenUnitsASecondThenTheHandShowsTheApple) {
    hub->pathflow();
    // At 7 units a second, half a second gives 3.5 units, from x = -9 to -5.5. The tolerance of
    // 0.2 allows for the frame on which the run starts.
    advance(0.5f);
    EXPECT_NEAR(where(squirrel).x, -5.5f, 0.2f) << "3.5 units along a straight path";
    EXPECT_FALSE(logs.contains("Come Hand"));
    // Together with the first wait this makes 1.2 s, just past the arrival, and the popup and hand
    // follow without a further delay.
    advance(0.7f);  // 8 units at 7 a second: 1.14 s
    EXPECT_NEAR(where(squirrel).x, -1.0f, 1e-4f);
    EXPECT_TRUE(logs.contains("Come Hand"));
    EXPECT_TRUE(popups[1]->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(Hub, TheAppleMissesAtThreeThenIsThrownAndTheSquirrelCatchesAndRunsBack) {
    dropApple({6.0f, -2.0f});  // exactly 3 from the girl
    // A missed apple is not sent home, unlike a missed flower in the picking tests. The comparison
    // covers z too, which is 90 for the placed object.
    EXPECT_EQ(where(apple), glm::vec3(6, -2, 90)) << "it stays where it was let go";
    EXPECT_TRUE(apple->activeSelf());
    // 2.99 from the girl, so the same apple that just missed can be dropped again and now hits.
    dropApple({5.99f, -2.0f});
    EXPECT_EQ(played("dropSrc").size(), 1u);
    EXPECT_FALSE(apple->activeSelf());
    EXPECT_FALSE(girl->activeSelf());
    EXPECT_TRUE(animGirl->activeSelf());
    // The standing girl is swapped for a second figure that plays the throw; both share one
    // position, so the change shows only as movement.
    EXPECT_TRUE(animGirl->getComponent<tl::Animator>()->isInState("Applethrow"));
    // Just past the first second, when the running squirrel is replaced by the catching one.
    advance(1.02f);
    EXPECT_FALSE(squirrel->activeSelf());
    EXPECT_TRUE(animSquirrel->activeSelf());
    // At about 2 s the catching and throwing figures give way together to the returning squirrel
    // and the final pose.
    advance(1.0f);
    // The whole list is compared, so this also proves that the sound was played once and nothing
    // else went to that source.
    EXPECT_EQ(played("particleSrc1"), std::vector<std::string>{"part11"});
    EXPECT_TRUE(popups[2]->activeSelf());
    EXPECT_FALSE(animSquirrel->activeSelf());
    EXPECT_FALSE(animGirl->activeSelf());
    EXPECT_TRUE(returnSquirrel->activeSelf());
    EXPECT_TRUE(finalGirl->activeSelf());
    advance(1.0f);
    // The returning squirrel set out from x = -1, so below -5 means it has passed the first point
    // of its path and is on the second leg.
    EXPECT_LT(where(returnSquirrel).x, -5.0f) << "running back";
    EXPECT_FALSE(replay->activeSelf());
    // About 4.07 s after the drop; the button was still hidden a second earlier.
    advance(1.05f);
    EXPECT_TRUE(replay->activeSelf());
}

TEST_F(Hub, TheEndByModeShowsItsButtonsAndStoresTheUnlockOnlyInStory) {
    // One row per mode, with the expected buttons, the cheer and whether the unlock is stored. The
    // "DEMO" row stands for a mode that matches neither of the other two.
    struct Case {
        const char* mode;
        bool replayShown, doneShown, cheer, stored;
    };
    const Case cases[] = {{"STORY", true, false, true, true},
                          {"LEVEL", false, true, true, false},
                          {"DEMO", false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CommonManager::IsGameMode = c.mode;
        // Each case starts without the key, otherwise the value stored by the "STORY" case would
        // make the later ones look as if they had stored it.
        prefs().deleteKey("Menu");
        // Hidden again for each case, because the buttons shown by the case before would still be
        // on.
        for (auto* o : {replay, done, more, flowerpart}) o->setActive(false);
        // The sound records keep growing through the loop, so the counts are taken first and only
        // the difference is checked.
        const size_t finishes = played("levelFinishSrc").size();
        const size_t cheers = played("specialSrc2").size();
        hub->call("FinalBtn");
        EXPECT_EQ(played("levelFinishSrc").size(), finishes + 1);
        EXPECT_EQ(played("specialSrc2").size(), cheers + (c.cheer ? 1 : 0));
        // The last entry is read only when a cheer is expected, since in another mode the record
        // could be empty and have no last entry.
        if (c.cheer) {
            EXPECT_EQ(played("specialSrc2").back(), "clip3");
        }
        EXPECT_EQ(replay->activeSelf(), c.replayShown);
        EXPECT_EQ(done->activeSelf(), c.doneShown);
        EXPECT_EQ(flowerpart->activeSelf(), c.replayShown || c.doneShown);
        // This button is shown whatever the mode; only the other two depend on it.
        EXPECT_TRUE(more->activeSelf());
        EXPECT_EQ(prefs().hasKey("Menu"), c.stored);
    }
}

TEST_F(Hub, TheUnlockSetsTheFirstSlotAndKeepsTheOthers) {
    // Only the first character may change: "000" becomes "100" and "011" becomes "111", both
    // keeping their length. A value that is already unlocked stays as it is.
    struct Case {
        const char* before;
        const char* after;
    };
    for (const Case& c :
         {Case{"", "1"}, Case{"0", "1"}, Case{"1", "1"}, Case{"000", "100"}, Case{"011", "111"}}) {
        SCOPED_TRACE(c.before);
        // The test looks at the first character, so a case with no text removes the key and checks
        // the very first unlock.
        if (*c.before)
            prefs().setString("Menu", c.before);
        else
            prefs().deleteKey("Menu");
        // The mode is still "STORY" from the fixture, the only one of the modes tested that stores
        // the unlock.
        hub->call("FinalBtn");
        EXPECT_EQ(prefs().getString("Menu"), c.after);
    }
}

TEST_F(Hub, TheHouseAdvertShowsAtTheEndWhenSet) {
    tl::SceneObject& ad = at("HouseAd", {0, 0}, false);
    // Set after the start and only in this test, so the other tests run the same ending with no
    // advert.
    hub->HAd = &ad;
    throwApple();
    EXPECT_TRUE(ad.activeSelf());
}

TEST_F(Hub, ShortListsAreOneLineAndASkippedStep) {
    // Index 7 is past both lists. Each lookup reports its own list, so one missing arrow does not
    // keep the pot from being looked up.
    hub->startclick(7);
    EXPECT_EQ(logs.count("FlowerGarden Game: Arrows has no entry 7 (5 entries)"), 1);
    EXPECT_EQ(logs.count("FlowerGarden Game: botArr has no entry 7 (5 entries)"), 1);
    EXPECT_EQ(hub->buttonCount, 2) << "the offer is counted";
    // Cleared directly to reach the second set of panels without making five offers.
    hub->IsWaterVar = false;
    // A present but null entry gets a different message from a missing one: "is not set" as
    // against "has no entry".
    hub->pane3Arr[1] = nullptr;
    hub->flowerbotclick(1);
    EXPECT_EQ(logs.count("FlowerGarden Game: pane3Arr[1] is not set"), 1);
    EXPECT_FALSE(draggable(pots[1]));
    // One popup is left, so the start's entry 0 would still be fine, while the one wanted after
    // the run, entry 1, is missing.
    hub->ComPopup.resize(1);
    hub->pathpoints.clear();
    hub->pathflow();
    EXPECT_EQ(logs.count("FlowerGarden Game: pathpoints is empty; the squirrel does not run"), 1);
    // With no path there is no arrival to lead to this step, so it is called by name. The missing
    // popup is skipped and the rest of the step goes on.
    hub->call("DoInvoke");
    EXPECT_EQ(logs.count("FlowerGarden Game: ComPopup has no entry 1 (1 entries)"), 1);
    EXPECT_TRUE(hand->activeSelf()) << "the hand guide still runs";
}

/// Three flowers to pick into the vase at (0, 0), five decorations on the table at y = -4.
struct Picking : ActivityFixture {
    std::array<tl::SceneObject*, 3> flowers{}, picked{};
    // Three lists in step: entry i is the decoration to drag, its form inside the vase and its
    // form on the table.
    std::array<tl::SceneObject*, 5> items{}, inVase{}, onTable{};
    tl::SceneObject *hand, *target, *vase, *vaseDecor, *vaseDone, *birdArrow, *bird;
    Flowerpick* pick = nullptr;
    FlowerGarden* hub = nullptr;
    // Counts how often the picking reports its end, so that both an early and a repeated report
    // would be noticed.
    int completions = 0;

    Picking() {
        for (int i = 0; i < 3; ++i) {
            flowers[i] = &at("Flower" + std::to_string(i), {-6.0f + 2.0f * i, 3.0f});
            picked[i] = &at("Picked" + std::to_string(i), {0, 0.5f}, false);
        }
        for (int i = 0; i < 5; ++i) {
            items[i] = &at("Decor" + std::to_string(i), {-4.0f + 2.0f * i, -4.0f});
            // Closed to the pointer at first, so the tests can see the decorations being opened
            // one at a time.
            items[i]->addComponent<tl::UiGroup>([](tl::UiGroup& g) { g.setBlocksPointer(false); });
            inVase[i] = &at("InVase" + std::to_string(i), {0, 0}, false);
            onTable[i] = &at("OnTable" + std::to_string(i), {-4.0f + 2.0f * i, -4.5f});
        }
        hand = &at("Hand", {0, 0}, false);
        target = &at("Basket", {0, 0});
        vase = &at("Vase", {0, 0});
        // The vase is moved here for decorating, and the drop distances are then measured from x =
        // 4 and no longer from 0.
        vaseDecor = &at("VaseDecor", {4, 0});
        vaseDone = &at("VaseDone", {6, 2});
        birdArrow = &at("BirdArrow", {-7, 3}, false);
        bird = &at("Bird", {-7, 2});
        tl::SceneObject& hubObj = engine.createObject("Game");
        // Only the bird's station is filled in, because that is the part of the garden the picking
        // opens when the decoration is finished.
        hub = &hubObj.addComponent<FlowerGarden>([&](FlowerGarden& g) {
            g.Bird = bird;
            g.BirdArrow = birdArrow;
        });
        tl::SceneObject& host = engine.createObject("Picking");
        pick = &host.addComponent<Flowerpick>([&](Flowerpick& p) {
            p.flowers = {flowers[0], flowers[1], flowers[2]};
            p.FlowersArr = {picked[0], picked[1], picked[2]};
            for (int i = 0; i < 5; ++i) {
                p.basketArr.emplace_back(items[i]);
                p.basketdecor.emplace_back(inVase[i]);
                p.tableArr.emplace_back(onTable[i]);
            }
            p.Hand = hand;
            p.Endobj = target;
            p.flowerObj = vase;
            p.flowerEndpos = vaseDecor;
            p.flowerEndpos1 = vaseDone;
            // Matches the number of flowers; the picking completes when `count` gets this far.
            p.flowerCount = 3;
            p.Callflower = hub;
        });
        pick->OnCompletepick.addListener([this] { ++completions; });
        frame();
    }
    // `n` chooses the picked form to show, so it has to be the index of the flower passed as `o`.
    void drop(tl::SceneObject* o, glm::vec2 w, int n) {
        pick->beginDrag(o);
        place(o, w);
        pick->endDrag(n);
    }
    // The number passed is 0 for each decoration, yet the test expects form i for decoration i. So
    // this argument does not decide which form appears.
    void decorate(tl::SceneObject* o, glm::vec2 w) {
        pick->beginDrag(o);
        place(o, w);
        pick->flowerEndDrag(0);
    }
    // (0.5, 0.5) is about 0.71 from the target, so each of the three drops is a hit and the last
    // one completes the picking.
    void pickAll() {
        for (int i = 0; i < 3; ++i) drop(flowers[i], {0.5f, 0.5f}, i);
    }
};

TEST_F(Picking, FlowersArePickedCloserThanThreeAndTheLastOneCompletesThePicking) {
    EXPECT_TRUE(hand->activeSelf()) << "the guide from the first flower to the target";
    const glm::vec3 home = where(flowers[0]);
    // Exactly 3 from the target is a miss, and the flower goes back to its place.
    drop(flowers[0], {3.0f, 0.0f}, 0);
    EXPECT_EQ(where(flowers[0]), home);
    EXPECT_TRUE(flowers[0]->activeSelf());
    // The first drag ends the guide, even though the drop missed.
    EXPECT_FALSE(hand->activeSelf());
    drop(flowers[0], {2.99f, 0.0f}, 0);
    EXPECT_FALSE(flowers[0]->activeSelf());
    EXPECT_EQ(where(flowers[0]), home) << "a picked flower is put back, hidden";
    EXPECT_TRUE(picked[0]->activeSelf());
    EXPECT_EQ(pick->count, 1);
    // Flowers 0, 2, 1: the order is free, since completion depends on how many were picked and not
    // on which came last.
    drop(flowers[2], {0, 0}, 2);
    EXPECT_TRUE(picked[2]->activeSelf());
    EXPECT_EQ(completions, 0);
    drop(flowers[1], {0, 0}, 1);
    EXPECT_EQ(completions, 1);
    // The count goes back to 0 on completion.
    EXPECT_EQ(pick->count, 0);
}

TEST_F(Picking, FiveDecorationsGoIntoTheVaseOneAtATimeThenTheBirdStationOpens) {
    pickAll();
    pick->InsideDecoration();
    // The vase takes about a second to reach its place, and the first decoration can be dragged
    // after that.
    advance(1.02f);
    EXPECT_EQ(where(vase), where(vaseDecor));
    EXPECT_TRUE(draggable(items[0]));
    EXPECT_FALSE(draggable(items[1]));
    EXPECT_TRUE(hand->activeSelf());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 home = where(items[i]);
        // The limit is 2 here, tighter than the 3 used for the flowers: x = 6 is exactly 2 from
        // the vase at 4 and misses, 5.99 hits.
        decorate(items[i], {6.0f, 0.0f});  // exactly 2 from the vase
        EXPECT_EQ(where(items[i]), home);
        EXPECT_FALSE(inVase[i]->activeSelf());
        decorate(items[i], {5.99f, 0.0f});
        // With i = 0 a single sound is expected although three flowers were picked before, so
        // picking a flower does not use this source.
        EXPECT_EQ(played("dropSrc").size(), static_cast<size_t>(i + 1));
        EXPECT_TRUE(inVase[i]->activeSelf());
        EXPECT_FALSE(onTable[i]->activeSelf());
        EXPECT_FALSE(draggable(items[i]));
        // A placed decoration is closed to the pointer either way; only the last is also taken off
        // the screen.
        EXPECT_EQ(items[i]->activeSelf(), i < 4)
            << "the first four go back to their place, the fifth is hidden";
        if (i < 4) {
            EXPECT_EQ(where(items[i]), home);
        }
        // Even after the fifth drop the station is not open at once. It follows within the wait
        // below, as does the next decoration in the earlier rounds.
        EXPECT_FALSE(birdArrow->activeSelf());
        advance(1.02f);
    }
    EXPECT_TRUE(birdArrow->activeSelf());
    EXPECT_TRUE(draggable(bird));
    // The vase's last move starts when the station opens, so it needs this extra second to finish.
    advance(1.0f);
    EXPECT_EQ(where(vase), where(vaseDone));
}

TEST_F(Picking, AShortDecorationListIsOneLineAndNoFurtherStep) {
    // One decoration is left, so the first drop works as usual and the gap is met only when the
    // second should be offered.
    pick->basketArr.resize(1);
    pickAll();
    pick->InsideDecoration();
    advance(1.02f);
    decorate(items[0], {4.0f, 0.0f});
    advance(1.02f);
    EXPECT_EQ(logs.count("Flowerpick Picking: basketArr has no entry 1 (1 entries)"), 1);
    // The station stays closed: running out of decorations early is not taken for having placed
    // all five.
    EXPECT_FALSE(birdArrow->activeSelf());
}

struct ToolPanel : ActivityFixture {
    // Builds a panel with the wanted number of buttons, 2 units apart, and runs a frame so that
    // the first choice has been made when it returns.
    FlowerPopup& panel(int buttons) {
        tl::SceneObject& host = at("Tools", {0, 0});
        FlowerPopup& p = host.addComponent<FlowerPopup>([&](FlowerPopup& f) {
            for (int i = 0; i < buttons; ++i)
                f.btns.emplace_back(&at("Tool" + std::to_string(i), {2.0f * i, 0}));
        });
        frame();
        return p;
    }
    // The dimming is read from the image's own colour, separately from whether the button takes
    // the pointer.
    static float alphaOf(const tl::Ref<tl::SceneObject>& b) { return b->getComponent<tl::Image>()->color.a; }
};

TEST_F(ToolPanel, ExactlyOneButtonIsActiveAndOpaque) {
    FlowerPopup& p = panel(3);
    // Button 0 is chosen at the start, with no call from outside.
    EXPECT_TRUE(draggable(p.btns[0].get()));
    EXPECT_FLOAT_EQ(alphaOf(p.btns[0]), 1.0f);
    p.EnableBtn(2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draggable(p.btns[i].get()), i == 2);
        // The others are dimmed to 95 / 255, about 0.37, and stay visible.
        EXPECT_FLOAT_EQ(alphaOf(p.btns[i]), i == 2 ? 1.0f : 95.0f / 255.0f);
        // Red is still 1, so the dimming changes the alpha and does not darken the colour.
        EXPECT_EQ(p.btns[i]->getComponent<tl::Image>()->color.r, 1.0f);
    }
    // The valid indices are 0 to 2. One past the end chooses nothing, and button 2, active until
    // now, is switched off with the rest.
    p.EnableBtn(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(draggable(p.btns[i].get()));
        EXPECT_FLOAT_EQ(alphaOf(p.btns[i]), 95.0f / 255.0f);
    }
}

TEST_F(ToolPanel, ASingleButtonIsShownOpaqueAndActive) {
    // With one button there is nothing to dim, and the start must still leave it usable.
    FlowerPopup& p = panel(1);
    EXPECT_TRUE(draggable(p.btns[0].get()));
    EXPECT_FLOAT_EQ(alphaOf(p.btns[0]), 1.0f);
}

struct Effects : ActivityFixture {
    /// A root object tagged "Respawn" holding two effects, as the scene places it.
    tl::SceneObject& survivor(const std::string& name) {
        tl::SceneObject& root = engine.createObject(name);
        // The tag is in place before the component is added, so a search by tag during the
        // component's start already finds this root.
        root.setTag("Respawn");
        std::vector<tl::Ref<tl::ParticleSystem>> fx;
        for (int i = 0; i < 2; ++i) {
            // The effects are children of the root, so they share its lifetime across scene loads
            // and the test can reach them by child index.
            tl::SceneObject& e = engine.createObject("Petals" + std::to_string(i), &root.transform());
            fx.emplace_back(&e.addComponent<tl::ParticleSystem>());
        }
        root.addComponent<FlowerParticle>([&](FlowerParticle& p) { p.FlowerP = fx; });
        return root;
    }
};

TEST_F(Effects, TheFirstCopySurvivesSceneLoadsAndASecondRemovesItself) {
    tl::SceneObject& first = survivor("FlowerParticle");
    // No frame has run yet, so both this and the hiding of the effects happen while the component
    // is being added.
    EXPECT_TRUE(first.isPersistent());
    EXPECT_FALSE(first.transform().child(0)->object().activeSelf()) << "effects start hidden";
    // Held by a reference that reads empty once the object is destroyed. A plain pointer could not
    // be looked at after the frame below.
    const tl::Ref<tl::SceneObject> second(&survivor("FlowerParticle"));
    frame();
    EXPECT_FALSE(second) << "the second copy is gone";
    EXPECT_FALSE(first.isDestroyed());
    // Playing must activate the effects as well as start them, since they were hidden at the
    // start.
    first.getComponent<FlowerParticle>()->PlayFlowerParticle();
    for (int i = 0; i < 2; ++i) {
        tl::SceneObject& e = first.transform().child(i)->object();
        EXPECT_TRUE(e.activeSelf());
        EXPECT_TRUE(e.getComponent<tl::ParticleSystem>()->isPlaying());
    }
}

}  // namespace
