/*
 * Checks the scenario commands that read and set preferences. Each test registers them on a
 * ScenarioRunner and runs script lines against the engine's own store, so that values set in C++
 * are seen by the script and the other way round. runText gives 0 for a script that passes; the
 * failing lines here give 1, with the reason taken from captured standard output.
 */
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
    // A capture has to be ended by GetCapturedStdout before the next one starts, so every failing
    // line gets its own pair.
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("expect pref BGMVolume 0.5"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("found 0.75"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("expect pref Missing 1"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("the key is not stored"), std::string::npos);
}

TEST(PrefsScenario, SetPrefStoresTheNamedTypeAndRefusesWhatIsNotOne) {
    Engine engine;
    Prefs& p = Prefs::of(engine);
    ScenarioRunner runner(engine);
    registerPrefsScenarioCommands(runner);
    EXPECT_EQ(runner.runText(
                  "set pref A int -7\nset pref B float 0.25\nset pref C text \"a b\"\nset pref A text 3"),
              0);
    EXPECT_EQ(p.getString("A"), "3") << "a set replaces a value of another type";
    EXPECT_FLOAT_EQ(p.getFloat("B"), 0.25f);
    EXPECT_EQ(p.getString("C"), "a b");
    // 2147483648 is INT_MAX + 1: it must be refused, not wrapped to a negative number. The last
    // two lines fail on their form before a value matters.
    const struct {
        const char* line;
        const char* says;
    } bad[] = {
        {"set pref A int 1.5", "not a 32-bit integer"},
        {"set pref A int 2147483648", "not a 32-bit integer"},
        {"set pref A float x", "not a number"},
        {"set pref A bool 1", "usage"},
        {"set pref A int", "usage"},
    };
    for (const auto& b : bad) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(runner.runText(b.line), 1) << b.line;
        EXPECT_NE(testing::internal::GetCapturedStdout().find(b.says), std::string::npos) << b.line;
    }
    EXPECT_EQ(p.getString("A"), "3") << "a refused line stores nothing";
}
