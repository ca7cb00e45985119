/*
 * Runs one-line scenario scripts against a small engine and checks both the return code and a
 * piece of the printed output. The single test builds an object with states on two layers and
 * another without an Animator, plays a state, then feeds in a table of commands covering matches,
 * mismatches, wrong usage and a missing object.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimScenarioCommands.h"
#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/scenario/ScenarioRunner.h"

using namespace tl;

namespace {

TEST(AnimCommands, ExpectStateReadsTheLayersCurrentState) {
    Engine engine;
    engine.createObject("Plain");
    SceneObject& o = engine.createObject("Door");
    Animator& an = o.addComponent<Animator>([](Animator& a) {
        for (auto [name, layer] : {std::pair{"closed", 0}, std::pair{"open", 0}, std::pair{"glow", 1}}) {
            AnimClip c;
            c.name = name;
            c.length = 1.0f;
            a.clips.push_back(c);
            AnimState s;
            s.name = name;
            s.layer = layer;
            a.states.push_back(s);
        }
    });
    engine.frame(0.01f);
    // No frame follows this call, so the rows that find "open" also show that the switch is
    // visible at once.
    an.play("open");
    struct Case {
        const char* line;
        int rc;
        const char* out;
    };
    const Case cases[] = {
        {"expect state Door open", 0, "1 passed"},
        {"expect state Door glow 1", 0, "1 passed"},
        {"expect state Door closed", 1, "found \"open\""},
        {"expect state Door open 2", 1, "found no state"},
        {"expect state Plain open", 1, "Plain has no Animator"},
        {"expect state Door open x", 1, "usage: expect state PATH STATE [LAYER]"},
        {"expect state Nowhere open", 1, "no object Nowhere"},
    };
    // Each row gets a fresh runner, but the engine is shared, so the rows depend on the door
    // staying in "open".
    for (const Case& c : cases) {
        ScenarioRunner r(engine);
        registerAnimScenarioCommands(r);
        testing::internal::CaptureStdout();
        EXPECT_EQ(r.runText(c.line), c.rc) << c.line;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.out), std::string::npos) << c.line << "\n" << out;
    }
}

}  // namespace
