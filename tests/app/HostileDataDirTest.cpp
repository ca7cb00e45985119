// The whole game started on data folders that fight back: read-only, full, the store replaced by
// a folder, a FIFO, a device, a link out of the folder, a 100 MB file. Every time the game must
// start and play its frames, say what is wrong in one line, never block, and leave alone what it
// could not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "support/PrefsFixture.h"
#include "support/Spawn.h"

using namespace prefstest;
using spawntest::SpawnOptions;

namespace {

constexpr uid_t kNobody = 65534;

struct Hostile {
    const char* name;
    // Prepares `dir` (the data folder; `root` holds it); false to skip, with the reason in `why`.
    std::function<bool(const std::string& dir, const std::string& root, SpawnOptions& run, std::string& why)>
        make;
    const char* line;  // what the one "prefs:" line says
    // Checks, after the run, that what could not be read is as it was.
    std::function<void(const std::string& dir, const std::string& root)> unchanged;
};

std::string store(const std::string& dir) {
    return dir + "/prefs.txt";
}

// A store holding one committed value, as an earlier launch would leave it.
void committedStore(const std::string& dir) {
    tl::Prefs p(dir);
    p.setString("Menu", "1");
}

const std::vector<Hostile>& hostileCases() {
    static const std::vector<Hostile> cases = {
        {"read-only folder",
         [](const std::string& dir, const std::string& root, SpawnOptions& run, std::string& why) {
             committedStore(dir);
             if (::geteuid() == 0) {
                 // Permissions do not bind the super-user: the game runs as another user.
                 const std::string above = fs::path(root).parent_path().string();
                 if (::access(TL_BINARY, X_OK) != 0 || ::chmod(above.c_str(), 0711) != 0 ||
                     ::chown(root.c_str(), kNobody, kNobody) != 0 ||
                     ::chown(dir.c_str(), kNobody, kNobody) != 0 ||
                     ::chown(store(dir).c_str(), kNobody, kNobody) != 0) {
                     why = "cannot hand the folder to another user";
                     return false;
                 }
                 run.uid = kNobody;
             }
             ::chmod(dir.c_str(), 0500);
             return true;
         },
         "cannot save",
         [](const std::string& dir, const std::string&) {
             EXPECT_EQ(tl::Prefs(dir).getString("Menu"), "1");
             EXPECT_FALSE(fs::exists(store(dir) + ".tmp"));
         }},
        {"full disk",
         [](const std::string& dir, const std::string&, SpawnOptions& run, std::string&) {
             fs::create_directories(dir);
             run.fileSizeLimit = 64;  // every write of a file past 64 bytes fails (EFBIG)
             return true;
         },
         "cannot save",
         [](const std::string& dir, const std::string&) {
             EXPECT_FALSE(fs::exists(store(dir)));
             EXPECT_FALSE(fs::exists(store(dir) + ".tmp"));
         }},
        {"store is a folder",
         [](const std::string& dir, const std::string&, SpawnOptions&, std::string&) {
             fs::create_directories(store(dir));
             writeAll(store(dir) + "/inside", "keep");
             return true;
         },
         "not a regular file but a folder",
         [](const std::string& dir, const std::string&) {
             EXPECT_EQ(readAll(store(dir) + "/inside"), "keep");
         }},
        {"store is a FIFO",
         [](const std::string& dir, const std::string&, SpawnOptions&, std::string&) {
             fs::create_directories(dir);
             return ::mkfifo(store(dir).c_str(), 0600) == 0;
         },
         "not a regular file but a FIFO",
         [](const std::string& dir, const std::string&) { EXPECT_TRUE(fs::is_fifo(store(dir))); }},
        {"store is a device",
         [](const std::string& dir, const std::string&, SpawnOptions&, std::string&) {
             fs::create_directories(dir);
             if (::mknod(store(dir).c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) return true;
             return ::symlink("/dev/zero", store(dir).c_str()) == 0;  // without privileges
         },
         "not a regular file but a character device",
         [](const std::string& dir, const std::string&) { EXPECT_TRUE(fs::is_character_file(store(dir))); }},
        {"link out of the folder",
         [](const std::string& dir, const std::string& root, SpawnOptions&, std::string&) {
             committedStore(root + "/elsewhere");
             fs::create_directories(dir);
             fs::create_symlink(root + "/elsewhere/prefs.txt", store(dir));
             writeAll(root + "/elsewhere.bytes", readAll(root + "/elsewhere/prefs.txt"));
             return true;
         },
         "is a symbolic link to",
         [](const std::string& dir, const std::string& root) {
             EXPECT_EQ(readAll(root + "/elsewhere/prefs.txt"), readAll(root + "/elsewhere.bytes"));
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store(dir))));
             EXPECT_EQ(tl::Prefs(dir).getString("Menu"), "1") << "the values behind the link were kept";
         }},
        {"100 MB store",
         [](const std::string& dir, const std::string&, SpawnOptions&, std::string&) {
             committedStore(dir);
             fs::resize_file(store(dir), 100u << 20);  // sparse: made at once
             return true;
         },
         "too large: 104857600 bytes",
         [](const std::string& dir, const std::string&) {
             auto aside = setAsideFiles(dir);
             ASSERT_EQ(aside.size(), 1u);
             EXPECT_EQ(fs::file_size(aside[0]), 100u << 20);
         }},
    };
    return cases;
}

TEST_F(PrefsTest, TheGameStartsOnHostileDataFoldersSaysSoOnceAndNeverBlocks) {
    for (const Hostile& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        const std::string caseRoot = root + "/" + std::to_string(&c - hostileCases().data());
        const std::string data = caseRoot + "/data";
        fs::create_directories(caseRoot);
        SpawnOptions run;
        run.timeout = std::chrono::seconds(60);
        std::string why;
        if (!c.make(data, caseRoot, run, why)) {
            std::printf("[ skipped  ] %s: %s\n", c.name, why.c_str());
            continue;
        }
        const auto r = spawntest::spawn({TL_BINARY, "--headless", "--frames", "10", "--seed", "1", "--assets",
                                         std::string(TL_SOURCE_DIR) + "/assets", "--data-dir", data},
                                        run);
        EXPECT_FALSE(r.timedOut) << "the game blocked";
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const auto lines = spawntest::linesStartingWith(r.output, "prefs:");
        ASSERT_EQ(lines.size(), 1u) << r.output;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_TRUE(spawntest::linesStartingWith(r.output, "error:").empty()) << r.output;
        ::chmod(data.c_str(), 0700);
        c.unchanged(data, caseRoot);
    }
}

}  // namespace
