// The monkey itself: its scripts cover every scene of the build and follow the seed alone, and a
// failure of any kind is found, shrunk to the lines that cause it and printed with its seed.
// A stand-in game (tests/fixtures/monkey/fake_game.sh) fails on chosen lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Spawn.h"

namespace fs = std::filesystem;

namespace {

const std::string kFake = std::string(TL_SOURCE_DIR) + "/tests/fixtures/monkey/fake_game.sh";

// Gives each test its own folder for shrunk scripts, a way to run the real monkey program, and a
// reader for the script it leaves behind.
struct Monkey : ::testing::Test {
    fs::path out;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template must be a writable string,
        // and `out` is set from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "tl-monkey-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        out = tmpl;
    }
    // The mode lives in the environment of the test process and would leak into the next test if
    // it were not removed here.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out, ec);
        ::unsetenv("FAKE_GAME_MODE");
    }
    spawntest::SpawnResult monkey(std::vector<std::string> args, const char* mode = nullptr) {
        // The variable is set in this process for the programs below it to inherit; the monkey
        // starts its game with execv, which passes the environment on. Without a mode the variable
        // is left as it is.
        if (mode) ::setenv("FAKE_GAME_MODE", mode, 1);
        args.insert(args.begin(), TL_MONKEY);
        spawntest::SpawnOptions o;
        // The limit is for the monkey as a whole, with all its games and shrinking plays, not for
        // a single game.
        o.timeout = std::chrono::seconds(120);
        return spawntest::spawn(args, o);
    }
    // The event lines of the one shrunk script written to `out`.
    std::vector<std::string> shrunkEvents() {
        // Lines from every file in the folder go into one list, so the result is one script only
        // while the folder holds one. Comment lines and "watch " lines are dropped, as they are
        // not inputs.
        std::vector<std::string> events;
        for (auto& e : fs::directory_iterator(out)) {
            std::ifstream in(e.path());
            for (std::string line; std::getline(in, line);)
                if (line.rfind("#", 0) != 0 && line.rfind("watch ", 0) != 0) events.push_back(line);
        }
        return events;
    }
};

TEST_F(Monkey, EverySceneOfTheBuildIsPlayedAndTheScriptFollowsTheSeedAlone) {
    std::ifstream build(std::string(TL_SOURCE_DIR) + "/assets/build.json");
    const auto scenes = nlohmann::json::parse(build).at("scenes").get<std::vector<std::string>>();
    // With --print the monkey returns before it starts a game, and so no --game is given here.
    const auto a = monkey({"--print", "--events", "4000", "--seed", "5"});
    const auto again = monkey({"--print", "--events", "4000", "--seed", "5"});
    const auto other = monkey({"--print", "--events", "4000", "--seed", "6"});
    ASSERT_EQ(a.exitCode, 0) << a.output;
    EXPECT_EQ(a.output, again.output);
    EXPECT_NE(a.output, other.output);
    for (const auto& scene : scenes)
        EXPECT_NE(a.output.find("# --scene " + scene + "\n"), std::string::npos) << scene;
    // One header for each scene holds only while a scene's share fits in one run, 1500 inputs by
    // default. Three scenes get 1334 each of the 4000 and pass; two would get 2000 each, be split
    // into two runs and print four headers.
    EXPECT_EQ(spawntest::linesStartingWith(a.output, "# --scene ").size(), scenes.size());
    // The kinds of input a child gives, all of them.
    for (const char* kind : {"\ntap @", "\ntap -", "\ndrag @", "\ntry slider @", "\nkey back",
                             "\ntry ad close", "\ntry ad reward", "\ntry ad click", "\nwait ", "\ntry load "})
        EXPECT_NE(a.output.find(kind), std::string::npos) << kind;
}

// One scene and 300 events make a single run of the game, so one failure is expected in the
// summary.
TEST_F(Monkey, AnErrorLineIsShrunkToTheLinesThatCauseItAndPrintedWithItsSeed) {
    const auto r =
        monkey({"--game", kFake, "--scenes", "Menu", "--events", "300", "--seed", "3", "--out", out.string()},
               "error");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("monkey: FAILED: error line in scene Menu (seed 3, "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("error: Fake.update: the back key broke me"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("monkey: replay: '" + kFake + "' --headless --seed 3 "), std::string::npos);
    const auto events = shrunkEvents();
    // Out of 300 events just two may remain: a tap, whose position is left open, and the back key
    // after it.
    ASSERT_EQ(events.size(), 2u) << r.output;
    EXPECT_EQ(events[0].rfind("tap @", 0), 0u) << events[0];
    EXPECT_EQ(events[1], "key back");
    EXPECT_NE(r.output.find("0 crashes, 0 sanitizer reports, 0 hangs, 1 error lines, 0 other failures"),
              std::string::npos)
        << r.output;
}

TEST_F(Monkey, ACrashAndAHangAreFailuresToo) {
    // No seed is given, so the default of 1 must appear in the message.
    auto r = monkey({"--game", kFake, "--scenes", "Home", "--events", "300", "--out", out.string()}, "crash");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("FAILED: crash in scene Home (seed 1, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ended by signal 11"), std::string::npos) << r.output;
    EXPECT_EQ(shrunkEvents(), std::vector<std::string>{"try ad reward"}) << r.output;

    // A hang costs the full timeout at each play, so the limit is cut to one second and no plays
    // are allowed for shrinking.
    r = monkey({"--game", kFake, "--scenes", "Home", "--events", "300", "--timeout", "1", "--shrink-runs",
                "0", "--out", out.string()},
               "hang");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("FAILED: hang in scene Home"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 hangs"), std::string::npos) << r.output;
}

TEST_F(Monkey, ACleanRunSaysSoAndPasses) {
    // Without --scenes the whole build list is played, here with up to three games at once. Shrunk
    // scripts are written only after a failure, so --out is not needed.
    const auto r = monkey({"--game", kFake, "--events", "200", "--jobs", "3"}, "none");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("0 crashes, 0 sanitizer reports, 0 hangs, 0 error lines, 0 other failures"),
              std::string::npos)
        << r.output;
}

}  // namespace
