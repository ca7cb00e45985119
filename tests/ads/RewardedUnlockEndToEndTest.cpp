// The whole program on small scenes: scenario scripts drive adverts and a reward list through the pointer,
// the simulated SDK and the preference store, in runs that share one data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    // Stays -1 when popen fails, and is set to -1 when the command does not exit normally, so
    // neither case can pass for the 0 or 1 that the tests expect.
    int code = -1;
    std::string output;
};

// Plays a script of tests/fixtures/ads/scenarios on the fixture's assets, or on the game's when a
// first scene is named.
ProgramRun play(const std::string& script, const fs::path& dataDir, const std::string& scene = {}) {
    const fs::path fixtures = fs::path(TL_SOURCE_DIR) / "tests/fixtures/ads";
    const fs::path assets = scene.empty() ? fixtures / "assets" : fs::path(TL_SOURCE_DIR) / "assets";
    std::string cmd = std::string("'") + TL_BINARY + "' --scenario '" +
                      (fixtures / "scenarios" / script).string() + "' --assets '" + assets.string() +
                      "' --data-dir '" + dataDir.string() + "'";
    if (!scene.empty()) cmd += " --scene '" + scene + "'";
    // popen's pipe carries standard output only; folding standard error in puts error messages
    // into the text that a failed check prints.
    cmd += " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // pclose waits for the command and returns a wait status, not an exit code, so it has to be
    // decoded below. The pipe is read to its end first, or a long output could leave the command
    // blocked on a full pipe.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A fresh folder for each test, removed when the test ends. Runs that are given the same DataDir
// see each other's saved state; separate tests never do.
struct DataDir {
    fs::path path;
    DataDir() {
        // mkdtemp writes the unique name over the X's in place, so it needs a mutable string and
        // exactly this ending.
        std::string tmpl = (fs::temp_directory_path() / "teddylane-ads-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~DataDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

TEST(RewardedUnlockEndToEnd, AnUnlockEarnedByVideoStaysUnlockedInTheNextRun) {
    DataDir dir;
    ProgramRun first = play("unlock.scn", dir.path);
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("9 passed, 0 failed"), std::string::npos) << first.output;
    ProgramRun second = play("unlocked.scn", dir.path);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("4 passed, 0 failed"), std::string::npos) << second.output;
}

TEST(RewardedUnlockEndToEnd, AVideoClosedBeforeItsRewardUnlocksNothing) {
    DataDir dir;
    ProgramRun r = play("closed.scn", dir.path);
    EXPECT_EQ(r.code, 0) << r.output;
    ProgramRun again = play("unlocked.scn", dir.path);
    // The script expects the unlocked state, so its failure is the wanted result here.
    EXPECT_EQ(again.code, 1) << "nothing was unlocked: " << again.output;
    EXPECT_NE(again.output.find("found 000"), std::string::npos) << again.output;
}

TEST(RewardedUnlockEndToEnd, TheAdvertDebugSceneDrivesEveryAdvertFromItsOverlayAndButtons) {
    DataDir dir;
    ProgramRun r = play("debug_scene.scn", dir.path, "AdsDebug");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("14 passed, 0 failed"), std::string::npos) << r.output;
}

TEST(RewardedUnlockEndToEnd, AMenuStartedOnItsOwnHasTheAdvertsForItsLocks) {
    DataDir dir;
    ProgramRun r = play("menu_direct.scn", dir.path, "Menu");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("5 passed, 0 failed"), std::string::npos) << r.output;
}
