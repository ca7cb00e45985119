// The garden: the scene start (its sound heard at once), the pieces knocked down (one tap each),
// the panel's objects placed, the girl's walk, the two wooden parts, the end buttons by mode, and
// short scene data.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "activities/garden/Garden.h"
#include "platform/physics/Physics.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;

/// Eight loose pieces along y = 3 (seven are needed); the panel waits off screen at x = 14 with
/// seven objects on it, the drop target of stage 2 at (-2, 0); the wooden parts at (6, -3) and
/// (7, -3), their target at (-4, -3).
struct GardenScene : ActivityFixture {
    // One more than the seven that are needed, so that a piece can still be falling when the stage
    // ends.
    static constexpr int kPieces = 8;
    std::array<tl::SceneObject*, kPieces> pieces{};
    std::array<tl::Body2D*, kPieces> bodies{};
    std::array<tl::SceneObject*, 7> items{}, placed{};
    std::array<tl::SceneObject*, 4> house{};
    std::array<tl::SceneObject*, 2> arrows{}, next{};
    tl::SceneObject *more, *panel, *panelIn, *panelOut, *hit, *girl, *girlTo, *wood, *door, *eyes, *hand,
        *panelButton, *popup;
    Garden* garden = nullptr;
    int completions = 0;

    GardenScene() : ActivityFixture(false) {
        for (int i = 0; i < kPieces; ++i) {
            pieces[i] = &at("Piece" + std::to_string(i), {-7.0f + 2.0f * i, 3.0f});
            // The bodies start out of the simulation and the pieces hang still; a tap switches its
            // piece's body on.
            bodies[i] = &pieces[i]->addComponent<tl::Body2D>([](tl::Body2D& b) { b.simulated = false; });
        }
        panel = &at("Panel", {14, 0});
        for (int i = 0; i < 7; ++i) {
            // Children of the panel, so they slide in with it and their resting place is known
            // only once the panel has stopped.
            items[i] = &at("Item" + std::to_string(i), {14.0f, -3.0f + i}, true, panel);
            // Left visible here, unlike most hidden objects in this setup, so that the test of the
            // start can see the garden hide them.
            placed[i] = &at("Placed" + std::to_string(i), {-2.0f + 0.3f * i, 0.0f});
        }
        panelIn = &at("PanelIn", {7, 0});
        panelOut = &at("PanelOut", {14, 0});
        hit = &at("Hit", {-2, 0});
        // The first two entries are the loose parts and the last two their placed forms: part n
        // shows entry n + 2.
        house = {&at("Wood0", {6, -3}), &at("Wood1", {7, -3}), &at("Fence", {-4, -3}, false),
                 &at("Gate", {-4, -2}, false)};
        for (int i = 0; i < 2; ++i)
            house[i]->addComponent<tl::UiGroup>([](tl::UiGroup& g) { g.setBlocksPointer(false); });
        wood = &at("WoodPos", {-4, -3});
        girl = &at("Girl", {12, -1});
        withStates(*girl, {"Walk"}).setEnabled(false);  // the scene keeps her still until she walks
        girlTo = &at("GirlPos", {3, -1});
        door = &at("DoorArrow", {-8, 0});
        eyes = &at("Eyes", {12, 0});
        hand = &at("Hand", {0, 0}, false);
        panelButton = &at("PanelButton", {0, -4}, false);
        popup = &at("Popup", {0, 4}, false);
        more = &at("More", {-2, -4}, false);
        // Entry 0 is the button for "STORY" and entry 1 the one for "LEVEL".
        next = {&at("Next", {2, -4}, false), &at("NextLevel", {2, -4}, false)};
        arrows = {&at("Arrow0", {-7, 4}, false), &at("Arrow1", {1, 4}, false)};

        tl::SceneObject& game = engine.createObject("Game");
        garden = &game.addComponent<Garden>([&](Garden& g) {
            g.MoreBtn = more;
            for (int i = 0; i < kPieces; ++i) {
                g.PieceArr.emplace_back(pieces[i]);
                g.Pieces.emplace_back(bodies[i]);
            }
            for (int i = 0; i < 7; ++i) g.panelArr.emplace_back(placed[i]);
            g.HouseArr = {house[0], house[1], house[2], house[3]};
            g.Arrow = {arrows[0], arrows[1]};
            g.NextArr = {next[0], next[1]};
            g.Panelvar = panel;
            g.panelpos = panelIn;
            g.objhitpos = hit;
            g.panelendpos = panelOut;
            g.Girl = girl;
            g.girlpos = girlTo;
            g.woodpos = wood;
            g.DoorArrow = door;
            g.EyeBlink = eyes;
            g.Hand = hand;
            g.PanelButton = panelButton;
            g.Compopup = {popup};
        });
        garden->onCompleteGarden.addListener([this] { ++completions; });
        frame();
    }

    // Three seconds for the stage to open, then seven taps, then the 2 s after which tapped pieces
    // are removed. The last 0.05 makes sure that the removals are over.
    void knockDownSeven() {
        advance(3.0f);
        for (int i = 0; i < 7; ++i) garden->PieceDown(i);
        advance(2.05f);
    }
    // `n` has to be the object's own index, as it decides which placed form is shown.
    void dropAt(tl::SceneObject* obj, glm::vec2 w, int n) {
        garden->BeginDrag(obj);
        place(obj, w);
        garden->endDrag(n);
    }
    // The second's wait lets the panel arrive first. Each object is then dropped 1 unit from the
    // target, far inside the limit of 5, and the seventh drop sends the panel out again.
    void placeAllItems() {
        garden->panelview();
        advance(1.0f);
        for (int i = 0; i < 7; ++i) dropAt(items[i], {-2.0f, 1.0f}, i);
    }
};

TEST_F(GardenScene, TheStartSoundIsHeardAtOnceThenTheFirstStageOpensAfterThreeSeconds) {
    // The settings manager had no audio manager yet: the garden had it found before its sound.
    EXPECT_EQ(played("particleSrc1"), std::vector<std::string>{"part12"});
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    for (auto* p : placed) EXPECT_FALSE(p->activeSelf());
    for (auto* p : pieces) EXPECT_FALSE(draggable(p));
    // The checks at 2.9 s and 3.05 s enclose the opening at 3 s.
    advance(2.9f);
    EXPECT_FALSE(arrows[0]->activeSelf());
    advance(0.15f);
    EXPECT_TRUE(arrows[0]->activeSelf());
    EXPECT_TRUE(arrows[1]->activeSelf());
    for (auto* p : pieces) EXPECT_TRUE(draggable(p));
    EXPECT_GE(stops("particleSrc1"), 1) << "the greeting stops when the first stage opens";
}

TEST_F(GardenScene, ATappedPieceFallsAndIsRemovedTwoSecondsLaterCountedOnceHoweverOftenTapped) {
    advance(3.0f);
    const tl::Ref<tl::SceneObject> piece(pieces[0]);  // reads empty once the piece is gone
    const float y0 = where(pieces[0]).y;
    garden->PieceDown(0);
    garden->PieceDown(0);
    EXPECT_TRUE(bodies[0]->isSimulated());
    EXPECT_FALSE(draggable(pieces[0])) << "a falling piece takes no more taps";
    advance(1.0f);
    EXPECT_LT(where(pieces[0]).y, y0 - 1.0f) << "it falls under gravity";
    // This brings the time since the tap to 2 s, so the next tap falls on the moment of removal.
    advance(1.0f);
    garden->PieceDown(0);  // once more while it is being removed
    frame();
    EXPECT_FALSE(piece);
    EXPECT_EQ(garden->count, 1);
    // Longer than the 2 s delay, so a removal started by one of the repeated taps would have been
    // counted by now.
    advance(3.0f);
    EXPECT_EQ(garden->count, 1);
}

TEST_F(GardenScene, TheSeventhRemovalPopsUpThePanelButtonAndAnEighthPieceStillFallingIsLeft) {
    advance(3.0f);
    for (int i = 0; i < 7; ++i) garden->PieceDown(i);
    // The eighth piece is tapped one second after the others, so its removal would be due at 3 s,
    // after the seventh has ended the stage at 2 s.
    advance(1.0f);
    garden->PieceDown(7);  // an eighth piece, still waiting when the seventh is removed
    advance(1.05f);
    // The seventh removal sets the count back to 0, ready for counting the panel's objects.
    EXPECT_EQ(garden->count, 0);
    EXPECT_TRUE(panelButton->activeSelf());
    EXPECT_LT(panelButton->transform().localScale().x, 1.0f) << "it pops up from 0";
    // About 4 s after the first taps and so past the eighth piece's time: its removal was dropped,
    // though its body is still falling.
    advance(2.0f);
    EXPECT_FALSE(pieces[7]->isDestroyed());  // still there, so the pointer is safe
    EXPECT_TRUE(bodies[7]->isSimulated());
    EXPECT_EQ(garden->count, 0) << "the eighth removal does not count";
    EXPECT_FLOAT_EQ(panelButton->transform().localScale().x, 1.0f);
}

TEST_F(GardenScene, ThePanelSlidesInAndItsObjectsArePlacedCloserThanFive) {
    knockDownSeven();
    garden->panelview();
    EXPECT_TRUE(logs.contains("PanelCome"));
    advance(0.5f);
    // At constant speed the panel would be at 10.5, halfway from 14 to 7. Being below 8 means it
    // has done more than 6 of its 7 units.
    EXPECT_LT(where(panel).x, 8.0f) << "ease-out: most of the way after half the time";
    advance(0.55f);
    EXPECT_EQ(where(panel), where(panelIn));
    // Read only now that the panel has stopped, because the objects moved along with it.
    const glm::vec3 home = where(items[0]);
    // The target is at x = -2, so 3 is exactly 5 away and the object returns home; 2.99 is close
    // enough.
    dropAt(items[0], {3.0f, 0.0f}, 0);  // exactly 5 from the target
    EXPECT_EQ(where(items[0]), home);
    EXPECT_FALSE(placed[0]->activeSelf());
    dropAt(items[0], {2.99f, 0.0f}, 0);
    EXPECT_FALSE(items[0]->activeSelf());
    EXPECT_TRUE(placed[0]->activeSelf());
    EXPECT_EQ(played("dropSrc").size(), 1u);
    EXPECT_EQ(garden->count, 1);
    garden->endDrag(0);  // a stray second end event places nothing
    EXPECT_EQ(garden->count, 1);
}

TEST_F(GardenScene, TheSeventhObjectSendsThePanelOutAndTheGirlWalksIn) {
    knockDownSeven();
    placeAllItems();
    // The seventh drop sets the flag and clears the count at once, while the panel is still
    // leaving. The girl waits until it is gone.
    EXPECT_TRUE(garden->IsWoodenWays);
    EXPECT_EQ(garden->count, 0);
    EXPECT_FALSE(eyes->activeSelf());
    EXPECT_FALSE(animating(*girl));
    advance(1.05f);
    EXPECT_EQ(where(panel), where(panelOut));
    EXPECT_TRUE(animating(*girl)) << "walking";
    // The wooden parts open as the walk begins, before the hand points to them.
    EXPECT_TRUE(draggable(house[0]));
    EXPECT_TRUE(draggable(house[1]));
    advance(1.5f);
    // She walks 9 units, from x = 12 to 3, in 3 s at an even pace, so after half of it she is at
    // 7.5.
    EXPECT_NEAR(where(girl).x, 7.5f, 0.2f);
    advance(1.55f);
    EXPECT_EQ(where(girl), where(girlTo));
    EXPECT_FALSE(animating(*girl));
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_TRUE(hand->activeSelf()) << "the hand shows the first part's way";
}

TEST_F(GardenScene, TheWoodenPartsInEitherOrderShowTheirOwnPlacedFormsThenTheGardenIsDone) {
    knockDownSeven();
    placeAllItems();
    // Covers the panel's way out (1 s) and the walk (3 s).
    advance(4.2f);
    dropAt(house[1], {-1.0f, -3.0f}, 1);  // exactly 3 away: it stays where it was let go
    // A missed part stays where it was dropped, whereas a missed object of the panel goes back.
    EXPECT_EQ(where(house[1]), glm::vec3(-1, -3, 90));
    EXPECT_TRUE(house[1]->activeSelf());
    dropAt(house[1], {-1.01f, -3.0f}, 1);
    EXPECT_FALSE(house[1]->activeSelf());
    EXPECT_TRUE(house[3]->activeSelf()) << "part 1 shows entry 3 though it came first";
    EXPECT_FALSE(house[2]->activeSelf());
    EXPECT_EQ(completions, 0);
    // The seven sounds come from the panel's objects placed before.
    EXPECT_TRUE(played("dropSrc").size() == 7u) << "wooden parts make no drop sound";
    // Half a unit from the target. The garden is complete only when both parts are in, whichever
    // came first.
    dropAt(house[0], {-4.0f, -2.5f}, 0);
    EXPECT_TRUE(house[2]->activeSelf());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(logs.contains("GARDEN"));
}

TEST_F(GardenScene, TheEndShowsTheMoreButtonAndTheButtonOfTheMode) {
    struct Case {
        const char* mode;
        bool story, level;
    };
    for (const Case& c :
         {Case{"STORY", true, false}, Case{"LEVEL", false, true}, Case{"DEMO", false, false}}) {
        SCOPED_TRACE(c.mode);
        CommonManager::IsGameMode = c.mode;
        // The buttons of the case before are hidden again, so each case shows only its own.
        for (auto* o : {more, next[0], next[1]}) o->setActive(false);
        garden->nextScene();
        EXPECT_TRUE(more->activeSelf());
        EXPECT_EQ(next[0]->activeSelf(), c.story);
        EXPECT_EQ(next[1]->activeSelf(), c.level);
    }
    // The mode is static and this fixture does not restore it, so it would carry over into the
    // tests that follow.
    CommonManager::IsGameMode = "STORY";
}

TEST_F(GardenScene, ShortListsAreOneLineAndASkippedStep) {
    advance(3.0f);
    garden->PieceDown(9);
    EXPECT_EQ(logs.count("Garden Game: PieceArr has no entry 9 (8 entries)"), 1);
    // Only the list of bodies is cut; the piece itself is still in `PieceArr` and can be tapped.
    garden->Pieces.resize(2);  // piece 3 has no body: it does not fall but is still removed
    const tl::Ref<tl::SceneObject> piece(pieces[3]);
    garden->PieceDown(3);
    EXPECT_EQ(logs.count("Garden Game: Pieces has no entry 3 (2 entries)"), 1);
    advance(2.05f);
    EXPECT_FALSE(piece) << "removed";
    // Only piece 3 counts; the tap on the missing piece 9 added nothing.
    EXPECT_EQ(garden->count, 1);
    // Entry 1, the button for "LEVEL", is now missing. That step is skipped and the other button
    // still appears.
    garden->NextArr.resize(1);
    CommonManager::IsGameMode = "LEVEL";
    garden->nextScene();
    CommonManager::IsGameMode = "STORY";
    EXPECT_TRUE(more->activeSelf());
    EXPECT_EQ(logs.count("Garden Game: NextArr has no entry 1 (1 entries)"), 1);
}

}  // namespace
