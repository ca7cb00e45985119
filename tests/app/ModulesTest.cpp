// The program's one list of modules.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Modules.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Engine.h"
#include "platform/scenario/ScenarioRunner.h"

namespace {

TEST(Modules, EachModuleIsListedOnceAndRegistersItsOwnTypes) {
    const auto names = app::moduleNames();
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());

    tl::Registry registry;
    app::registerAllTypes(registry);
    app::registerAllTypes(registry);  // twice is harmless
    // One type of each kind of module: engine ones, the framework, the shell, activities, demo.
    for (const char* type : {"AudioSource", "Camera", "Image", "Animator", "ParticleSystem", "Body2D",
                             "SwitchScene", "SettingsManager", "CustomDrag", "RewardManager", "SandboxHud",
                             "Feeding", "HomeManager", "Typewritter"})
        EXPECT_NE(registry.find(type), nullptr) << type;
}

TEST(Modules, EveryModulesScenarioCommandsReachTheRunner) {
    tl::Engine engine;
    tl::ScenarioRunner runner(engine);
    app::registerAllScenarioCommands(runner);
    testing::internal::CaptureStdout();
    // Each line fails on its object, not as an unknown command: the command is there.
    for (const char* line :
         {"tap Nothing", "expect alpha Nothing 1", "expect playing Nothing true", "expect state Nothing Idle",
          "expect pref Key none", "expect ad none", "expect mode STORY", "expect text Nothing \"\"",
          "expect position Nothing 0,0"}) {
        runner.runText(line);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("unknown command"), std::string::npos) << out;
}

}  // namespace
