// The runner's position, scale and rotation expectations.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Core.h"
#include "platform/scenario/ScenarioRunner.h"

namespace {

// World and local values are made to differ, so a command that reads the wrong one fails. Food
// stands at world (-6.4, -0.1), but under Room, at (1, 2) with scale 2, its local position is
// (-3.7, -1.05). Its local scale is 0.4, where the world scale would be 0.8.
struct TransformCommands : ::testing::Test {
    tl::Engine engine;

    TransformCommands() {
        tl::SceneObject& parent = engine.createObject("Room");
        parent.transform().setPosition({1.0f, 2.0f, 0.0f});
        parent.transform().setLocalScale({2.0f, 2.0f, 1.0f});
        tl::SceneObject& food = engine.createObject("Food", &parent.transform());
        food.transform().setPosition({-6.4f, -0.1f, 90.0f});
        food.transform().setLocalScale({0.4f, 0.4f, 0.5f});
        // An inactive object must still be found by its path.
        food.setActive(false);
        // A lid turned -40 degrees about z under a parent turned 10: world z is -30 (330).
        tl::SceneObject& bin = engine.createObject("Bin");
        bin.transform().setEulerAngles({0.0f, 0.0f, 10.0f});
        engine.createObject("Lid", &bin.transform()).transform().setLocalEulerAngles({0.0f, 0.0f, -40.0f});
    }

    int run(const std::string& script, std::string& out) {
        // A new runner for each call, on the shared engine; the scripts only read, so calls do not
        // affect each other.
        tl::ScenarioRunner r(engine);
        testing::internal::CaptureStdout();
        const int rc = r.runText(script);
        out = testing::internal::GetCapturedStdout();
        return rc;
    }
};

TEST_F(TransformCommands, WorldPositionAndLocalScaleOfAnObjectInactiveOrNot) {
    std::string out;
    // Being off by 0.005 passes without a tolerance, and being off by 0.1 on both axes passes
    // within 0.15. Food's depth of 90 is not compared, as a position takes only x and y.
    EXPECT_EQ(run("expect position Room/Food -6.4,-0.1\n"
                  "expect position Room/Food -6.405,-0.095\n"
                  "expect position Room/Food -6.3,-0.2 within 0.15\n"
                  "expect scale Room/Food 0.4,0.4,0.5\n"
                  "expect position Room 1,2\n",
                  out),
              0)
        << out;
}

TEST_F(TransformCommands, WorldRotationAboutZComparedOnTheCircle) {
    std::string out;
    // -30, 330 and 690 are the same direction. Room at 0 matches 359.8 because the gap is measured
    // across the wrap, 0.2 degrees and not 359.8.
    EXPECT_EQ(run("expect rotation Bin/Lid -30\n"
                  "expect rotation Bin/Lid 330\n"
                  "expect rotation Bin/Lid 690\n"
                  "expect rotation Bin/Lid -29.6\n"
                  "expect rotation Bin/Lid -25 within 5.5\n"
                  "expect rotation Bin 10\n"
                  "expect rotation Room 0\n"
                  "expect rotation Room 359.8\n",
                  out),
              0)
        << out;
}

TEST_F(TransformCommands, MismatchesAndBadLinesFailNamingWhatWasFound) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Without within, 0.1 is too far for a position. -40 is the lid's local angle, so it must fail
    // against the world's 330. The usage cases fix the number of values: two for a position, three
    // for a scale, one for a rotation, and a tolerance that is present and not negative.
    const Case cases[] = {
        {"expect position Room/Food -6.4,0", "found -6.4"},
        {"expect position Room/Food -6.3,-0.1", "found -6.4"},
        {"expect scale Room/Food 0.4,0.4,1", "found 0.4"},
        {"expect scale Room/Food 1,1,1", "found 0.4"},
        {"expect position Room/Nothing 0,0", "no object Room/Nothing"},
        {"expect position Room/Food 1", "usage: expect position"},
        {"expect position Room/Food 1,2,3", "usage: expect position"},
        {"expect position Room/Food 1,x", "usage: expect position"},
        {"expect position Room/Food 1,2 within", "usage: expect position"},
        {"expect position Room/Food 1,2 within -1", "usage: expect position"},
        {"expect scale Room/Food 1,1", "usage: expect scale"},
        {"expect scale Room/Food", "usage: expect scale"},
        {"expect rotation Bin/Lid -40", "found 330"},
        {"expect rotation Bin/Lid -29 within 0.5", "found 330"},
        {"expect rotation Bin/Nothing 0", "no object Bin/Nothing"},
        {"expect rotation Bin/Lid", "usage: expect rotation"},
        {"expect rotation Bin/Lid 1,2", "usage: expect rotation"},
        {"expect rotation Bin/Lid 1 within -1", "usage: expect rotation"},
        {"expect rotation Bin/Lid 1 by 2", "usage: expect rotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out;
        // The exit code alone would not tell a mismatch from a badly written line, so the text is
        // checked as well.
        EXPECT_NE(run(std::string(c.line) + "\n", out), 0);
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

}  // namespace
