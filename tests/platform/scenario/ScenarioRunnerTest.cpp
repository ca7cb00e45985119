/*
 * Runs short scripts against an engine whose scenes are built by a callback, and checks the exit
 * code, the number of expectations counted and the text printed. A script is run line by line
 * until one fails; the reason goes to standard output, so tests that need it capture that stream
 * around runText. Lines written with log() reach the runner through a LogCapture, which is what
 * the log expectations and watches search. The last tests leave the runner out and drive the scene
 * manager directly, calling frame() by hand because queued and async loads move on only there.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/Core.h"
#include "platform/scenario/ScenarioRunner.h"

using namespace tl;

namespace {

// Both scenes get the same content, a Root with an inactive child, whatever name is asked for.
// Nothing is loaded until a script says so.
struct Runner : ::testing::Test {
    Engine engine;
    // The runner is given the engine, so the engine must be declared first: members are
    // constructed in order and destroyed in reverse.
    ScenarioRunner runner{engine};
    Runner() {
        engine.scenes().setBuildList({"One", "Two"});
        engine.scenes().setBuilder([](Engine& e, Scene& s, const std::string& name) {
            SceneObject& root = e.createObjectIn(s, "Root");
            SceneObject& hidden = e.createObject("Hidden", &root.transform());
            hidden.setActive(false);
            // Gives the scripts a line that tells which scene was built and how often.
            log("built " + name);
            return true;
        });
    }
};

TEST_F(Runner, SplitsQuotedWords) {
    std::vector<std::string> w;
    std::string err;
    // Quotes keep spaces inside one word, a backslash keeps a quote as text, and an unquoted #
    // ends the line, so three words remain.
    ASSERT_TRUE(ScenarioRunner::split(R"(expect log "A \"quoted\" line"  # comment)", w, err));
    EXPECT_EQ(w, (std::vector<std::string>{"expect", "log", "A \"quoted\" line"}));
    EXPECT_FALSE(ScenarioRunner::split(R"(expect log "open)", w, err));
    EXPECT_EQ(err, "unterminated quote");
}

TEST_F(Runner, BuiltInCommandsPass) {
    const char* script = R"(
        # a comment line
        load One
        expect scene One
        expect log "built One"
        expect log "built One" times 1
        expect nolog "built Two"
        expect active Root true
        expect active Root/Hidden false
        expect quit false
        wait 0.5
        frames 3
    )";
    // The script starts with an empty line and an indented comment; neither may count as a
    // command.
    EXPECT_EQ(runner.runText(script), 0);
    // Only the seven expect lines count; load, wait and frames do not.
    EXPECT_EQ(runner.checked(), 7);
    EXPECT_GE(engine.time().time, 0.5);
}

TEST_F(Runner, SeedRestartsTheRandomSequence) {
    // The same seed given twice, with other draws in between, repeats what follows it.
    ASSERT_EQ(runner.runText("seed 7"), 0);
    const int first = engine.random().range(0, 1'000'000);
    // Moves the sequence on, so the match below can only come from seeding again.
    engine.random().range(0, 10);
    ASSERT_EQ(runner.runText("seed 7"), 0);
    EXPECT_EQ(engine.random().range(0, 1'000'000), first);
    ASSERT_EQ(runner.runText("seed 8"), 0);
    // A range of a million values makes an equal first draw from two different seeds unlikely.
    EXPECT_NE(engine.random().range(0, 1'000'000), first);
}

TEST_F(Runner, FailuresStopAtTheLineWithWhatWasFound) {
    struct Case {
        const char* script;
        const char* found;
    };
    // Covers unmet expectations, missing scenes and objects, an unknown command and arguments that
    // do not parse. A negative frame count is answered with the usage text too.
    const Case cases[] = {
        {"load One\nexpect scene Two", "found One"},
        {"load Nowhere", "no scene named Nowhere"},
        {"expect log \"never\"", "no such line was logged"},
        {"load One\nexpect active Root false", "found true"},
        {"expect active Missing true", "no object Missing"},
        {"jump high", "unknown command jump"},
        {"wait soon", "usage: wait SECONDS"},
        {"frames -3", "usage: frames N"},
        {"expect quit true", "found false"},
        {"seed x", "usage: seed N"},
    };
    for (auto& c : cases) {
        // Each case gets a new engine and runner, so no loaded scene or counted failure carries
        // over to the next.
        Engine e;
        e.scenes().setBuildList({"One"});
        e.scenes().setBuilder([](Engine& en, Scene& s, const std::string&) {
            en.createObjectIn(s, "Root");
            return true;
        });
        ScenarioRunner r(e);
        testing::internal::CaptureStdout();
        int code = r.runText(c.script);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << c.script;
        EXPECT_NE(out.find(c.found), std::string::npos) << c.script << "\n" << out;
        // The closing summary counts the failure as well as the line that names it.
        EXPECT_NE(out.find("1 failed"), std::string::npos);
    }
}

TEST(ScenarioLog, ACaptureHandedOverCoversLinesLoggedBeforeTheRunnerAndNologQuotesTheFirstMatch) {
    // The program starts capturing before its first scene; a line logged while that scene loads
    // is seen by the script, as a runner's own capture (begun later) would miss it.
    Engine e;
    e.scenes().setBuildList({"One"});
    e.scenes().setBuilder([](Engine& en, Scene& s, const std::string&) {
        en.createObjectIn(s, "Root");
        log("error: Root.Awake: the first of two");
        log("error: Root.Awake: the second");
        return true;
    });
    // Has to exist before loadNow, since a capture holds only what is logged during its own life.
    auto startup = std::make_unique<LogCapture>();
    ASSERT_TRUE(e.scenes().loadNow("One"));
    // This runner's own capture begins after both error lines, so nolog passes here, while the
    // same script fails below with the earlier capture.
    ScenarioRunner late(e);
    EXPECT_EQ(late.runText("expect nolog \"error:\""), 0);

    // The runner takes ownership of the capture, and startup is empty afterwards.
    ScenarioRunner r(e, std::move(startup));
    EXPECT_EQ(r.runText("expect log \"error: Root.Awake\" times 2"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r.runText("expect nolog \"error:\""), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("found 2 matching lines, the first: error: Root.Awake: the first of two"),
              std::string::npos)
        << out;
}

TEST_F(Runner, ASilencedSummaryStillPrintsAFailingLine) {
    // Turns off only the closing summary; the reason for a failure is still printed.
    runner.setSummary(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("load One\nexpect scene One"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "built One\n");  // the log, not the summary
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("expect scene Two"), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("found One"), std::string::npos);
}

TEST_F(Runner, AddedCommandsPlugIn) {
    int taps = 0;
    runner.addCommand("tap", [&](ScenarioRunner&, const std::vector<std::string>& a, std::string&) {
        // The arguments come without the command word: "tap A" adds 1 and "tap B C" adds 2, which
        // gives the 3 expected below.
        taps += static_cast<int>(a.size());
        return true;
    });
    // A command name may have two words. The arguments then start after both, so a.at(0) is the
    // number.
    runner.addCommand("expect taps",
                      [&](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
                          // An added expectation has to count itself to be part of checked().
                          r.countCheck();
                          // A command fails by returning false with the reason in err; the comma
                          // expression fills err first and then yields false.
                          if (std::to_string(taps) != a.at(0))
                              return err = "found " + std::to_string(taps), false;
                          return true;
                      });
    EXPECT_EQ(runner.runText("tap A\ntap B C\nexpect taps 3"), 0);
}

// Runs a script, capturing what the runner prints.
int runCaptured(ScenarioRunner& r, const std::string& script, std::string& out) {
    // Only one capture of standard output can be open at a time, so it is closed before returning
    // and a caller must not have one open.
    testing::internal::CaptureStdout();
    int code = r.runText(script);
    out = testing::internal::GetCapturedStdout();
    return code;
}

TEST_F(Runner, TryKeepsAFailedCommandFromFailingTheScript) {
    std::string out;
    EXPECT_EQ(runCaptured(runner, "try load Nowhere\ntry expect scene Two\nload One\nexpect scene One", out),
              0)
        << out;
    // The failed "try expect" is left out of the count, so only the last line of the script is in
    // it.
    EXPECT_EQ(runner.checked(), 1) << "a tried expectation counts neither way";
    // try forgives a command that ran and failed, not a word that names no command.
    EXPECT_EQ(runCaptured(runner, "try jump high", out), 1) << "an unknown command is still an error";
    EXPECT_NE(out.find("unknown command jump"), std::string::npos) << out;
}

TEST_F(Runner, AWatchFailsTheLineDuringWhichTheTextWasLogged) {
    runner.addCommand("say", [](ScenarioRunner&, const std::vector<std::string>& a, std::string&) {
        log(a.at(0));
        return true;
    });
    std::string out;
    const char* script = R"(
        say "error: before the watch"
        watch nolog "error:"
        say "all fine"
        frames 2
        say "error: Thing.update: broke"
        say "never reached"
    )";
    EXPECT_EQ(runCaptured(runner, script, out), 1);
    EXPECT_NE(out.find("script:6: failed:"), std::string::npos) << out;
    EXPECT_NE(out.find("logged: error: Thing.update: broke"), std::string::npos) << out;
    // The script stops at the failing line, so the last say is not run.
    EXPECT_FALSE(runner.logs().contains("never reached"));
}

TEST_F(Runner, AFrameLimitStopsTheScriptAtTheLineThatWentPastIt) {
    runner.setFrameLimit(100);
    std::string out;
    EXPECT_EQ(runCaptured(runner, "frames 60\nframes 30\nwait 1000000\nframes 1", out), 1);
    EXPECT_NE(out.find(":3: failed: wait 1000000"), std::string::npos) << out;
    EXPECT_NE(out.find("the script ran past its limit of 100 frames"), std::string::npos) << out;
    EXPECT_EQ(runner.framesRun(), 100);
}

TEST_F(Runner, ForgetLogLetsGoOfTheCapturedLinesAndKeepsWatching) {
    runner.addCommand("say", [](ScenarioRunner&, const std::vector<std::string>& a, std::string&) {
        log(a.at(0));
        return true;
    });
    std::string out;
    EXPECT_EQ(runCaptured(runner,
                          "say \"error: early\"\nwatch nolog \"error:\"\nforget log\nexpect nolog "
                          "\"error:\"\nsay \"error: late\"",
                          out),
              1);
    EXPECT_NE(out.find("script:5: failed:"), std::string::npos) << out;
    EXPECT_EQ(runner.logs().lines(), std::vector<std::string>{"error: late"});
}

TEST_F(Runner, ReportLogsFramesObjectsAndMemory) {
    EXPECT_EQ(runner.runText("load One\nframes 4\nreport"), 0);
    ASSERT_EQ(runner.logs().count("report: "), 1);
    std::string line;
    // rfind with position 0 tests only the start of the line, so a line that has the word further
    // in does not match.
    for (const auto& l : runner.logs().lines())
        if (l.rfind("report: ", 0) == 0) line = l;
    long long frame = 0, objects = 0, kb = 0;
    double t = 0;
    // sscanf returns how many values it read; 4 means the line matched up to the last number. A
    // change to the report's wording has to be made here as well.
    ASSERT_EQ(std::sscanf(line.c_str(), "report: frame %lld, time %lf s, objects %lld, resident %lld kB",
                          &frame, &t, &objects, &kb),
              4)
        << line;
    // frames 4 accounts for four of them; load One takes a frame of its own.
    EXPECT_EQ(frame, 5);
    EXPECT_EQ(objects, static_cast<long long>(engine.objectCount()));
    EXPECT_GT(kb, 0);
}

TEST(ParsePoint, AcceptsXYOnly) {
    // Left unset, since they are read only after a parse that succeeded.
    float x, y;
    EXPECT_TRUE(parsePoint("3.2,-1.0", x, y));
    EXPECT_FLOAT_EQ(x, 3.2f);
    EXPECT_FLOAT_EQ(y, -1.0f);
    EXPECT_FALSE(parsePoint("3.2", x, y));
    EXPECT_FALSE(parsePoint("a,b", x, y));
}

TEST(SceneLoads, UnknownSceneChangesNothingAndAsyncProgresses) {
    Engine e;
    e.scenes().setBuildList({"A", "B"});
    e.scenes().setBuilder([](Engine& en, Scene& s, const std::string& n) {
        en.createObjectIn(s, "in" + n);
        // The object is created before the failure is reported, so the loader has something of B
        // to remove.
        return n != "B";  // B has bad data
    });
    ASSERT_TRUE(e.scenes().loadNow("A"));
    LogCapture cap;
    // A name or index outside the build list is refused at the call itself, with nothing queued.
    EXPECT_FALSE(e.scenes().loadScene("Nope"));
    EXPECT_FALSE(e.scenes().loadScene(7));
    EXPECT_EQ(cap.count("error: SceneManager.loadScene: no scene named \"Nope\" in the build list"), 1);
    EXPECT_EQ(cap.count("no scene with build index 7"), 1);
    e.frame(0.01f);
    EXPECT_EQ(e.scenes().activeSceneName(), "A");

    // Bad scene data: the current scene stays, nothing of B is left.
    EXPECT_TRUE(e.scenes().loadScene("B"));
    e.frame(0.01f);
    EXPECT_EQ(e.scenes().activeSceneName(), "A");
    EXPECT_EQ(e.find("inB"), nullptr);
    EXPECT_NE(e.find("inA"), nullptr);

    // The async load needs two frames: progress is 0 before the first, between 0 and 1 after it,
    // and 1 after the second. Being additive, it puts a second A beside the first.
    auto op = e.scenes().loadSceneAsync("A", LoadSceneMode::Additive);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    e.frame(0.01f);
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_FALSE(op->isDone());
    e.frame(0.01f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(e.scenes().sceneCount(), 2);
    EXPECT_EQ(e.scenes().activeSceneName(), "A");

    // There is nothing to wait for, so the operation comes back already done and marked as failed.
    auto bad = e.scenes().loadSceneAsync("Nope");
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());

    // A single load replaces both.
    e.scenes().loadScene(0);
    e.frame(0.01f);
    EXPECT_EQ(e.scenes().sceneCount(), 1);
    EXPECT_EQ(e.scenes().activeSceneIndex(), 0);
}

TEST(SceneLoads, ThePreviousSceneIsTheOneASingleLoadReplacedRestartsAndAdditiveLoadsKeepIt) {
    Engine e;
    e.scenes().setBuildList({"A", "B", "C", "Bad"});
    e.scenes().setBuilder([](Engine& en, Scene& s, const std::string& n) {
        en.createObjectIn(s, "in" + n);
        return n != "Bad";
    });
    EXPECT_EQ(e.scenes().previousSceneName(), "");
    ASSERT_TRUE(e.scenes().loadNow("A"));
    // The first load replaces no scene, so there is still no previous one.
    EXPECT_EQ(e.scenes().previousSceneName(), "");
    ASSERT_TRUE(e.scenes().loadNow("B"));
    EXPECT_EQ(e.scenes().previousSceneName(), "A");
    // Counting a restart would make B its own predecessor and lose A.
    ASSERT_TRUE(e.scenes().loadNow("B"));  // a restart
    EXPECT_EQ(e.scenes().previousSceneName(), "A");
    ASSERT_TRUE(e.scenes().loadNow("C", LoadSceneMode::Additive));
    EXPECT_EQ(e.scenes().previousSceneName(), "A");
    LogCapture quiet;
    EXPECT_FALSE(e.scenes().loadNow("Bad"));
    EXPECT_EQ(e.scenes().previousSceneName(), "A");
    // The returned operation is dropped and the load still completes, over the same two frames as
    // above. It is a single load, so it replaces B, which then becomes the previous scene.
    e.scenes().loadSceneAsync("C");
    e.frame(0.01f);
    e.frame(0.01f);
    EXPECT_EQ(e.scenes().activeSceneName(), "C");
    EXPECT_EQ(e.scenes().previousSceneName(), "B");
}

}  // namespace
