#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScenario.h"
#include "platform/scenario/ScenarioRunner.h"

using namespace tl;

TEST(PrefsScenario, ExpectPrefReadsEveryType) {
    Engine engine;
    Prefs& p = Prefs::of(engine);
    p.setString("Menu", "1");
    p.setInt("SetVolume", 1);
    p.setFloat("BGMVolume", 0.75f);
    ScenarioRunner runner(engine);
    registerPrefsScenarioCommands(runner);
    EXPECT_EQ(runner.runText("expect pref Menu \"1\"\nexpect pref SetVolume 1\nexpect pref BGMVolume 0.75\n"
                             "expect pref Nothing none"),
              0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("expect pref BGMVolume 0.5"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("found 0.75"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("expect pref Missing 1"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("the key is not stored"), std::string::npos);
}
