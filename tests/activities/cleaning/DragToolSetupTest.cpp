// The placement step: pieces onto their targets by distance, what a placement hides and shows,
// misses going back upright with their own picture, the slide in and out, the pop-up, the popup
// that holds the set back, the end buttons and short scene data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/cleaning/DragToolSetup.h"
#include "platform/anim/Animator.h"
#include "support/CleaningFixture.h"

namespace {

/// A set "Set" at (0, 0) with pieces "Sponge", "Soap", "Duck" at (-6, -3 + 2i), their targets on a
/// shelf at (4, -2 + 2i), the broken shelf pieces and the old marks hidden when placed, the slide
/// positions (out (0, -8), in (0, 0)), a hint hand, a reward burst, end buttons and a drag parent.
struct SetupRoom : cleaningtest::CleaningFixture {
    tl::SceneObject *set = nullptr, *hand = nullptr, *next = nullptr, *more = nullptr, *ad = nullptr,
                    *top = nullptr;
    tl::SceneObject *outPos = nullptr, *inPos = nullptr;
    // Entry i of all four lists belongs to piece i, and the component's own lists are filled from
    // them in the same order, so shortening one list in a test leaves the later pieces without
    // that part.
    std::vector<tl::SceneObject*> pieces, targets, marks, broken;
    tl::ParticleSystem* reward = nullptr;
    DragToolSetup* ds = nullptr;

    // The hook runs while the component is being configured, after the defaults and before the
    // frame that starts it. A test can therefore replace or shorten scene data that the start then
    // reads.
    void build(const std::function<void(DragToolSetup&)>& setup = {}) {
        outPos = &marker("Out", {0, -8});
        inPos = &marker("In", {0, 0});
        top = &marker("Top", {0, 0});
        set = &marker("Set", {0, 0});
        set->addComponent<tl::RectTransform>([](tl::RectTransform& r) { r.size = {1920, 1080}; });
        const char* names[] = {"Sponge", "Soap", "Duck"};
        for (int i = 0; i < 3; ++i) {
            const float y = static_cast<float>(i);
            pieces.push_back(&item(names[i], {-6.0f, -3.0f + 2.0f * y}, set));
            targets.push_back(&item(std::string(names[i]) + "Place", {4.0f, -2.0f + 2.0f * y}, set));
            marks.push_back(&item(std::string(names[i]) + "Mark", {-6.0f, -3.0f + 2.0f * y}, set));
            broken.push_back(&item(std::string(names[i]) + "Crack", {4.0f, -2.0f + 2.0f * y}, set));
            // A mark lies exactly on its piece and a crack exactly on its target, so as pointer
            // targets they could take the touch meant for the piece.
            for (auto* decor : {marks.back(), broken.back()})
                decor->getComponent<tl::Image>()->pointerTarget = false;
        }
        hand = &item("Hand", {0, 0}, nullptr, {120, 120});
        hand->getComponent<tl::Image>()->pointerTarget = false;
        hand->setActive(false);
        next = &item("Next", {2, -4});
        more = &item("More", {-2, -4});
        ad = &item("Banner", {0, 4});
        for (auto* o : {next, more, ad}) o->setActive(false);
        reward = &marker("Reward", {0, 0}).addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
            p.playOnAwake = false;
        });
        ds = &set->addComponent<DragToolSetup>([&](DragToolSetup& d) {
            for (auto* o : pieces) d.dragObjs.emplace_back(o);
            for (auto* o : targets) d.endObjs.emplace_back(o);
            for (auto* o : marks) d.tempArr.emplace_back(o);
            for (auto* o : broken) d.BrokenPiece.emplace_back(o);
            d.movePoses = {outPos, inPos};
            // The reach the tests work around: a drop 0.9 from the target is a placement, one 1.05
            // away is a miss.
            d.hitValue = 1.0f;
            d.startRotateZ = 20.0f;
            d.hand = hand;
            d.rewP = reward;
            d.nextBtn = next;
            d.moreBtn = more;
            d.hAd = ad;
            d.outerparent = top;
            d.defaultStart = true;
            bindDone(d.OnComplete);
            // Must stay last, or the defaults above would overwrite what the test set.
            if (setup) setup(d);
        });
        // The handlers are bound by component and method name on the set, so this comes after the
        // component has been added.
        for (auto* p : pieces) dragEvents(*p, *set, "DragToolSetup", "BeginDrag", "onDrag", {"EndDrag"});
        frame();  // start
    }
    void placeAll() {
        // The targets are hidden until filled, but their transforms still give the place to drop
        // at.
        for (size_t i = 0; i < pieces.size(); ++i) drag(*pieces[i], at(*targets[i]));
    }
};

TEST_F(SetupRoom, ThreePlacementsEndTheStepRightAfterTheThird) {
    build();
    // The start renames the pieces to their index, which is also how the refusal message names
    // them.
    EXPECT_EQ(pieces[1]->name(), "1");
    for (auto* t : targets) EXPECT_FALSE(t->activeSelf());
    EXPECT_TRUE(ds->out());
    EXPECT_TRUE(hand->activeSelf());
    // Target 0 is at (4, -2), so the drop at (4.9, -2) is 0.9 away and inside the reach of 1.
    drag(*pieces[0], at(*targets[0]) + glm::vec2(0.9f, 0.0f));
    EXPECT_FALSE(pieces[0]->activeSelf());
    EXPECT_TRUE(targets[0]->activeSelf());
    EXPECT_FALSE(marks[0]->activeSelf());
    EXPECT_FALSE(broken[0]->activeSelf());
    EXPECT_TRUE(marks[1]->activeSelf());
    EXPECT_EQ(starts("dropSrc"), 1);
    EXPECT_TRUE(reward->isPlaying());
    // The burst was built at (0, 0), so a height of -2 shows that the placement moved it.
    EXPECT_NEAR(reward->object().transform().position().y, -2.0f, 1e-4);
    EXPECT_FALSE(hand->activeSelf());  // and it does not come back
    drag(*pieces[1], at(*targets[1]));
    // Two of three are placed, so nothing may have been reported yet.
    EXPECT_TRUE(probe->calls.empty());
    drag(*pieces[2], at(*targets[2]));
    // With no closing slide the report comes within the third drop itself; no time is advanced
    // before this check.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
    EXPECT_EQ(ds->placed(), 3);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(SetupRoom, AMissJustOutsideTheReachGoesBackUprightWithItsOwnPicture) {
    // Pictures are matched by index: entry 0 is an empty sprite, entry 1 is the one for the piece
    // dragged here, and piece 2 has no entry.
    build([](DragToolSetup& d) { d.dragSprs = {tl::Sprite(), uitest::makeSprite("soap_wet", 200, 100)}; });
    const tl::Sprite own = uitest::makeSprite("soap", 150, 150);
    // Set after the start has run, so the miss can only restore it if the component reads the
    // piece's picture later than its start.
    pieces[1]->getComponent<tl::Image>()->sprite = own;
    const glm::vec2 home = at(*pieces[1]);
    press(*pieces[1]);
    // The target is at (4, 0), so the finger at (5.05, 0) is 1.05 away, just past the reach of 1.
    moveFinger(at(*targets[1]) + glm::vec2(1.05f, 0.0f));
    EXPECT_NEAR(pieces[1]->transform().eulerAngles().z, 20.0f, 1e-3);
    EXPECT_EQ(pieces[1]->getComponent<tl::Image>()->sprite.id(), "soap_wet");
    EXPECT_EQ(pieces[1]->transform().parent(), &top->transform());
    lift();
    EXPECT_TRUE(pieces[1]->activeSelf());
    EXPECT_NEAR(at(*pieces[1]).x, home.x, 1e-4);
    EXPECT_NEAR(at(*pieces[1]).y, home.y, 1e-4);
    EXPECT_NEAR(pieces[1]->transform().eulerAngles().z, 0.0f, 1e-3);
    EXPECT_EQ(pieces[1]->getComponent<tl::Image>()->sprite.id(), "soap");
    // The size has to follow the picture back: 150 by 150 belongs to "soap", while the held
    // picture is 200 by 100.
    EXPECT_EQ(pieces[1]->getComponent<tl::RectTransform>()->size, glm::vec2(150.0f, 150.0f));
    EXPECT_FALSE(targets[1]->activeSelf());
    EXPECT_EQ(ds->placed(), 0);
    // It stays under the parent it was picked up into.
    EXPECT_EQ(pieces[1]->transform().parent(), &top->transform());
}

TEST_F(SetupRoom, WithADragParentAPieceGoesBackUnderItAtItsFormerIndexAndItsAnimationRunsOnlyWhileHeld) {
    tl::SceneObject* shelf = nullptr;
    tl::SceneObject* bubbles = nullptr;
    build([&](DragToolSetup& d) {
        shelf = &marker("Shelf", {0, 0});
        // One child already under the shelf makes the index check meaningful: the held piece has
        // to come after it, at 1.
        marker("First", {0, 0}, shelf);
        bubbles = &marker("Bubbles", {0, 0});
        bubbles->addComponent<tl::Animator>().setEnabled(false);
        // The fixture has already set outerparent, so this also shows that dragParent wins when
        // both are given.
        d.dragParent = shelf;
        d.animators = {bubbles};
    });
    press(*pieces[0]);
    moveFinger({-3, 0}, 3);
    EXPECT_EQ(pieces[0]->transform().parent(), &shelf->transform());
    EXPECT_EQ(pieces[0]->transform().siblingIndex(), 1);  // last: drawn on top
    EXPECT_TRUE(bubbles->getComponent<tl::Animator>()->enabled());
    lift();
    EXPECT_FALSE(bubbles->getComponent<tl::Animator>()->enabled());
    EXPECT_EQ(pieces[0]->transform().parent(), &shelf->transform());
}

TEST_F(SetupRoom, ThePopUpGrowsTheSetFromNothingToItsOwnScale) {
    build([this](DragToolSetup& d) {
        d.ispopUp = true;
        // Set before the start, because the scale the set has then is the one the pop-up must grow
        // back to.
        set->transform().setLocalScale({0.8f, 0.8f, 1.0f});
    });
    // A bound and not an exact zero, since the growth may already have taken its first step in the
    // starting frame.
    EXPECT_LT(set->transform().localScale().x, 0.1f);
    advance(1.05f);
    EXPECT_NEAR(set->transform().localScale().x, 0.8f, 1e-4);
}

TEST_F(SetupRoom, TheSetSlidesInBeforeItCanBeUsedAndOutBeforeItReports) {
    build([](DragToolSetup& d) {
        d.isFirstMove = true;
        d.isLastMove = true;
    });
    EXPECT_FALSE(ds->out());
    EXPECT_LT(at(*set).y, -7.5f);  // sliding in from (0, -8)
    advance(1.05f);
    EXPECT_NEAR(at(*set).y, 0.0f, 1e-4);
    EXPECT_TRUE(ds->out());
    placeAll();
    // The third placement only begins the slide out; the report waits until the set has arrived at
    // the out position, entry 0 of movePoses.
    EXPECT_TRUE(probe->calls.empty());
    advance(1.05f);
    EXPECT_NEAR(at(*set).y, -8.0f, 1e-4);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
}

TEST_F(SetupRoom, ASetHiddenAtTheEndWithoutAPanelSlidesOutReportsAndStaysHidden) {
    build([](DragToolSetup& d) {
        d.isLastMove = true;
        d.isLastHide = true;
    });
    placeAll();
    EXPECT_TRUE(probe->calls.empty());
    advance(1.05f);
    EXPECT_NEAR(at(*set).y, -8.0f, 1e-4);
    // Being hidden must not cost the report: the set is inactive here, yet the handler below has
    // been called once.
    EXPECT_FALSE(set->activeSelf());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
}

TEST_F(SetupRoom, WithAPanelThePanelSlidesAndWithoutSlidePositionsItStartsAtOnce) {
    tl::SceneObject* panel = nullptr;
    build([&](DragToolSetup& d) {
        panel = &marker("Panel", {0, 0});
        d.panel = panel;
        d.isFirstMove = true;
        d.isLastMove = true;
        // With a panel an empty list is accepted without a log line, and both slides are skipped:
        // the set is usable at once and the last placement reports immediately.
        d.movePoses.clear();
    });
    EXPECT_TRUE(ds->out());  // a panel and no positions: no slide
    EXPECT_FALSE(logged("movePoses needs entries"));
    placeAll();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
}

TEST_F(SetupRoom, ShortSlidePositionsAreOneLineAndNoSlide) {
    build([](DragToolSetup& d) {
        d.isFirstMove = true;
        // Leaves only the out position. Without a panel this is logged, and the set falls back to
        // starting where it stands instead of waiting for a slide that cannot run.
        d.movePoses.resize(1);
    });
    EXPECT_TRUE(logged("isFirstMove: movePoses needs entries 0 and 1 (1 entries); there is no slide"));
    EXPECT_TRUE(ds->out());
}

TEST_F(SetupRoom, APopupHoldsTheSetBackUntilItIsClosed) {
    tl::SceneObject* popup = nullptr;
    build([&](DragToolSetup& d) {
        popup = &item("Popup", {0, 3}, nullptr, {400, 200});
        popup->setActive(false);
        d.myPopup = popup;
    });
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(ds->out());
    // The fixture gives the set no UiGroup, so the component has added one, and it keeps touches
    // off the pieces while the popup is open.
    EXPECT_FALSE(set->getComponent<tl::UiGroup>()->blocksPointer());
    drag(*pieces[0], at(*targets[0]));
    EXPECT_TRUE(pieces[0]->activeSelf());
    ds->ClosePopup();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(ds->out());
    // The same drag that did nothing before ClosePopup now places the piece, so the popup was all
    // that held it back.
    drag(*pieces[0], at(*targets[0]));
    EXPECT_FALSE(pieces[0]->activeSelf());
}

TEST_F(SetupRoom, TheEndButtonsAndWhatIsShortOfThem) {
    // Piece 2 loses its mark. Its placement logs the gap but still counts, so the step reaches 3.
    build([](DragToolSetup& d) { d.tempArr.resize(2); });
    placeAll();
    EXPECT_TRUE(logged("tempArr has no entry 2 (2 entries)"));
    EXPECT_EQ(ds->placed(), 3);
    ds->LevelFinished1();
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(more->activeSelf());
    EXPECT_TRUE(ad->activeSelf());
    // A missing button costs one log line and the call still returns normally.
    ds->nextBtn = nullptr;
    ds->LevelFinished1();
    EXPECT_TRUE(logged("nextBtn is not set"));
}

TEST_F(SetupRoom, APieceWithoutATargetIsRefused) {
    build([](DragToolSetup& d) { d.endObjs.resize(2); });
    // (4, 2) is exactly where the third shelf object stands, so the refusal comes from the missing
    // list entry and not from the distance.
    drag(*pieces[2], {4, 2});
    EXPECT_TRUE(logged("piece \"2\" has no target in endObjs (2 entries); the drag is refused"));
    EXPECT_TRUE(pieces[2]->activeSelf());
    EXPECT_NEAR(at(*pieces[2]).x, -6.0f, 1e-4);
}

TEST_F(SetupRoom, ATargetWithoutItsPieceIsLeftOutAndTheStepStillEnds) {
    build([](DragToolSetup& d) {
        // Entry 0 now has a piece but no target and entry 2 a target but no piece. Only entry 1 is
        // whole, so the number to place drops to one and a single placement ends the step.
        d.dragObjs.resize(2);
        d.endObjs[0] = nullptr;
    });
    EXPECT_TRUE(logged("endObjs[0] has no target; it is left out of the pieces to place"));
    EXPECT_TRUE(logged("endObjs[2] has no piece; it is left out of the pieces to place"));
    drag(*pieces[1], at(*targets[1]));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
}

}  // namespace
