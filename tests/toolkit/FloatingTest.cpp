// Floating: the bob on game time about the start position, its axis and its random speed.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ToolkitFixture.h"
#include "toolkit/PointerComponents.h"

namespace {

// The tests run frames and compare object positions with a sine that the fixture works out from
// the engine's own game clock. wave() reads that clock when it is called, so it must be called
// after the frame whose position is checked, with no frame in between. It returns only the offset,
// and the tests add the start coordinate themselves. The random speed test looks at the
// component's speed instead of the position.
struct Floats : tktest::ToolkitFixture {
    float wave(float speed, float distance) const {
        return distance * static_cast<float>(std::sin(static_cast<double>(speed) * engine.time().time));
    }
};

TEST_F(Floats, VerticalFloatFollowsTheSineOfGameTimeAboutTheStartHeight) {
    // Three different coordinates make a mix-up of axes visible.
    tl::SceneObject& cloud = object("cloud", {3, 1, 2});
    cloud.addComponent<Floating>();
    // Half speed separates game time from real time. At 60 frames a second, 240 frames are 4 s
    // real and 2 s game, so the phase reaches 2 * 2 = 4 rad: over the crest and below the start
    // height.
    engine.time().timeScale = 0.5f;
    for (int i = 0; i < 240; ++i) {
        frame();
        const glm::vec3 p = cloud.transform().position();
        EXPECT_FLOAT_EQ(p.x, 3.0f);
        EXPECT_FLOAT_EQ(p.z, 2.0f);
        EXPECT_NEAR(p.y, 1.0f + wave(2.0f, 0.5f), 1e-5f);
    }
    // Stopped game time stops the float.
    engine.time().timeScale = 0.0f;
    const glm::vec3 held = cloud.transform().position();
    frames(30);
    // Exact equality holds because a stopped clock gives the same sine argument.
    EXPECT_EQ(cloud.transform().position(), held);
}

TEST_F(Floats, VerticalWinsOverHorizontalAndHorizontalAloneMovesX) {
    tl::SceneObject& both = object("both", {1, 1, 0});
    both.addComponent<Floating>([](Floating& f) { f.Horizontal = true; });
    tl::SceneObject& side = object("side", {1, 1, 0});
    side.addComponent<Floating>([](Floating& f) {
        f.Vertical = false;
        f.Horizontal = true;
        f.floatDistance = 2.0f;
    });
    tl::SceneObject& none = object("none", {1, 1, 0});
    none.addComponent<Floating>([](Floating& f) { f.Vertical = false; });
    tl::SceneObject& off = object("off", {1, 1, 0});
    off.addComponent<Floating>([](Floating& f) { f.isFloating = false; });
    frames(20);
    EXPECT_FLOAT_EQ(both.transform().position().x, 1.0f);
    EXPECT_NEAR(both.transform().position().y, 1.0f + wave(2.0f, 0.5f), 1e-5f);
    EXPECT_NEAR(side.transform().position().x, 1.0f + wave(2.0f, 2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(side.transform().position().y, 1.0f);
    EXPECT_EQ(none.transform().position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(off.transform().position(), glm::vec3(1, 1, 0));
}

TEST_F(Floats, ObjectsStartedAtDifferentTimesMoveInStep) {
    tl::SceneObject& a = object("a", {0, 0, 0});
    a.addComponent<Floating>();
    frames(37);
    tl::SceneObject& b = object("b", {5, 0, 0});
    b.addComponent<Floating>();
    frames(5);
    // Equal heights after starts 37 frames apart show that the phase comes from the shared clock,
    // not from each object's own start.
    EXPECT_FLOAT_EQ(a.transform().position().y, b.transform().position().y);
}

TEST_F(Floats, RandomSpeedIsDrawnOnceFromTheRangeAtStart) {
    engine.random().seed(7);
    std::vector<Floating*> floats;
    for (int i = 0; i < 20; ++i)
        floats.push_back(&object("f" + std::to_string(i)).addComponent<Floating>([](Floating& f) {
            f.RandomSpeed = true;
            f.FloatSpeedRange = {1.5f, 3.0f};
        }));
    frame();
    // lo begins above the range and hi below it, so the first speed replaces both.
    float lo = 10.0f, hi = 0.0f;
    for (Floating* f : floats) {
        EXPECT_GE(f->floatSpeed, 1.5f);
        EXPECT_LE(f->floatSpeed, 3.0f);
        lo = std::min(lo, f->floatSpeed);
        hi = std::max(hi, f->floatSpeed);
    }
    EXPECT_GT(hi - lo, 0.5f);  // drawn, not fixed
    const float kept = floats[0]->floatSpeed;
    frames(10);
    EXPECT_EQ(floats[0]->floatSpeed, kept);
}

}  // namespace
