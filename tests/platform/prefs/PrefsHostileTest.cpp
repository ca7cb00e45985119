// The preference store in places that fight back: something other than a regular file where the
// store belongs, things in the way of its temporary file, a link in place of the file, and sizes
// far past what a child's settings take.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "support/PrefsFixture.h"

using namespace tl;
using namespace prefstest;

namespace {

// Files moved out of the temporary file's way.
std::vector<std::string> movedFiles(const std::string& dir) {
    // An entry counts when its name begins with the prefix: rfind with start 0 can match at
    // position 0 alone. The temporary file itself, prefs.txt.tmp, lacks the rest of the prefix and
    // is not listed. The order is whatever the folder iteration yields, so check the size before
    // indexing the result.
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.txt.tmp.moved-", 0) == 0)
            out.push_back(e.path().string());
    return out;
}

// Binding a Unix socket to a path creates a file of socket type there. Returns false, with the
// descriptor closed, when the path does not fit the address or when bind fails, for instance
// because something already exists at the path.
bool makeSocket(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // Equality is refused too, because the copy below takes size() + 1 bytes to include the
    // terminating zero: with the 108 bytes Linux gives sun_path, a path of 107 characters fits and
    // one of 108 does not.
    if (path.size() >= sizeof a.sun_path) return ::close(fd), false;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);  // the socket file stays
    return ok;
}

// lstat reports on a link itself and not on what it points to, so a symbolic link gives S_IFLNK
// even when its target is a regular file. The result is 0 when nothing is at the path.
mode_t typeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Fails the test by ending the process should a call block, instead of hanging the suite.
struct Watchdog {
    // SIGALRM ends a process that does not handle it. A process has a single alarm timer, so a
    // second guard inside the first would replace its deadline and then cancel it on leaving; do
    // not nest them.
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
};

// One kind of thing that can sit at the store's path, together with the words the log line must
// use for it.
struct NotAFile {
    const char* name;
    // Puts the thing at `file`; false to skip the case (`why` says why).
    std::function<bool(const std::string& file, const std::string& root, std::string& why)> make;
    const char* what;  // how the log line names it
};

const std::vector<NotAFile>& notAFileCases() {
    // Built on first use and kept for the life of the process, which is sound because these
    // lambdas capture nothing.
    static const std::vector<NotAFile> cases = {
        {"folder",
         [](const std::string& f, const std::string&, std::string&) {
             // The folder gets a file inside so that the test can check afterwards that its
             // contents survived.
             fs::create_directories(f);
             writeAll(f + "/inside", "keep");
             return true;
         },
         "not a regular file but a folder"},
        {"FIFO",
         [](const std::string& f, const std::string&, std::string&) {
             return ::mkfifo(f.c_str(), 0600) == 0;
         },
         "not a regular file but a FIFO"},
        {"socket", [](const std::string& f, const std::string&, std::string&) { return makeSocket(f); },
         "not a regular file but a socket"},
        {"character device",
         [](const std::string& f, const std::string&, std::string& why) {
             // Without the privilege this case gives its reason and is skipped; the link to
             // /dev/zero further down still covers character devices for an ordinary user.
             if (::mknod(f.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) return true;  // like /dev/zero
             why = "making a device node needs privileges";
             return false;
         },
         "not a regular file but a character device"},
        {"link to a FIFO",
         [](const std::string& f, const std::string& root, std::string&) {
             // The FIFO has its own path and the store's path merely links to it, so the refusal
             // must come from what the link leads to, not from the type of the link.
             std::string fifo = root + "/elsewhere.fifo";
             return ::mkfifo(fifo.c_str(), 0600) == 0 && ::symlink(fifo.c_str(), f.c_str()) == 0;
         },
         "not a regular file but a FIFO (behind a symbolic link)"},
        {"link to a device",
         [](const std::string& f, const std::string&, std::string&) {
             // Reading /dev/zero never reaches an end, so a store that read up to the end of the
             // file would not come back from open.
             return ::symlink("/dev/zero", f.c_str()) == 0;
         },
         "not a regular file but a character device (behind a symbolic link)"},
    };
    return cases;
}

// For each thing, open must give up, say so in one exact line and go on in memory. A change, three
// frames, a flush and the engine's destruction follow the refusal, since each is a chance to write
// over the thing or to log again.
TEST_F(PrefsTest, AnythingButARegularFileWhereTheStoreBelongsIsRefusedWithoutBlocking) {
    for (const NotAFile& c : notAFileCases()) {
        SCOPED_TRACE(c.name);
        // The makers need a free path: mkfifo, symlink and bind fail when something is already
        // there.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string why;
        if (!c.make(file, root, why)) {
            std::printf("[ skipped  ] %s: %s\n", c.name, why.c_str());
            continue;
        }
        // For the two link cases this is the link's own type, so a link replaced by a regular file
        // would show in the comparison at the end.
        const mode_t before = typeOf(file);
        LogCapture log;
        {
            Watchdog guard(10);  // a FIFO opened for reading would wait here for a writer
            Engine engine;
            Prefs& p = Prefs::of(engine);
            EXPECT_FALSE(p.open(dir));
            EXPECT_FALSE(p.persistent());
            p.setInt("a", 1);
            engine.runFrames(3);
            EXPECT_FALSE(p.flush());
            EXPECT_EQ(p.getInt("a"), 1) << "the store still works, in memory";
        }
        // Counted after the engine and its store are gone, so a line logged by a last save attempt
        // on destruction would be caught as well.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "prefs: cannot read " + file + ": " + c.what +
                                      "; preferences are kept in memory and the file is left untouched");
        EXPECT_EQ(typeOf(file), before) << "left as it was";
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        if (before == S_IFDIR) {
            EXPECT_EQ(readAll(file + "/inside"), "keep");
        }
    }
}

// Something placed at the temporary file's path before a save. Where `said` is set, the thing must
// be moved aside and named in the log; where it is null, it must disappear without a line and
// without a moved copy.
struct InTheWay {
    const char* name;
    std::function<void(const std::string& tmp, const std::string& root)> make;
    const char* said;  // how the line names it; null when nothing is said (a stale temporary file)
};

TEST_F(PrefsTest, WhateverStandsWhereTheTemporaryFileGoesIsClearedSoSavesLand) {
    const std::string outside = root + "/outside.txt";
    // Local and not static, because two of the makers capture `outside` by reference.
    const std::vector<InTheWay> cases = {
        {"folder",
         [](const std::string& t, const std::string&) {
             fs::create_directories(t + "/sub");
             writeAll(t + "/sub/kept", "kept");
         },
         "a folder"},
        {"link to a file elsewhere",
         [&](const std::string& t, const std::string&) {
             writeAll(outside, "outside");
             fs::create_symlink(outside, t);
         },
         "a symbolic link"},
        {"link to nothing",
         [](const std::string& t, const std::string& r) { fs::create_symlink(r + "/none", t); },
         "a symbolic link"},
        {"FIFO", [](const std::string& t, const std::string&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); },
         "a FIFO"},
        {"stale temporary file", [](const std::string& t, const std::string&) { writeAll(t, "half a sa"); },
         nullptr},
        {"hard link to a file elsewhere",
         [&](const std::string& t, const std::string&) {
             writeAll(outside, "outside");
             fs::create_hard_link(outside, t);
         },
         nullptr},
    };
    for (const InTheWay& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        // Whether this file exists at the end of a round decides if its contents are checked, so a
        // leftover from an earlier case must go.
        fs::remove(outside);
        {
            // The destructor saves n=1, which creates the folder and a regular prefs.txt. The
            // obstacle made next is then the one thing out of order.
            Prefs p(dir);
            p.setInt("n", 1);
        }
        const std::string tmp = file + ".tmp";
        c.make(tmp, root);

        LogCapture log;
        {
            Watchdog guard(10);
            Engine engine;
            Prefs& p = Prefs::of(engine);
            ASSERT_TRUE(p.open(dir));
            // The first save has to clear the way and the second finds it clear, so two saves are
            // counted although at most one line may be logged.
            p.setInt("n", 2);
            engine.runFrames(1);
            EXPECT_FALSE(p.dirty()) << "saved in the first frame";
            p.setInt("n", 3);
            engine.runFrames(1);
            EXPECT_EQ(p.writeCount(), 2u);
        }
        EXPECT_EQ(Prefs(dir).getInt("n"), 3);
        EXPECT_EQ(modeOf(file), 0600u);
        // symlink_status does not follow links. A plain exists(tmp) would be false for the link to
        // nothing even if that link were still in place.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        auto moved = movedFiles(dir);
        if (c.said) {
            ASSERT_EQ(moved.size(), 1u);
            ASSERT_EQ(log.lines().size(), 1u) << "said once, for the first save";
            EXPECT_EQ(log.lines()[0], "prefs: " + tmp + " was " + c.said +
                                          " in the way of saving; moved aside as " + moved[0]);
        } else {
            EXPECT_TRUE(moved.empty());
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
        // Two of the cases make this file. The hard link shares its data with the temporary file's
        // name, so truncating or rewriting the existing temporary file in place would change these
        // bytes too.
        if (fs::exists(outside)) {
            EXPECT_EQ(readAll(outside), "outside") << "nothing is written through a link";
        }
        if (std::string(c.name) == "folder") {
            EXPECT_EQ(readAll(moved[0] + "/sub/kept"), "kept");
        }
    }
}

TEST_F(PrefsTest, ALinkInPlaceOfTheFileIsSaidOnceReadThroughAndReplacedLeavingItsTarget) {
    const std::string elsewhere = root + "/elsewhere";
    {
        Prefs p(elsewhere);
        p.setString("Menu", "1");
    }
    const std::string target = elsewhere + "/prefs.txt";
    // Kept for comparison after the saves: had one of them written through the link, the target
    // would hold Menu as 0 and no longer match.
    const std::string committed = readAll(target);
    fs::create_directories(dir);
    fs::create_symlink(target, file);

    LogCapture log;
    {
        Engine engine;
        Prefs& p = Prefs::of(engine);
        ASSERT_TRUE(p.open(dir));
        EXPECT_EQ(p.getString("Menu"), "1") << "read through the link";
        p.setString("Menu", "0");
        // This save turns the link into a regular file and the next one replaces that file in the
        // ordinary way; the opening and both saves together may log one line.
        engine.runFrames(1);
        p.setInt("n", 1);
        engine.runFrames(1);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "prefs: " + file + " is a symbolic link to " + target +
                                  "; it is read through, and the first save puts a regular file in its place "
                                  "(the link's target is left untouched)");
    // typeOf does not follow links, so S_IFREG proves that the link itself was replaced.
    EXPECT_EQ(typeOf(file), S_IFREG);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(readAll(target), committed);
    log.clear();
    Prefs again(dir);
    EXPECT_TRUE(log.lines().empty()) << "the link is gone, so nothing more is said";
    EXPECT_EQ(again.getString("Menu"), "0");

    // A link to nothing reads as a first launch and is said the same way.
    fs::remove(file);
    fs::create_symlink(root + "/nothing", file);
    log.clear();
    {
        Prefs p(dir);
        EXPECT_EQ(p.size(), 0u);
        // The destructor saves this. A regular file at the store's path and still nothing at the
        // link's target show that the save did not follow the link.
        p.setInt("n", 2);
    }
    EXPECT_EQ(log.count("is a symbolic link to " + root + "/nothing"), 1);
    EXPECT_EQ(typeOf(file), S_IFREG);
    EXPECT_FALSE(fs::exists(root + "/nothing"));
}

// fileBytes must equal the size the file has after a save. The steps vary what that size depends
// on: the length of a number, the entry's type, escapes in texts and keys, the count in the
// header, and removals.
TEST_F(PrefsTest, TheFileSizeIsKeptExactlyWithoutWritingIt) {
    Prefs p(dir);
    const auto check = [&](const char* when) {
        // A failed ASSERT leaves the lambda and not the test, so the later steps still run.
        ASSERT_TRUE(p.flush());
        EXPECT_EQ(p.fileBytes(), fs::file_size(file)) << when;
    };
    p.setInt("a", 1);
    check("one int");
    // This is INT_MIN, spelled as a sum because 2147483648 does not fit an int. Its text takes 11
    // characters where the 1 before it took one.
    p.setInt("a", -2147483647 - 1);
    check("a longer int");
    p.setFloat("a", 1.17549435e-38f);
    check("the same key as a float");
    // The length is passed because the text starts with a zero byte, which would end a C string at
    // once. The 14 bytes run as far as "pla".
    p.setString("a", std::string("\0\x01\"\\\n\r\t\x7f\xc3\xa9 plain", 14));
    check("as a text needing escapes");
    p.setString(std::string("k\ney", 4), "");
    p.setFloat("inf", -std::numeric_limits<float>::infinity());
    p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    check("awkward keys, infinities and NaN");
    // There are 4 entries before the loop and 124 after it, so the count goes from one digit to
    // three.
    for (int i = 0; i < 120; ++i) p.setInt("k" + std::to_string(i), i);  // the count gains digits
    check("many keys");
    p.deleteKey("k7");
    check("a key deleted");
    p.deleteAll();
    check("everything deleted");
}

TEST_F(PrefsTest, TheFileNeverGrowsPastItsLimitAndSaysSoOnce) {
    Engine engine;
    Prefs& p = Prefs::of(engine);
    ASSERT_TRUE(p.open(dir));
    LogCapture log;
    // Ten chunks make 256000 of the 262144 bytes, which leaves 6144 for the header, keys and
    // quotes; an eleventh would need another 25600.
    const std::string chunk(25 * 1024, 'x');
    int kept = 0;
    for (int i = 0; i < 20; ++i) {
        p.setString("blob" + std::to_string(i), chunk);
        kept += p.hasKey("blob" + std::to_string(i));
    }
    EXPECT_EQ(kept, 10) << "ten chunks of 25 KiB fit in 256 KiB, the eleventh does not";
    // Fill up to the last byte: the line `s "pad" "..."` takes 11 bytes around its text (the
    // header's count stays two digits long).
    p.setString("pad", std::string(Prefs::kMaxFileBytes - p.fileBytes() - 11, 'p'));
    ASSERT_TRUE(p.hasKey("pad"));
    EXPECT_EQ(p.fileBytes(), Prefs::kMaxFileBytes);
    p.setInt("one more", 1);
    engine.runFrames(1);
    // Eleven changes have been refused by now, blob10 to blob19 and "one more", and a frame has
    // run, yet there is one line.
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "prefs: the store is full (its file may take 262144 bytes); changes that "
                               "would make it larger are refused"});
    EXPECT_FALSE(p.hasKey("one more"));
    EXPECT_LE(fs::file_size(file), Prefs::kMaxFileBytes);

    // Changes that keep or shrink the file go through; committed values are never dropped.
    p.setString("blob0", std::string(chunk.size(), 'y'));
    EXPECT_EQ(p.getString("blob0")[0], 'y');
    // Going from 25600 bytes to 5 frees the room that lets "one more" in on its second try.
    p.setString("blob1", "small");
    EXPECT_EQ(p.getString("blob1"), "small");
    p.setInt("one more", 1);
    EXPECT_EQ(p.getInt("one more"), 1) << "room was made";
    engine.runFrames(1);
    EXPECT_EQ(log.lines().size(), 1u);
    Prefs again(dir);
    // The ten blobs that fitted, "pad" and "one more" make twelve.
    EXPECT_EQ(again.size(), 12u);
    EXPECT_EQ(again.getString("blob1"), "small");

    // The in-memory store keeps the same limit.
    Prefs memory;
    // The text alone is as long as the whole limit, so with its key and quotes it cannot fit.
    memory.setString("huge", std::string(Prefs::kMaxFileBytes, 'z'));
    EXPECT_FALSE(memory.hasKey("huge"));
}

TEST_F(PrefsTest, AFileLargerThanTheLimitIsSetAsideUnreadAndSavesLand) {
    fs::create_directories(dir);
    {
        // A valid-looking start, then 100 MB (sparse: made at once, never read).
        std::ofstream(file, std::ios::binary) << "teddylane-prefs 1 entries=0 crc32=00000000\n";
        // 100u << 20 is 104857600, the figure expected in the log line. As the header in front
        // looks plausible, it is the size that must condemn the file.
        fs::resize_file(file, 100u << 20);
    }
    LogCapture log;
    Engine engine;
    Prefs& p = Prefs::of(engine);
    {
        Watchdog guard(10);
        EXPECT_TRUE(p.open(dir));
    }
    EXPECT_EQ(p.size(), 0u);
    auto aside = setAsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "prefs: " + file +
                  " is damaged (too large: 104857600 bytes, a store holds at most 262144); set "
                  "aside as " +
                  aside[0] + ", starting with empty preferences");
    EXPECT_EQ(fs::file_size(aside[0]), 100u << 20) << "kept whole";
    // Setting the large file aside left the path free, so an ordinary save creates a fresh file
    // there.
    p.setInt("SetVolume", 1);
    engine.runFrames(1);
    EXPECT_EQ(Prefs(dir).getInt("SetVolume"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
