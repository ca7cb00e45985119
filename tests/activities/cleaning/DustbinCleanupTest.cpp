// The dustbin: objects found by name, pieces and bins named by group, drops by distance and
// group, the lid swinging while a piece is near, the counter, the fridge form's recolouring,
// freeze mode, the end with and without a bound handler, and short scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "activities/cleaning/DustbinCleanup.h"
#include "platform/fx/ParticleSystem.h"
#include "support/CleaningFixture.h"

namespace {

/// A room with a dustbin object "Bins" at the origin holding its bins (bin k at (3 + 4k, 0), each
/// with a "Lid"), the slide positions (out (12, 0), in (3, 0)), the pieces under "Rubbish"
/// (piece i at (-7 + 1.5 i, -3)) and their placed forms under "Forms" (at (-7 + 1.5 i, 3)), a hint
/// hand, a popup, a counter and a star burst.
struct DustbinRoom : cleaningtest::CleaningFixture {
    tl::SceneObject *bins = nullptr, *rubbish = nullptr, *forms = nullptr, *hand = nullptr, *popup = nullptr;
    tl::SceneObject *outPos = nullptr, *inPos = nullptr, *lid = nullptr;
    std::vector<tl::SceneObject*> bin, pieces, placed;
    tl::Text* counter = nullptr;
    tl::ParticleSystem* star = nullptr;
    DustbinCleanup* dc = nullptr;
    /// Runs after the room is made, before the component's start.
    std::function<void()> beforeStart;

    void build(int nPieces, int nBins, const std::function<void(DustbinCleanup&)>& set = {},
               int nForms = -1) {
        bins = &marker("Bins", {0, 0});
        for (int k = 0; k < nBins; ++k) {
            bin.push_back(&item("Dustbin", {3.0f + 4.0f * static_cast<float>(k), 0.0f}, bins, {200, 240}));
            tl::SceneObject& l =
                item("Lid", {3.0f + 4.0f * static_cast<float>(k), 1.2f}, bin.back(), {220, 40});
            if (k == 0) lid = &l;
        }
        outPos = &marker("DustBinOutPos", {12, 0}, bins);
        inPos = &marker("DustBinInPos", {3, 0}, bins);
        rubbish = &marker("Rubbish", {0, 0});
        forms = &marker("Forms", {0, 0});
        for (int i = 0; i < nPieces; ++i)
            pieces.push_back(
                &item("Piece" + std::to_string(i), {-7.0f + 1.5f * static_cast<float>(i), -3.0f}, rubbish));
        for (int i = 0; i < (nForms < 0 ? nPieces : nForms); ++i) {
            placed.push_back(
                &item("Form" + std::to_string(i), {-7.0f + 1.5f * static_cast<float>(i), 3.0f}, forms));
            placed.back()->getComponent<tl::Image>()->color = {0.5f, 0.5f, 0.5f, 0.5f};
        }
        hand = &item("Hand", {0, 0}, nullptr, {120, 120});
        hand->getComponent<tl::Image>()->pointerTarget = false;  // as the HintHand prefab's
        hand->setActive(false);
        popup = &item("Popup", {0, 4}, nullptr, {600, 200});
        popup->setActive(false);
        counter = &item("Counter", {0, 5}).addComponent<tl::Text>();
        star = &marker("Star", {0, 0}).addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
            p.playOnAwake = false;
            p.looping = false;
        });
        dc = &bins->addComponent<DustbinCleanup>([&](DustbinCleanup& d) {
            d.DragObjectParent = rubbish;
            d.DragEndObjectParent = forms;
            d.HandArrow = hand;
            d.dragPopup = popup;
            d.dragCountText = counter;
            d.StarParticle = star;
            if (set) set(d);
        });
        for (tl::SceneObject* p : pieces)
            dragEvents(*p, *bins, "DustbinCleanup", "beginDragItems", "onDragItems", {"EndDragItems"});
        if (beforeStart) beforeStart();
        frame();  // start
    }
    /// World point `d` left of bin k's centre.
    glm::vec2 leftOf(int k, float d) const { return at(*bin[static_cast<size_t>(k)]) - glm::vec2(d, 0.0f); }
};

TEST_F(DustbinRoom, FindsItsObjectsByNameAndNamesThePiecesAndBinsByGroup) {
    build(5, 2, [](DustbinCleanup& d) { d.ItemSeparator = {"3", "2"}; });
    ASSERT_EQ(dc->DragObjects.size(), 5u);
    ASSERT_EQ(dc->DragHit.size(), 2u);
    ASSERT_EQ(dc->DragEndObjects.size(), 5u);
    const char* names[] = {"DragObjects-0-0", "DragObjects-0-1", "DragObjects-0-2", "DragObjects-1-3",
                           "DragObjects-1-4"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pieces[static_cast<size_t>(i)]->name(), names[i]);
    EXPECT_EQ(bin[0]->name(), "0");
    EXPECT_EQ(bin[1]->name(), "1");
    EXPECT_EQ(dc->DustbinLid.get(), lid);
    EXPECT_EQ(dc->dustbinMovePoses[0].get(), outPos);
    EXPECT_EQ(dc->dustbinMovePoses[1].get(), inPos);
    EXPECT_EQ(dc->tempArr, (std::vector<int>{3, 2}));
    for (tl::SceneObject* f : placed) EXPECT_FALSE(f->activeSelf());
    // Dragging began at once: pieces touchable, the hint hand going from piece 0 to bin 0, the popup.
    EXPECT_TRUE(pieces[0]->getComponent<tl::UiGroup>()->interactable());
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(counter->text, "0 / 5");
}

TEST_F(DustbinRoom, ADropCountsOnlyCloserThanThreeToItsOwnBin) {
    build(5, 2, [](DustbinCleanup& d) { d.ItemSeparator = {"3", "2"}; });
    const glm::vec2 start = at(*pieces[0]);
    // 3.0 from its bin is a miss: back at once, nothing counted, the hand and popup unchanged.
    drag(*pieces[0], leftOf(0, 3.0f));
    EXPECT_TRUE(pieces[0]->activeSelf());
    EXPECT_NEAR(at(*pieces[0]).x, start.x, 1e-4);
    EXPECT_EQ(dc->CompletedItems, 0);
    EXPECT_FALSE(hand->activeSelf());  // the first touch stops the hint hand
    EXPECT_TRUE(popup->activeSelf());
    // Group 1's piece on bin 0 is refused however close.
    drag(*pieces[3], at(*bin[0]));
    EXPECT_TRUE(pieces[3]->activeSelf());
    EXPECT_EQ(dc->CompletedItems, 0);
    // 2.9 from its bin: placed.
    drag(*pieces[0], leftOf(0, 2.9f));
    EXPECT_FALSE(pieces[0]->activeSelf());
    EXPECT_NEAR(at(*pieces[0]).x, start.x, 1e-4);  // hidden where it was picked up
    EXPECT_TRUE(placed[0]->activeSelf());
    EXPECT_EQ(DustbinCleanup::curEndObj.get(), placed[0]);
    EXPECT_EQ(dc->CompletedItems, 1);
    EXPECT_EQ(counter->text, "1 / 5");
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(star->isAlive() || star->isPlaying());
    EXPECT_NEAR(star->object().transform().position().x, leftOf(0, 2.9f).x, 1e-4);  // where it went in
    EXPECT_EQ(starts("revealSrc"), 1);
    EXPECT_EQ(placed[0]->getComponent<tl::Image>()->color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    drag(*pieces[3], at(*bin[1]));
    EXPECT_FALSE(pieces[3]->activeSelf());
    EXPECT_TRUE(placed[3]->activeSelf());
}

TEST_F(DustbinRoom, TheLidSwingsOpenWhileAPieceIsNearAndShutsWhenOneGoesIn) {
    build(2, 2, [](DustbinCleanup& d) {
        d.CanLidAnimMode = true;
        d.ItemSeparator = {"1", "1"};
    });
    auto lidZ = [&] { return lid->transform().eulerAngles().z; };
    // Bin 1's piece carried over bin 0 opens bin 0's lid.
    press(*pieces[1]);
    moveFinger(leftOf(0, 2.5f));
    EXPECT_TRUE(loggedNumber(2.5f));  // every drag event logs the distance to the first bin
    advance(1.1f);
    EXPECT_NEAR(lidZ(), 320.0f, 0.01f);
    moveFinger(leftOf(0, 4.0f), 3);
    advance(1.1f);
    EXPECT_NEAR(lidZ(), 0.0f, 0.01f);
    moveFinger(leftOf(0, 1.0f), 3);
    advance(1.1f);
    EXPECT_NEAR(lidZ(), 320.0f, 0.01f);
    // Let go there (the wrong bin): the piece returns, the lid stays open.
    lift();
    advance(1.1f);
    EXPECT_TRUE(pieces[1]->activeSelf());
    EXPECT_NEAR(lidZ(), 320.0f, 0.01f);
    // A piece that goes in shuts it.
    drag(*pieces[0], leftOf(0, 1.0f));
    EXPECT_FALSE(pieces[0]->activeSelf());
    advance(1.1f);
    EXPECT_NEAR(lidZ(), 0.0f, 0.01f);
}

TEST_F(DustbinRoom, WithoutSeparatorsOneBinTakesEveryPieceAndTheEndIsRaisedOnce) {
    build(6, 1, [this](DustbinCleanup& d) {
        d.isStartMove = true;
        d.isEndMove = true;
        d.isLastHide = true;
        bindDone(d.onCompleteDrag);
    });
    EXPECT_EQ(dc->ItemSeparator, (std::vector<std::string>{"6"}));
    advance(1.1f);
    EXPECT_NEAR(at(*bin[0]).x, 3.0f, 1e-4);  // slid in from (12, 0)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pieces[static_cast<size_t>(i)]->name(), "DragObjects-0-" + std::to_string(i));
        EXPECT_FALSE(logged("DRAG AND DROP FINISHED"));
        drag(*pieces[static_cast<size_t>(i)], at(*bin[0]));
        EXPECT_EQ(counter->text, std::to_string(i + 1) + " / 6");
    }
    EXPECT_EQ(logged("DRAG AND DROP FINISHED"), 1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
    EXPECT_FALSE(bins->activeSelf());
    EXPECT_FALSE(bins->getComponent<tl::UiGroup>()->blocksPointer());
    advance(1.1f);
    EXPECT_NEAR(at(*bin[0]).x, 12.0f, 1e-4);  // slid out (tweens run on hidden objects too)
}

TEST_F(DustbinRoom, WithoutABoundHandlerTheEndOnlyLogsAndSlidesOut) {
    build(1, 1, [](DustbinCleanup& d) {
        d.isEndMove = true;
        d.isLastHide = true;
    });
    dc->onCompleteDrag.addListener([this] { probe->Again(); });  // a code listener is no bound handler
    drag(*pieces[0], at(*bin[0]));
    EXPECT_EQ(logged("DRAG AND DROP FINISHED"), 1);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(bins->activeSelf());
    EXPECT_EQ(bins->getComponent<tl::UiGroup>(), nullptr);
    advance(1.1f);
    EXPECT_NEAR(at(*bin[0]).x, 12.0f, 1e-4);
}

struct FridgeCase {
    const char* level;
    bool custom;
    bool white;
};
struct FridgeForm : DustbinRoom, ::testing::WithParamInterface<FridgeCase> {};

TEST_P(FridgeForm, OnlyTheFridgeWithItsCustomEndTurnsEachPlacedFormOpaqueWhite) {
    const FridgeCase c = GetParam();
    build(2, 1, [&](DustbinCleanup& d) {
        d.LevelName = c.level;
        d.CustomEndMode = c.custom;
        d.hideEndObjects = false;
    });
    EXPECT_TRUE(placed[1]->activeSelf());  // shown from the start, still grey
    drag(*pieces[1], at(*bin[0]));
    const glm::vec4 grey(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(placed[1]->getComponent<tl::Image>()->color, c.white ? glm::vec4(1.0f) : grey);
    EXPECT_EQ(placed[0]->getComponent<tl::Image>()->color, grey);
}

INSTANTIATE_TEST_SUITE_P(Cases, FridgeForm,
                         ::testing::Values(FridgeCase{"Fridge", true, true},
                                           FridgeCase{"fridge", true, false},
                                           FridgeCase{"Fridge", false, false}));

TEST_F(DustbinRoom, FreezeModeHoldsEveryDragUntilTheSceneUnfreezes) {
    build(3, 1, [](DustbinCleanup& d) { d.isFreezeMode = true; });
    drag(*pieces[0], at(*bin[0]));
    EXPECT_TRUE(dc->isFreeze);
    const glm::vec2 home = at(*pieces[1]);
    drag(*pieces[1], at(*bin[0]));
    EXPECT_TRUE(pieces[1]->activeSelf());
    EXPECT_NEAR(at(*pieces[1]).x, home.x, 1e-4);  // not even lifted
    EXPECT_EQ(dc->CompletedItems, 1);
    dc->Unfreeze();
    EXPECT_FALSE(dc->isFreeze);
    drag(*pieces[1], at(*bin[0]));
    EXPECT_FALSE(pieces[1]->activeSelf());
    EXPECT_TRUE(dc->isFreeze);  // freezeCount 1: every placement freezes again
}

TEST_F(DustbinRoom, ShortOrWrongSceneDataIsOneLineAndTheRestGoesOn) {
    // Two placed forms for three pieces, sizes adding up to 2 of 3, the hand pointing past the
    // pieces, no star burst.
    build(
        3, 1,
        [](DustbinCleanup& d) {
            d.ItemSeparator = {"2"};
            d.handStartObj = 5;
            d.StarParticle = nullptr;
        },
        2);
    EXPECT_TRUE(logged("ItemSeparator gives 2 items in all, there are 3; the rest join the last group"));
    EXPECT_EQ(pieces[2]->name(), "DragObjects-0-2");
    EXPECT_TRUE(logged("DragObjects has no entry 5 (3 entries)"));
    EXPECT_FALSE(hand->activeSelf());
    drag(*pieces[2], at(*bin[0]));
    EXPECT_TRUE(loggedExactly("Drag End Item Not Set"));
    EXPECT_TRUE(loggedExactly("Star Particle Not Set"));
    EXPECT_FALSE(pieces[2]->activeSelf());
    EXPECT_EQ(dc->CompletedItems, 1);
    // A piece whose name is not an item's is refused whole.
    pieces[0]->setName("rubbish");
    drag(*pieces[0], at(*bin[0]));
    EXPECT_TRUE(logged("piece \"rubbish\" is not named DragObjects-<group>-<index>; the drag is refused"));
    EXPECT_TRUE(pieces[0]->activeSelf());
    EXPECT_EQ(dc->CompletedItems, 1);
}

TEST_F(DustbinRoom, GroupsWithoutABinJoinTheLastBinsGroup) {
    build(3, 1, [](DustbinCleanup& d) { d.ItemSeparator = {"1", "2"}; });
    EXPECT_TRUE(logged("ItemSeparator has 2 groups for 1 bins; the groups past the last bin join it"));
    EXPECT_EQ(pieces[2]->name(), "DragObjects-0-2");
    for (auto* p : pieces) drag(*p, at(*bin[0]));
    EXPECT_TRUE(logged("DRAG AND DROP FINISHED"));
}

TEST_F(DustbinRoom, WithoutBinsOrHandTheFixedLinesAreWritten) {
    build(1, 0, [](DustbinCleanup& d) {
        d.CanLidAnimMode = true;
        d.isStartMove = true;
        d.HandArrow = nullptr;
    });
    EXPECT_TRUE(loggedExactly("Hand Pointer Missing"));
    EXPECT_TRUE(logged("isStartMove: there is no child \"Dustbin\" to slide"));
    drag(*pieces[0], {3, 0});
    EXPECT_TRUE(loggedExactly("Drag Hit Object Not Set"));
    EXPECT_TRUE(pieces[0]->activeSelf());
}

TEST_F(DustbinRoom, WithoutPiecesADragIsRefusedWithItsFixedLine) {
    build(0, 1);
    dc->beginDragItems(bin[0]);
    EXPECT_TRUE(loggedExactly("Drag Object Not Set"));
    EXPECT_FALSE(dc->curObj);
}

TEST_F(DustbinRoom, TheLastLidOfTheFirstBinIsTheOneThatSwings) {
    tl::SceneObject* second = nullptr;
    beforeStart = [&] { second = &item("Lid", {3, 1.5f}, bin[0], {220, 40}); };
    build(1, 2);
    EXPECT_EQ(dc->DustbinLid.get(), second);
}

}  // namespace
