// ArrowAnimate: recolouring on enable and the steady swing made of repeated identical requests.
#include <gtest/gtest.h>

#include "support/ToolkitFixture.h"
#include "toolkit/PointerComponents.h"

using tktest::expectVec3Near;

namespace {

struct Arrows : tktest::ToolkitFixture {
    // The base fixture is constructed first, so the canvas already exists when these members are
    // made. Point at canvas x = 200 is world x = 2, the far end of the swing.
    tl::SceneObject& holder = object("ArrowHolder");
    tl::SceneObject& arrow = image("Arrow", {0, 0}, {50, 50});
    tl::SceneObject& point = image("Point", {200, 0}, {10, 10});

    ArrowAnimate& add(bool animate, bool recolour = false, std::vector<tl::Sprite> sprites = {}) {
        // The fields are set in the callback because recolouring happens inside addComponent: the
        // tests below check it without running a frame.
        return holder.addComponent<ArrowAnimate>([&](ArrowAnimate& a) {
            a.Arrow = &arrow;
            a.moveToObj = &point;
            a.isAnimate = animate;
            a.isColorChange = recolour;
            a.arrowSprs = std::move(sprites);
            a.ArrowColor = {1.0f, 0.5f, 0.0f, 1.0f};
        });
    }
};

TEST_F(Arrows, EnablingWithColourChangeRecoloursAndResizesTheArrow) {
    add(false, true, {tktest::makeSprite("white", 64, 64), tktest::makeSprite("orange", 120, 80)});
    tl::Image& im = *arrow.getComponent<tl::Image>();
    EXPECT_EQ(im.color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    // Entry 1 of the list is the one applied, and its 120 x 80 size replaces the 50 x 50 the arrow
    // was made with.
    EXPECT_EQ(im.sprite.id(), "orange");
    EXPECT_NEAR(arrow.getComponent<tl::RectTransform>()->size.x, 120.0f, 1e-3f);
    EXPECT_NEAR(arrow.getComponent<tl::RectTransform>()->size.y, 80.0f, 1e-3f);
}

TEST_F(Arrows, WithFewerThanTwoSpritesItCannotRecolourAndSaysSo) {
    tl::LogCapture log;
    add(false, true, {tktest::makeSprite("white", 64, 64)});
    tl::Image& im = *arrow.getComponent<tl::Image>();
    // The tint stays white too: without entry 1 neither the colour nor the sprite is changed.
    EXPECT_EQ(im.color, glm::vec4(1.0f));
    EXPECT_TRUE(im.sprite.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "ArrowAnimate ArrowHolder: arrowSprs has no entry 1 (1 entries)");
}

TEST_F(Arrows, TheArrowSwingsSteadilyBetweenItsFirstPositionAndTheTarget) {
    add(true);
    frame();
    const tl::TweenId swing = tweens().running(arrow, tl::TweenKind::Move);
    ASSERT_TRUE(swing);
    frames(17);  // 18 frames: one leg of 0.3 s
    expectVec3Near(arrow.transform().position(), {2, 0, 0}, 1e-3f);
    frames(18);
    expectVec3Near(arrow.transform().position(), {0, 0, 0}, 1e-3f);
    frames(9);
    expectVec3Near(arrow.transform().position(), {1, 0, 0}, 1e-3f);
    // The same id after 45 frames shows that the repeated requests did not replace the running
    // tween. At that point it is 9 frames into its third leg, so x = 2 * 9 / 18 = 1.
    EXPECT_EQ(tweens().running(arrow, tl::TweenKind::Move), swing);
}

TEST_F(Arrows, WhileAnimatingTheArrowCannotBeHidden) {
    add(true);
    frame();
    arrow.setActive(false);
    frame();
    EXPECT_TRUE(arrow.activeSelf());
}

TEST_F(Arrows, MovingTheTargetRestartsTheSwingFromWhereTheArrowStands) {
    add(true);
    frames(9);  // half way to the point
    // Nine frames are 0.15 s, half of a leg. This point becomes the near end of the new swing, so
    // the second 18 frames lead back here and not to the arrow's first position.
    const glm::vec3 mid = arrow.transform().position();
    ASSERT_NEAR(mid.x, 1.0f, 0.01f);
    point.transform().setPosition({1.0f, 3.0f, 0.0f});
    frames(18);
    expectVec3Near(arrow.transform().position(), {1.0f, 3.0f, 0.0f}, 0.01f);
    frames(18);
    expectVec3Near(arrow.transform().position(), mid, 0.01f);
}

TEST_F(Arrows, AnUnsetTargetIsOneLineNotOneAFrame) {
    ArrowAnimate& a = add(true);
    // Cleared before the first frame, so no swing has begun; the 30 frames that follow must add
    // one message between them.
    a.moveToObj = nullptr;
    tl::LogCapture log;
    frames(30);
    EXPECT_EQ(log.count("ArrowAnimate ArrowHolder: moveToObj is not set"), 1);
    EXPECT_FALSE(tl::isTweening(arrow));
}

}  // namespace
