/*
 * Runs the shell's scenario commands as text scripts against the fixture's engine and checks the
 * exit code, the printed output and the state they leave behind. A script that holds returns 0; a
 * failing line returns 1 and has to print what was found instead.
 */
#include <gtest/gtest.h>

#include "platform/scenario/ScenarioRunner.h"
#include "shell/ShellScenario.h"
#include "support/ShellFixture.h"

namespace {

struct ShellCommands : shelltest::ShellFixture {
    // Every call uses a new runner on the same engine, so scene state carries over between calls.
    // Standard output is captured around runText only and released before returning, since
    // GoogleTest allows one capture at a time.
    int run(const std::string& script, std::string& out) {
        tl::ScenarioRunner r(engine);
        registerShellScenarioCommands(r);
        testing::internal::CaptureStdout();
        int rc = r.runText(script);
        out = testing::internal::GetCapturedStdout();
        return rc;
    }
};

TEST_F(ShellCommands, SetAndExpectEveryStatic) {
    std::string out;
    ASSERT_EQ(run("expect mode STORY\n"
                  "set static CommonManager.IsGameMode LEVEL\n"
                  "expect mode LEVEL\n"
                  "set static CommonManager.kitchenId -2\n"
                  "set static TempVars.playGroundValue[1] 7\n"
                  "set static TempVars.BallHit true\n"
                  "expect static CommonManager.kitchenId -2\n"
                  "expect static TempVars.playGroundValue[1] 7\n"
                  "expect static TempVars.playGroundValue[0] 0\n"
                  "expect static TempVars.BallHit true\n"
                  "expect static CommonManager.IsGameMode LEVEL\n",
                  out),
              0)
        << out;
    // Read directly as well, so that set and expect cannot agree with each other while missing the
    // real variables.
    EXPECT_EQ(CommonManager::IsGameMode, "LEVEL");
    EXPECT_EQ(CommonManager::kitchenId, -2);
    EXPECT_EQ(TempVars::playGroundValue[1], 7);
    EXPECT_TRUE(TempVars::BallHit);
}

TEST_F(ShellCommands, SettingsAndSoundCommandsReachTheSceneManager) {
    makeAudio();
    makeSettings();
    // The sound commands act through the manager's audio look-up, which needs this time to
    // complete.
    advance(0.4f);
    std::string out;
    ASSERT_EQ(run("expect settings closed\n"
                  "expect settings still\n"
                  "expect settings music 1\n"
                  "expect settings vibrate true\n"
                  "sound SwingSnd\n"
                  "sound PlayAtOnce 2\n",
                  out),
              0)
        << out;
    EXPECT_EQ(starts("Swing"), 1);
    EXPECT_EQ(starts("clip2"), 1);
}

TEST_F(ShellCommands, FailuresSayWhatWasFound) {
    struct Case {
        const char* line;
        const char* found;
    };
    // Each line runs as its own script, so one failure does not hide the next.
    const Case cases[] = {
        {"expect mode LEVEL", "found \"STORY\""},
        {"expect static CommonManager.kitchenId 3", "found 0"},
        {"expect static CommonManager.isDishMake true", "found false"},
        {"expect static CommonManager.nothing 1", "no shared static CommonManager.nothing"},
        {"set static CommonManager.kitchenId many", "\"many\" does not fit CommonManager.kitchenId"},
        {"set static TempVars.Checkvars 1", "\"1\" does not fit TempVars.Checkvars"},
        {"expect settings open", "no settings manager in the scene"},
        {"sound SwingSnd", "no settings manager in the scene"},
    };
    // The instance is a process-wide static; clearing it makes sure that the last two cases find
    // no manager.
    SettingsManager::Instance = nullptr;
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(run(c.line, out), 1) << c.line;
        EXPECT_NE(out.find(c.found), std::string::npos) << c.line << "\n" << out;
    }
    // No frame follows, so the panel is inspected before it starts: its music slider still reads
    // 0, not the 1 of a first launch.
    makeSettings();
    for (const Case& c :
         {Case{"expect settings open", "found closed"}, Case{"sound Whistle", "no operation Whistle"},
          Case{"expect settings music 0.5", "found 0"}, Case{"expect settings wide", "usage"}}) {
        std::string out;
        EXPECT_EQ(run(c.line, out), 1) << c.line;
        EXPECT_NE(out.find(c.found), std::string::npos) << c.line << "\n" << out;
    }
}

}  // namespace
