// A cleaning tool in each of its modes: rubbing, filling, knocking off under physics, picking up on
// release and the shampoo's two steps; the popup that holds a tool back, the progress kept across
// drags, being done (bar, untouchable, hidden, OnComplete) and short scene data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/cleaning/CleanToolControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "support/CleaningFixture.h"

namespace {

/// A tool "Tool" at (-6, 0) over patches at (0, 0), (3, 0), (6, 0) (dust, alpha 1) with partners in
/// dust1 at the same places, a bar under a loader, a hint hand, an effect and a reward burst.
struct ToolRoom : cleaningtest::CleaningFixture {
    tl::SceneObject *tool = nullptr, *loader = nullptr, *bar = nullptr, *hand = nullptr, *part = nullptr;
    std::vector<tl::SceneObject*> dust, partners;
    tl::ParticleSystem *fx = nullptr, *reward = nullptr;
    CleanToolControl* ct = nullptr;

    std::vector<tl::Body2D*> bodies;

    /// The room; `patchAlpha` is the patches' alpha, `bodies` gives each a Body2D not simulated,
    /// `end` lists the tool's end-drag methods in order.
    void build(const std::function<void(CleanToolControl&)>& set = {}, float patchAlpha = 1.0f,
               bool withBodies = false, std::vector<std::string> end = {"EndDrag"}) {
        for (int i = 0; i < 3; ++i) {
            dust.push_back(
                &patch("Dirt" + std::to_string(i), {3.0f * static_cast<float>(i), 0.0f}, patchAlpha));
            if (withBodies)
                bodies.push_back(
                    &dust.back()->addComponent<tl::Body2D>([](tl::Body2D& b) { b.simulated = false; }));
            partners.push_back(
                &patch("Under" + std::to_string(i), {3.0f * static_cast<float>(i), 0.0f}, 1.0f));
        }
        loader = &item("Loader", {0, 5}, nullptr, {700, 44});
        loader->setActive(false);
        bar = &item("Bar", {-3.5f, 5}, loader, {700, 44});
        bar->transform().setLocalScale({0.01f, 1.0f, 1.0f});
        hand = &item("Hand", {0, 0}, nullptr, {120, 120});
        hand->getComponent<tl::Image>()->pointerTarget = false;
        hand->setActive(false);
        part = &patch("Shine", {0, -4}, 0.0f);
        fx = &marker("Fx", {0, 0}).addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
            p.playOnAwake = false;
            p.rateOverTime = 0;
        });
        fx->object().setActive(false);
        reward = &marker("Reward", {0, 0}).addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
            p.playOnAwake = false;
        });
        tool = &item("Tool", {-6, 0});
        ct = &tool->addComponent<CleanToolControl>([&](CleanToolControl& c) {
            for (auto* d : dust) c.dust.emplace_back(d);
            for (auto* d : partners) c.dust1.emplace_back(d);
            c.loader = loader;
            c.bar = bar;
            c.hand = hand;
            c.myPart = part;
            c.cleanParticle = fx;
            c.rewP = reward;
            c.hitValue = 1.0f;
            c.fadeValue = 0.05f;
            c.soundIndex = 1;
            c.defaultStart = true;
            bindDone(c.OnComplete);
            if (set) set(c);
        });
        dragEvents(*tool, *tool, "CleanToolControl", "BeginDrag", "onDrag", end, false);
        frame();  // start
    }
    /// Picks the tool up, puts it on `p` and holds it there for `events` drag events, then lets go.
    void scrubAt(glm::vec2 p, int events) {
        press(*tool);
        moveFinger(p, 1);
        for (int i = 1; i < events; ++i) moveFinger(p + glm::vec2(i % 2 ? 0.02f : 0.0f, 0.0f), 1);
        lift();
    }
    float barX() const { return bar->transform().localScale().x; }
    int completions() const { return static_cast<int>(probe->calls.size()); }
};

TEST_F(ToolRoom, RubbingClearsAPatchInTwentyStepsAndTheLastPatchAtOnceWhenDone) {
    build();
    EXPECT_TRUE(ct->working());
    EXPECT_TRUE(hand->activeSelf());  // from the tool to the first patch
    const glm::vec2 home = at(*tool);
    scrubAt({0, 0}, 10);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(starts("part1"), 1);
    EXPECT_NEAR(alphaOf(*dust[0]), 0.5f, 1e-4);
    EXPECT_NEAR(alphaOf(*dust[1]), 1.0f, 1e-6);  // out of reach
    EXPECT_NEAR(barX(), 0.5f / 3.0f, 1e-4);
    EXPECT_NEAR(alphaOf(*part), 0.5f / 3.0f, 1e-4);  // myPart follows the progress
    EXPECT_NEAR(at(*tool).x, home.x, 1e-4);          // let go: back where it was picked up
    EXPECT_TRUE(loader->activeSelf());
    scrubAt({0, 0}, 10);
    EXPECT_NEAR(alphaOf(*dust[0]), 0.0f, 1e-4);
    scrubAt({3, 0}, 20);
    EXPECT_EQ(completions(), 0);
    // The mean falls to 0.02 or below after 19 steps on the last patch: done, all cleared.
    scrubAt({6, 0}, 19);
    EXPECT_EQ(completions(), 1);
    for (auto* d : dust) EXPECT_EQ(alphaOf(*d), 0.0f);
    EXPECT_NEAR(barX(), 0.01f, 1e-6);
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_FALSE(ct->working());
    EXPECT_TRUE(tool->activeSelf());  // not hidden without isLastHide
    EXPECT_FALSE(tool->getComponent<tl::UiGroup>()->blocksPointer());
    EXPECT_NEAR(at(*tool).x, home.x, 1e-4);
    scrubAt({6, 0}, 5);  // untouchable now
    EXPECT_EQ(completions(), 1);
}

TEST_F(ToolRoom, FillingMakesPatchesAppearWhileTheirPartnersFadeAndKeepsThemFilled) {
    build(
        [](CleanToolControl& c) {
            c.isPlusMode = true;
            c.fadeValue = 0.25f;
            c.hitValue = 1.5f;
        },
        0.0f);
    scrubAt({0, 0}, 4);
    EXPECT_NEAR(alphaOf(*dust[0]), 1.0f, 1e-5);
    EXPECT_NEAR(alphaOf(*partners[0]), 0.0f, 1e-5);
    EXPECT_NEAR(barX(), 1.0f / 3.0f, 1e-4);
    EXPECT_TRUE(logged("dist--->"));
    EXPECT_TRUE(loggedExactly("water"));
    scrubAt({3, 0}, 4);
    scrubAt({6, 0}, 4);
    EXPECT_EQ(completions(), 1);
    for (auto* d : dust) EXPECT_NEAR(alphaOf(*d), 1.0f, 1e-5);  // a filling tool leaves its patches filled
    EXPECT_NEAR(barX(), 0.01f, 1e-6);
}

TEST_F(ToolRoom, KnockingOffMakesAPatchFallOnceItsHitTimeIsFullAndHidesItASecondLater) {
    build(
        [](CleanToolControl& c) {
            c.isRigBodyMode = true;
            c.fadeValue = 0.5f;
        },
        1.0f, true);
    // Two steps fill the hit time to 1; the patch stays put.
    scrubAt({0, 0}, 2);
    EXPECT_FALSE(bodies[0]->isSimulated());
    EXPECT_NEAR(barX(), 0.01f, 1e-6);
    // The next step in reach knocks it loose: it falls, the bar grows by a third at once.
    scrubAt({0, 0}, 1);
    EXPECT_TRUE(bodies[0]->isSimulated());
    EXPECT_NEAR(barX(), 1.0f / 3.0f, 1e-4);
    EXPECT_TRUE(logged("scaleVal-->0.33333334"));
    const float y0 = at(*dust[0]).y;
    advance(0.5f);
    EXPECT_LT(at(*dust[0]).y, y0 - 0.5f);
    EXPECT_TRUE(dust[0]->activeSelf());
    advance(0.55f);
    EXPECT_FALSE(dust[0]->activeSelf());
    // The last patch knocked loose puts the tool away at once and reports a second later; that
    // patch still hides although the tool is hidden.
    scrubAt({3, 0}, 3);
    press(*tool);
    moveFinger({6, 0}, 1);
    moveFinger({6.02f, 0}, 1);
    moveFinger({6, 0}, 1);
    EXPECT_FALSE(tool->activeSelf());
    EXPECT_EQ(completions(), 0);
    lift();
    advance(1.05f);
    EXPECT_EQ(completions(), 1);
    for (auto* d : dust) EXPECT_FALSE(d->activeSelf());
}

TEST_F(ToolRoom, APickingUpToolTakesThePatchesInReachWhereItIsLetGo) {
    build(
        [](CleanToolControl& c) {
            c.cleanId = 5;
            c.hitValue = 2.0f;
        },
        1.0f, false, {"EndDragZoom", "EndDrag"});
    // Carried over a patch it takes nothing; let go away from them, nothing either.
    drag(*tool, {-2, 3});
    EXPECT_TRUE(dust[0]->activeSelf());
    EXPECT_NEAR(barX(), 0.01f, 1e-6);
    // Let go between the first two patches: both are picked up.
    drag(*tool, {1.5f, 0});
    EXPECT_FALSE(dust[0]->activeSelf());
    EXPECT_FALSE(dust[1]->activeSelf());
    EXPECT_TRUE(dust[2]->activeSelf());
    EXPECT_NEAR(barX(), 2.0f / 3.0f, 1e-4);
    EXPECT_TRUE(reward->isPlaying());
    EXPECT_NEAR(reward->object().transform().position().x, 3.0f, 1e-4);
    EXPECT_NEAR(at(*tool).x, -6.0f, 1e-4);  // and goes back
    EXPECT_EQ(completions(), 0);
    drag(*tool, {6, 0.5f});
    EXPECT_EQ(completions(), 1);
}

TEST_F(ToolRoom, PickedUpItemsNeedNoUiGroup) {
    // Ducks on the water: plain pictures, only hidden when picked up.
    std::vector<tl::SceneObject*> ducks;
    build(
        [&](CleanToolControl& c) {
            c.cleanId = 5;
            c.hitValue = 1.0f;
            c.dust.clear();
            for (int i = 0; i < 2; ++i) {
                ducks.push_back(&item("Duck" + std::to_string(i), {static_cast<float>(i), -3.0f}));
                c.dust.emplace_back(ducks.back());
            }
        },
        1.0f, false, {"EndDragZoom", "EndDrag"});
    drag(*tool, {0.5f, -3.0f});
    EXPECT_FALSE(ducks[0]->activeSelf());
    EXPECT_FALSE(ducks[1]->activeSelf());
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(logged("error"));
}

TEST_F(ToolRoom, APopupHoldsTheToolBackUntilItIsClosed) {
    tl::SceneObject* popup = nullptr;
    build([&](CleanToolControl& c) {
        popup = &item("Popup", {0, 3}, nullptr, {400, 200});
        popup->setActive(false);
        c.myPopup = popup;
    });
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(ct->working());
    scrubAt({0, 0}, 10);
    EXPECT_NEAR(alphaOf(*dust[0]), 1.0f, 1e-6);
    ct->ClosePopup();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(ct->working());
    EXPECT_TRUE(hand->activeSelf());
    scrubAt({0, 0}, 10);
    EXPECT_NEAR(alphaOf(*dust[0]), 0.5f, 1e-4);
}

TEST_F(ToolRoom, APopupHiddenAnotherWayOrGoneAlsoLetsTheToolOut) {
    tl::SceneObject* popup = nullptr;
    build([&](CleanToolControl& c) {
        popup = &item("Popup", {0, 3}, nullptr, {400, 200});
        c.myPopup = popup;
    });
    advance(0.05f);
    EXPECT_FALSE(ct->working());
    popup->setActive(false);  // a close button bound to SetActive false
    frame();
    EXPECT_TRUE(ct->working());

    ct->StartCleanTool();  // once more, and this time the popup is destroyed
    EXPECT_TRUE(popup->activeSelf());
    engine.destroy(*popup);
    advance(0.05f);
    EXPECT_TRUE(ct->working());
}

TEST_F(ToolRoom, WhileHeldTheToolIsUprightShowsItsDragPictureAndRunsItsAnimation) {
    tl::SceneObject* anim = nullptr;
    const tl::Sprite own = uitest::makeSprite("sponge", 150, 150), wet = uitest::makeSprite("wet", 200, 180);
    build([&](CleanToolControl& c) {
        anim = &marker("Bubbles", {0, 0});
        anim->addComponent<tl::Animator>().setEnabled(false);
        c.animator = anim;
        c.dragSpr = wet;
        c.isLastHide = true;
    });
    tool->getComponent<tl::Image>()->sprite = own;
    tool->transform().setEulerAngles({0, 0, 30});
    press(*tool);
    moveFinger({-3, 2}, 3);
    EXPECT_NEAR(tool->transform().eulerAngles().z, 0.0f, 1e-4);
    EXPECT_EQ(tool->getComponent<tl::Image>()->sprite.id(), "wet");
    EXPECT_TRUE(anim->getComponent<tl::Animator>()->enabled());
    EXPECT_TRUE(fx->object().activeSelf());
    lift();
    EXPECT_EQ(tool->getComponent<tl::Image>()->sprite.id(), "sponge");
    EXPECT_EQ(tool->getComponent<tl::RectTransform>()->size, glm::vec2(150.0f, 150.0f));
    EXPECT_FALSE(anim->getComponent<tl::Animator>()->enabled());
    EXPECT_FALSE(fx->object().activeSelf());
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(3, 0), glm::vec2(6, 0)}) scrubAt(p, 20);
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(tool->activeSelf());  // isLastHide
}

TEST_F(ToolRoom, ShortSceneDataIsOneLineEach) {
    build(
        [](CleanToolControl& c) {
            c.isPlusMode = true;
            c.fadeValue = 0.5f;
            c.dust1.resize(1);
            c.bar = nullptr;
            c.hand = nullptr;
        },
        0.0f);
    EXPECT_EQ(logged("hand is not set; no hint is shown"), 1);
    scrubAt({3, 0}, 2);  // no partner for patch 1: it fills alone
    EXPECT_NEAR(alphaOf(*dust[1]), 1.0f, 1e-6);
    EXPECT_EQ(logged("bar is not set; the progress is not shown"), 1);
}

TEST_F(ToolRoom, AKnockedPatchWithoutABodyStillCountsAndHides) {
    build([](CleanToolControl& c) {
        c.isRigBodyMode = true;
        c.fadeValue = 1.0f;
    });
    EXPECT_EQ(logged("has no Body2D; knocked loose, it only hides"), 3);
    scrubAt({0, 0}, 2);
    EXPECT_NEAR(barX(), 1.0f / 3.0f, 1e-4);
    advance(1.05f);
    EXPECT_FALSE(dust[0]->activeSelf());
}

/// The shampoo: the bottle "Bottle" at (-6, -3), the paste area "Head" at (0, 2) with three pastes
/// (scale 0) at x -1, 0, 1 and the dirt under them in "Dirt", the blob, the finger, the arrow.
struct ShampooRoom : cleaningtest::CleaningFixture {
    tl::SceneObject *bottle = nullptr, *head = nullptr, *dirt = nullptr, *blob = nullptr, *finger = nullptr,
                    *arrow = nullptr;
    std::vector<tl::SceneObject*> pastes, spots;
    CleanToolControl* ct = nullptr;

    ShampooRoom() {
        dirt = &marker("Dirt", {0, 2});
        head = &item("Head", {0, 2}, nullptr, {400, 200});
        head->addComponent<tl::UiGroup>([](tl::UiGroup& g) {
            g.setInteractable(false);
            g.setBlocksPointer(false);
        });
        for (int i = 0; i < 3; ++i) {
            spots.push_back(
                &patch("Spot" + std::to_string(i), {-1.0f + static_cast<float>(i), 2.0f}, 1.0f, dirt));
            spots.back()->getComponent<tl::Image>()->pointerTarget = false;
            pastes.push_back(
                &patch("Paste" + std::to_string(i), {-1.0f + static_cast<float>(i), 2.0f}, 1.0f, head));
            pastes.back()->transform().setLocalScale({0, 0, 1});
        }
        blob = &item("Blob", {0, 0});
        blob->setActive(false);
        finger = &item("Finger", {3, 3}, nullptr, {120, 120});
        finger->getComponent<tl::Image>()->pointerTarget = false;
        arrow = &item("Arrow", {0, 4}, nullptr, {120, 120});
        arrow->getComponent<tl::Image>()->pointerTarget = false;
        arrow->setActive(false);
        bottle = &item("Bottle", {-6, -3});
        ct = &bottle->addComponent<CleanToolControl>([&](CleanToolControl& c) {
            c.cleanId = 1;
            c.shamppastParent = head;
            c.bloodParent = dirt;
            c.animShamp = blob;
            c.runObj = finger;
            c.arrow = arrow;
            c.hitValue = 1.5f;
            c.fadeValue = 0.1f;
            c.defaultStart = true;
            c.isLastHide = true;
            bindDone(c.OnComplete);
        });
        dragEvents(*bottle, *bottle, "CleanToolControl", "BeginDragShamp", "onDragShamp", {"EndDragShamp"});
        dragEvents(*head, *bottle, "CleanToolControl", "BeginDragfinger", "onDragFinger", {}, false);
        frame();
    }
    float scaleOf(int i) const { return pastes[static_cast<size_t>(i)]->transform().localScale().x; }
};

TEST_F(ShampooRoom, TheBottleOnTheHeadGrowsThePastesOneByOneThenAFingerScrubsThemAway) {
    // Let go away from the head: back at once, nothing changes.
    drag(*bottle, {-3, 0});
    EXPECT_NEAR(at(*bottle).x, -6.0f, 1e-4);
    EXPECT_EQ(scaleOf(0), 0.0f);
    drag(*bottle, {0.5f, 2});
    EXPECT_NEAR(at(*bottle).x, -6.0f, 1e-4);
    EXPECT_EQ(alphaOf(*bottle), 0.0f);  // invisible during the sequence
    EXPECT_TRUE(blob->activeSelf());
    advance(0.72f);
    EXPECT_NEAR(scaleOf(0), 1.0f, 1e-4);
    EXPECT_NEAR(scaleOf(1), 0.0f, 1e-4);
    advance(0.7f);
    EXPECT_NEAR(at(*blob).x, 0.0f, 1e-3);  // travelled to the second paste
    advance(0.7f);
    EXPECT_NEAR(scaleOf(1), 1.0f, 1e-4);
    EXPECT_NEAR(scaleOf(2), 0.0f, 1e-4);
    advance(1.45f);
    EXPECT_NEAR(scaleOf(2), 1.0f, 1e-4);
    // The sequence is over: the bottle is back, visible but untouchable, the arrow on the first
    // paste, the head touchable; nothing is reported yet.
    EXPECT_EQ(alphaOf(*bottle), 1.0f);
    EXPECT_TRUE(bottle->activeSelf());
    EXPECT_FALSE(bottle->getComponent<tl::UiGroup>()->blocksPointer());
    EXPECT_FALSE(blob->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(at(*arrow).x, -1.0f, 1e-4);
    EXPECT_TRUE(head->getComponent<tl::UiGroup>()->interactable());
    EXPECT_EQ(ct->cleanId, 2);
    EXPECT_TRUE(probe->calls.empty());
    // Scrubbing: the finger marker hides, the paste and the dirt under it fade together.
    press(*pastes[0]);
    moveFinger({-1.0f, 2.3f}, 2);
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_NEAR(alphaOf(*pastes[0]), 0.8f, 1e-4);  // two drag events
    EXPECT_NEAR(alphaOf(*spots[0]), 0.8f, 1e-4);
    EXPECT_NEAR(alphaOf(*pastes[1]), 1.0f, 1e-6);
    for (float x : {-1.0f, 0.0f, 1.0f})
        for (int i = 0; i < 10; ++i) moveFinger({x, i % 2 ? 2.0f : 2.05f}, 1);
    lift();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Done"}));
    for (auto* p : pastes) EXPECT_EQ(alphaOf(*p), 0.0f);
    for (auto* p : spots) EXPECT_EQ(alphaOf(*p), 0.0f);
    EXPECT_FALSE(bottle->activeSelf());  // isLastHide, at the very end
    // More scrubbing changes nothing and reports nothing.
    head->getComponent<tl::UiGroup>()->setBlocksPointer(true);
    drag(*pastes[1], {0, 2.1f});
    EXPECT_EQ(probe->calls.size(), 1u);
}

}  // namespace
