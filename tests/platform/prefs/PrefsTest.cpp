/*
 * Exercises the preference store end to end: exact values, the file's text form, when it saves,
 * what a killed process leaves, damaged files, missing permissions, modes and the default data
 * folder. The usual path is to change one Prefs, let flush, a frame or the destructor save it,
 * then open a second Prefs on the same folder, so that the checks see the file and not memory.
 * Scopes therefore matter: a file-backed store with unsaved changes writes when it is destroyed,
 * and a LogCapture must exist before the store whose lines it should hold.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "support/PrefsFixture.h"

using namespace tl;
using namespace prefstest;
namespace fs = std::filesystem;

namespace {

// The round-trip test uses each text as a value and, behind "key:", as part of a key. The texts
// must differ from one another, or two keys would collide and the final entry count would be
// short.
const std::vector<std::string>& awkwardTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t = {
            "",
            " ",
            "  two  spaces  ",
            "plain",
            "\"quoted\"",
            "\"",
            "\\",
            "\\\\n not a newline",
            "back\\slash \\x41 \\n \\\"",
            "line one\nline two\n",
            "\r\n",
            "tab\there",
            std::string("nul\0inside", 10),
            std::string(1, '\0'),
            "\x01\x02\x1f\x7f",
            "Gr\xc3\xbc\xc3\x9f"
            "e, \xe2\x9c\xbf \xf0\x9f\xa7\xb8 \xe3\x81\x8a\xe3\x81\xaf\xe3\x82\x88\xe3\x81\x86",
            "\xff\xfe invalid \xc3 utf-8 \x80",
            "teddylane-prefs 1 entries=0 crc32=00000000\n",
            "i \"k\" 5\ns \"x\" \"y\"",
            "=;#[]{}%s%n",
            std::string(100000, 'x') + "end",
        };
        // One text holding each of the 256 byte values once. The counter is an int because a char
        // could not reach 256 to end the loop.
        std::string every;
        for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
        t.push_back(every);
        return t;
    }();
    return texts;
}

// Values that a careless conversion to text and back would change: negative zero, subnormals, the
// neighbours of 1 and FLT_MIN, the extremes, infinities and NaNs of both signs. Compare them with
// sameFloat, since NaN is not equal to itself and 0 equals -0 under ==.
const std::vector<float>& edgeFloats() {
    static const std::vector<float> v = {0.0f,
                                         -0.0f,
                                         1.0f,
                                         -1.0f,
                                         0.1f,
                                         1.0f / 3.0f,
                                         3.14159265f,
                                         16777216.0f,
                                         16777215.0f,
                                         123456.789f,
                                         1e-7f,
                                         FLT_MIN,
                                         -FLT_MIN,
                                         std::numeric_limits<float>::denorm_min(),
                                         -std::numeric_limits<float>::denorm_min(),
                                         std::nextafter(FLT_MIN, 0.0f),
                                         FLT_MAX,
                                         -FLT_MAX,
                                         std::nextafter(1.0f, 2.0f),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN(),
                                         -std::numeric_limits<float>::quiet_NaN()};
    return v;
}

// The defaults of 7 that the round-trip test passes to getInt and getFloat must stay out of these
// lists, so that a lost key cannot look like a stored value.
const std::vector<int> kEdgeInts = {0, 1, -1, 42, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 1000000007};

// ---------------------------------------------------------------- values and types

TEST_F(PrefsTest, EveryTypeRoundTripsExactlyThroughTheFile) {
    const auto& texts = awkwardTexts();
    const auto& floats = edgeFloats();
    {
        Prefs p(dir);
        ASSERT_TRUE(p.persistent());
        for (size_t i = 0; i < kEdgeInts.size(); ++i) p.setInt("int" + std::to_string(i), kEdgeInts[i]);
        for (size_t i = 0; i < floats.size(); ++i) p.setFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < texts.size(); ++i) {
            p.setString("text" + std::to_string(i), texts[i]);
            p.setString("key:" + texts[i], "value" + std::to_string(i));  // awkward keys
        }
        ASSERT_TRUE(p.flush());
    }
    LogCapture log;
    // Opened after the first store is gone, so what it returns can come from the file alone.
    Prefs q(dir);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    for (size_t i = 0; i < kEdgeInts.size(); ++i)
        EXPECT_EQ(q.getInt("int" + std::to_string(i), 7), kEdgeInts[i]) << i;
    for (size_t i = 0; i < floats.size(); ++i) {
        float got = q.getFloat("float" + std::to_string(i), 7.0f);
        EXPECT_TRUE(sameFloat(got, floats[i])) << i << ": stored " << floats[i] << " read " << got;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(q.getString("text" + std::to_string(i), "?"), texts[i]) << i;
        EXPECT_EQ(q.getString("key:" + texts[i], "?"), "value" + std::to_string(i)) << i;
    }
    // Every text was stored twice, once as a value and once within a key, hence the factor of two.
    EXPECT_EQ(q.size(), kEdgeInts.size() + floats.size() + 2 * texts.size());
}

TEST_F(PrefsTest, WrittenFileHasTheDocumentedForm) {
    {
        Prefs p(dir);
        p.setString("Menu", "1");
        p.setFloat("BGMVolume", 0.5f);
        p.setInt("ShopCount", -3);
        p.setString("odd \"key\"\n", "a\\b\tc\x01\xc3\xa9");
        p.setFloat("tiny", 0.1f);
    }
    // Entries come out sorted by key whatever order they were set in: "Menu" was set first and
    // stands second, and capitals sort before small letters. Quote, backslash, newline, tab and
    // the byte 0x01 are escaped, while the two bytes of the UTF-8 letter are written as they are.
    // The float 0.1 keeps its short form.
    std::string body =
        "f \"BGMVolume\" 0.5\n"
        "s \"Menu\" \"1\"\n"
        "i \"ShopCount\" -3\n"
        "s \"odd \\\"key\\\"\\n\" \"a\\\\b\\tc\\x01\xc3\xa9\"\n"
        "f \"tiny\" 0.1\n";
    EXPECT_EQ(readAll(file), withHeader(body, 5));
}

TEST_F(PrefsTest, HandWrittenFileInTheDocumentedFormLoads) {
    // Loading accepts more than saving produces: these keys are not in sorted order, and one
    // escape uses a capital hex digit.
    std::string body =
        "i \"SetVolume\" 1\n"
        "f \"SFXVOL\" 0.25\n"
        "f \"big\" 3.4028235e+38\n"
        "f \"neg inf\" -inf\n"
        "s \"Gardens-0DRESSUP\" \"\\x00\\x7F\\\"q\\\"\"\n"
        "s \"\" \"empty key\"\n";
    plant(withHeader(body, 6));
    LogCapture log;
    Prefs p(dir);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(p.getInt("SetVolume"), 1);
    EXPECT_EQ(p.getFloat("SFXVOL"), 0.25f);
    EXPECT_EQ(p.getFloat("big"), FLT_MAX);
    EXPECT_EQ(p.getFloat("neg inf"), -std::numeric_limits<float>::infinity());
    // Five bytes: the two hex escapes give 0x00 and 0x7f, followed by a quote, q and a quote. The
    // length is needed because of the leading zero byte.
    EXPECT_EQ(p.getString("Gardens-0DRESSUP"), std::string("\0\x7f\"q\"", 5));
    EXPECT_EQ(p.getString(""), "empty key");
    EXPECT_EQ(readAll(file), withHeader(body, 6)) << "opening must not rewrite the file";
}

TEST_F(PrefsTest, InMemoryStoreKeepsValuesAndWritesNothing) {
    Prefs p;
    EXPECT_FALSE(p.persistent());
    EXPECT_EQ(p.path(), "");
    EXPECT_EQ(p.getInt("SetVolume"), 0);
    EXPECT_EQ(p.getFloat("BGMVolume", 1.0f), 1.0f);
    EXPECT_EQ(p.getString("Menu", "none"), "none");
    p.setInt("SetVolume", 1);
    p.setFloat("BGMVolume", 0.3f);
    p.setString("Menu", "1");
    EXPECT_EQ(p.getInt("SetVolume"), 1);
    EXPECT_EQ(p.getFloat("BGMVolume", 1.0f), 0.3f);
    EXPECT_EQ(p.getString("Menu"), "1");
    // With no file to write to, flush reports failure and the changes go on counting as unsaved.
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(p.writeCount(), 0u);
    EXPECT_TRUE(p.dirty());
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValueAndOtherGettersGiveTheDefault) {
    Prefs p(dir);
    p.setInt("k", 5);
    // A getter of another type does not convert: the stored 5 is not returned as 5.0 or "5", the
    // caller's default is.
    EXPECT_EQ(p.getFloat("k", -2.0f), -2.0f);
    EXPECT_EQ(p.getString("k", "d"), "d");
    EXPECT_EQ(p.getInt("k", -1), 5) << "a read with another type leaves the value alone";
    p.setFloat("k", 2.5f);
    EXPECT_EQ(p.getInt("k", -1), -1);
    EXPECT_EQ(p.getFloat("k"), 2.5f);
    p.setString("k", "five");
    EXPECT_EQ(p.getFloat("k", -2.0f), -2.0f);
    EXPECT_EQ(p.getString("k"), "five");
    EXPECT_TRUE(p.hasKey("k"));
    EXPECT_EQ(p.size(), 1u);
    p.setInt("k", 0);  // back to an integer, with the value that equals the int default
    ASSERT_TRUE(p.flush());

    Prefs q(dir);
    EXPECT_EQ(q.size(), 1u);
    // The default is 9 so that the stored 0 can be told from a missing key.
    EXPECT_EQ(q.getInt("k", 9), 0);
    EXPECT_EQ(q.getString("k", "d"), "d");
    EXPECT_EQ(q.getFloat("k", 9.0f), 9.0f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllArePersisted) {
    {
        // Each block ends by destroying its store, which saves, and the next block starts from the
        // file that was left.
        Prefs p(dir);
        p.setInt("a", 1);
        p.setFloat("b", 2.0f);
        p.setString("c", "3");
        p.setString("d", "4");
    }
    {
        Prefs p(dir);
        p.deleteKey("b");
        // Deleting a key that is not there is allowed and changes nothing.
        p.deleteKey("missing");
        EXPECT_FALSE(p.hasKey("b"));
        EXPECT_EQ(p.getFloat("b", -1.0f), -1.0f);
    }
    {
        Prefs p(dir);
        EXPECT_EQ(p.size(), 3u);
        EXPECT_FALSE(p.hasKey("b"));
        EXPECT_EQ(p.getString("c"), "3");
        p.deleteAll();
        EXPECT_EQ(p.size(), 0u);
        EXPECT_FALSE(p.hasKey("a"));
    }
    Prefs p(dir);
    EXPECT_EQ(p.size(), 0u);
    // Deleting everything does not remove the file: a header with a count of zero remains.
    EXPECT_EQ(readAll(file), withHeader("", 0));
    p.setInt("after", 1);  // the store is usable after a delete-all
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(Prefs(dir).getInt("after"), 1);
}

// ---------------------------------------------------------------- when it writes

TEST_F(PrefsTest, SavesOnceAtTheEndOfAFrameWithChangesAndNeverOtherwise) {
    Engine engine;
    Prefs& p = Prefs::of(engine);
    // The engine has one store, and repeated calls return that same object.
    EXPECT_EQ(&p, &Prefs::of(engine));
    ASSERT_TRUE(p.open(dir));
    engine.runFrames(3);
    EXPECT_FALSE(fs::exists(file)) << "no file until something is set";
    EXPECT_EQ(p.writeCount(), 0u);

    p.setInt("a", 1);
    p.setFloat("b", 0.5f);
    p.setString("c", "x");
    EXPECT_TRUE(p.dirty());
    engine.runFrames(1);
    EXPECT_EQ(p.writeCount(), 1u) << "three changes in one frame, one save";
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(Prefs(dir).getString("c"), "x");
    // The file's identity is compared, not its contents, because a needless save would put equal
    // bytes in a new file.
    FileId before = idOf(file);

    engine.runFrames(5);
    p.setInt("a", 1);        // same value
    p.setFloat("b", 0.5f);   // same bits
    p.setString("c", "x");   // same text
    p.deleteKey("nothere");  // absent
    engine.runFrames(2);
    EXPECT_EQ(p.writeCount(), 1u);
    EXPECT_FALSE(p.dirty());
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.writeCount(), 1u) << "flush with nothing unsaved writes nothing";
    EXPECT_TRUE(idOf(file) == before) << "file replaced although nothing changed";

    // Setting b again changes nothing, but z is new, so this frame saves once. The -0.0 below
    // brings the third save: 1 for the first frame, 1 for z, 1 for its sign.
    p.setFloat("b", 0.5f);
    p.setFloat("z", 0.0f);
    engine.runFrames(1);
    p.setFloat("z", -0.0f);  // differs from 0 bit for bit: a change
    engine.runFrames(1);
    EXPECT_EQ(p.writeCount(), 3u);
    EXPECT_TRUE(std::signbit(Prefs(dir).getFloat("z", 1.0f)));
}

TEST_F(PrefsTest, OpeningAndClosingWithoutChangesLeavesTheFileAlone) {
    { Prefs(dir).setInt("a", 1); }
    FileId before = idOf(file);
    {
        Prefs p(dir);
        EXPECT_EQ(p.getInt("a"), 1);
        // Destroyed in the same block with an unsaved change of its own, which must not reach the
        // folder.
        Prefs empty;  // an in-memory store never touches anything
        empty.setInt("a", 2);
    }
    EXPECT_TRUE(idOf(file) == before) << "file replaced although nothing changed";
    {
        Prefs p(dir);
        // The contents end up empty while the file still holds "a", so closing the store has to
        // write, although the last step merely undid the one before it.
        p.deleteAll();
        p.setInt("a", 1);
        p.deleteAll();
    }  // net change: written
    EXPECT_FALSE(idOf(file) == before);
    EXPECT_EQ(Prefs(dir).size(), 0u);
}

/// Sets a preference from its update, as game components do.
class PrefWriter : public Component {
    TL_COMPONENT(PrefWriter);

  public:
    int frames = 0;
    // Each update stores a new number, so each frame has one change to save.
    void update() override { prefs().setInt("frames", ++frames); }
};
// The class body shows no declaration for this but the macro's; it is empty because the component
// has no fields to describe.
inline void PrefWriter::describe(ClassInfo<PrefWriter>&) {}

TEST_F(PrefsTest, ChangesMadeInUpdateAreSavedInTheSameFrame) {
    Engine engine;
    // prefs() takes no engine argument, so the Engine above has to exist first.
    ASSERT_TRUE(prefs().open(dir));
    engine.createObject("writer").addComponent<PrefWriter>();
    engine.runFrames(1);
    EXPECT_EQ(Prefs(dir).getInt("frames"), 1);
    engine.runFrames(2);
    EXPECT_EQ(Prefs(dir).getInt("frames"), 3);
    // One save for each of the three frames: update runs before the frame's save, so no change
    // waits for the next frame.
    EXPECT_EQ(prefs().writeCount(), 3u);
}

TEST_F(PrefsTest, EngineShutdownAndReopenSaveWhatIsPending) {
    {
        Engine engine;
        Prefs::of(engine).open(dir);
        Prefs::of(engine).setString("Menu", "1");
    }  // no frame ran: the destructor saves
    EXPECT_EQ(Prefs(dir).getString("Menu"), "1");

    std::string other = root + "/other";
    Prefs p(dir);
    p.setInt("moved", 5);
    // Opening another folder on a store in use first saves what is pending to the old folder, then
    // loads the new one. Without that order "moved" would be lost or land in the wrong file.
    ASSERT_TRUE(p.open(other));
    EXPECT_FALSE(p.hasKey("Menu")) << "open replaces the contents with the new folder's";
    EXPECT_EQ(Prefs(dir).getInt("moved"), 5) << "pending change of the first file was saved";
}

// ---------------------------------------------------------------- atomicity

TEST_F(PrefsTest, ProcessKilledBetweenFramesKeepsExactlyTheCommittedValues) {
    { Prefs(dir).setString("old", "kept"); }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must end inside this block, by a signal or _exit. If it returned, it would carry
    // on running the tests as a second copy of the process.
    if (pid == 0) {
        Engine engine;
        Prefs& p = Prefs::of(engine);
        if (!p.open(dir)) ::_exit(3);
        p.setInt("SetVolume", 1);
        p.setFloat("BGMVolume", 0.75f);
        p.deleteKey("old");
        engine.runFrames(1);  // committed
        // These three changes exist in the child's memory alone. None of them may be found in the
        // file afterwards, not even the delete-all.
        p.setInt("SetVolume", 2);
        p.setString("Menu", "1");
        p.deleteAll();
        ::kill(::getpid(), SIGKILL);  // dies before the end of this frame
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Also tells a real kill from a child that gave up: exit status 3 means that open failed, 4
    // that the signal did not end it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    LogCapture log;
    Prefs p(dir);
    EXPECT_TRUE(log.lines().empty());
    // Exactly the committed frame: SetVolume and BGMVolume were set in it and "old" was deleted.
    EXPECT_EQ(p.size(), 2u);
    EXPECT_EQ(p.getInt("SetVolume"), 1);
    EXPECT_EQ(p.getFloat("BGMVolume"), 0.75f);
    EXPECT_FALSE(p.hasKey("old"));
    EXPECT_FALSE(p.hasKey("Menu"));
}

TEST_F(PrefsTest, ProcessKilledInTheMiddleOfASaveLeavesTheCommittedFile) {
    {
        Prefs p(dir);
        p.setString("Menu", "1");
        p.setInt("n", 1);
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // SIGXFSZ dumps core by default; a core limit of zero keeps the child from leaving a core
        // file.
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        Prefs p(dir);
        // At 64 KiB the text is sixteen times the size limit set below, so the save cannot finish
        // before the signal arrives.
        p.setString("blob", std::string(64 * 1024, 'b'));
        p.setInt("n", 2);
        // The kernel kills the process (SIGXFSZ) once a file it writes passes 4 KiB: the
        // save dies half-written, at a point no outside kill could hit reliably.
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Not expected to return. If it did, exit status 5 would fail the parent's check for
        // SIGXFSZ.
        p.flush();
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "child status " << status;

    LogCapture log;
    Prefs p(dir);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(p.getInt("n"), 1);
    EXPECT_EQ(p.getString("Menu"), "1");
    EXPECT_FALSE(p.hasKey("blob"));
    p.setInt("n", 3);  // the half-written temporary file left behind does not get in the way
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(Prefs(dir).getInt("n"), 3);
    EXPECT_EQ(modeOf(file), 0600u);
}

// ---------------------------------------------------------------- damaged files

struct DamageCase {
    const char* name;
    // Receives the bytes of a good file and returns the bytes to plant; many cases ignore the good
    // file and build their own.
    std::function<std::string(const std::string& good)> make;
    const char* detail;  // part of the log line
};

// Works on its own copy of the text. `at` must lie inside it, as the index is not checked. Bit 5
// switches an ASCII letter's case: B, 0x42, becomes b, 0x62.
std::string flipBit(std::string s, size_t at, int bit = 0) {
    s[at] = static_cast<char>(s[at] ^ (1 << bit));
    return s;
}

const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases = {
        {"truncated mid-line", [](const std::string& g) { return g.substr(0, g.size() - 4); },
         "checksum mismatch"},
        {"truncated at a line end",
         [](const std::string& g) { return g.substr(0, g.rfind('\n', g.size() - 2) + 1); },
         "checksum mismatch"},
        {"truncated inside the header", [](const std::string& g) { return g.substr(0, 20); }, "bad header"},
        {"flipped bit in a value", [](const std::string& g) { return flipBit(g, g.size() - 3); },
         "checksum mismatch"},
        {"flipped bit in a key", [](const std::string& g) { return flipBit(g, g.find('"') + 1, 5); },
         "checksum mismatch"},
        {"flipped bit in the check", [](const std::string& g) { return flipBit(g, g.find("crc32=") + 7, 0); },
         ""},
        {"garbage",
         [](const std::string&) {
             // The fixed seed gives the same garbage in every run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string s(3000, '\0');
             for (char& c : s) c = static_cast<char>(rng());
             return s;
         },
         "bad header"},
        {"empty file", [](const std::string&) { return std::string(); }, "empty file"},
        {"wrong version",
         [](const std::string& g) {
             // Swaps the leading name and version and keeps the rest of the good file, so the
             // version is the one thing wrong.
             return "teddylane-prefs 2" + g.substr(std::string("teddylane-prefs 1").size());
         },
         "unsupported version 2"},
        {"text file of another program",
         [](const std::string&) { return std::string("[settings]\nvolume=1\n"); }, "bad header"},
        {"unknown entry type", [](const std::string&) { return withHeader("b \"k\" 1\n", 1); },
         "line 2: unparsable entry"},
        {"unknown escape", [](const std::string&) { return withHeader("i \"a\" 1\ns \"k\" \"\\q\"\n", 2); },
         "line 3: unparsable entry"},
        {"integer out of range", [](const std::string&) { return withHeader("i \"k\" 99999999999\n", 1); },
         "line 2: unparsable entry"},
        {"float with trailing text", [](const std::string&) { return withHeader("f \"k\" 1.5x\n", 1); },
         "line 2: unparsable entry"},
        {"unterminated text", [](const std::string&) { return withHeader("s \"k\" \"abc\n", 1); },
         "line 2: unparsable entry"},
        {"duplicate key", [](const std::string&) { return withHeader("i \"k\" 1\nf \"k\" 2\n", 2); },
         "line 3: duplicate key"},
        {"entry count differs", [](const std::string&) { return withHeader("i \"k\" 1\n", 2); },
         "header says 2 entries, found 1"},
        {"missing final newline", [](const std::string&) { return withHeader("i \"k\" 1", 1); },
         "last line incomplete"},
    };
    return cases;
}

TEST_F(PrefsTest, DamagedFileIsReportedOnceSetAsideAndNeverOverwritten) {
    std::string good;
    {
        Prefs p(dir);
        p.setInt("SetVolume", 1);
        p.setString("Menu", "1");
        p.setFloat("BGMVolume", 0.25f);
        ASSERT_TRUE(p.flush());
        good = readAll(file);
    }
    for (const auto& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // Leftovers of the previous case would spoil the check for exactly one set-aside file.
        for (auto& old : setAsideFiles(dir)) fs::remove(old);
        std::string damaged = c.make(good);
        plant(damaged);

        LogCapture log;
        Engine engine;
        Prefs& p = Prefs::of(engine);
        // True although the data was lost: the bad file has been moved out of the way, so later
        // saves have a free path.
        EXPECT_TRUE(p.open(dir)) << "a damaged file still leaves a usable file-backed store";
        EXPECT_EQ(p.size(), 0u);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find("prefs: " + file + " is damaged ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.detail), std::string::npos) << line;
        auto aside = setAsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.find("set aside as " + aside[0]), std::string::npos) << line;
        EXPECT_EQ(readAll(aside[0]), damaged) << "set-aside copy must hold the damaged bytes";
        EXPECT_FALSE(fs::exists(file));

        // Two frames without a change must not create a file, since an empty store after damage is
        // not itself something to save.
        engine.runFrames(2);
        EXPECT_FALSE(fs::exists(file)) << "nothing written until something changes";
        p.setInt("fresh", 1);
        engine.runFrames(1);
        EXPECT_EQ(log.lines().size(), 1u) << "reported once";
        EXPECT_EQ(readAll(aside[0]), damaged);
        log.clear();
        // The fresh save has to load without a complaint and hold the new key alone, with nothing
        // carried over from the damaged bytes.
        Prefs again(dir);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(again.getInt("fresh"), 1);
        EXPECT_EQ(again.size(), 1u);
    }
}

// Formats a time in UTC as the set-aside names do: time 0 gives 19700101-000000. That is 15
// characters and a terminating zero, well within the buffer.
std::string stampAt(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

TEST_F(PrefsTest, SetAsideNeverReplacesAnEarlierSetAsideFile) {
    // Occupy the names this second and the next would get, then damage the file twice.
    fs::create_directories(dir);
    std::time_t now = std::time(nullptr);
    std::vector<std::string> sentinels;
    // Two names are taken because the clock may pass into the next second before the damage is
    // found.
    for (std::time_t t = now; t <= now + 1; ++t) {
        sentinels.push_back(file + ".damaged-" + stampAt(t));
        writeAll(sentinels.back(), "sentinel");
    }
    LogCapture log;
    plant("first damage");
    { Prefs p(dir); }
    plant("second damage");
    { Prefs p(dir); }
    EXPECT_EQ(log.count("is damaged"), 2);
    for (auto& s : sentinels) EXPECT_EQ(readAll(s), "sentinel") << s;
    // The copies are recognised by their bytes, because the names chosen when the usual one is
    // taken are not fixed by this test. Each damaged text must turn up exactly once: neither lost
    // nor overwritten by the other.
    int first = 0, second = 0;
    for (auto& f : setAsideFiles(dir)) {
        std::string bytes = readAll(f);
        first += bytes == "first damage";
        second += bytes == "second damage";
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------- unreadable files and folders

TEST_F(PrefsTest, FilesWithoutPermissionAreReportedAndKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    { Prefs(dir).setString("Menu", "1"); }
    // Mode 0200, set next, lets the owner write but not read. The store could therefore overwrite
    // a file it was unable to load, and these bytes show whether it did.
    std::string committed = readAll(file);
    ::chmod(file.c_str(), 0200);
    LogCapture log;
    {
        Prefs p(dir);
        EXPECT_FALSE(p.persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("prefs: cannot read " + file + ": Permission denied;"),
                  std::string::npos);
        // The store is destroyed with this change unsaved, and the destructor must not write it to
        // the file either.
        p.setString("Menu", "0");
    }
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(readAll(file), committed);

    // A damaged file in a folder that may not be changed cannot be set aside: it stays, unwritten.
    writeAll(file, "damaged");
    ::chmod(dir.c_str(), 0500);
    // With mode 0500 the folder can be read but its entries cannot be renamed, so the damaged file
    // is found and has to stay where it is.
    log.clear();
    {
        Prefs p(dir);
        EXPECT_FALSE(p.persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "prefs: " + file +
                                      " is damaged (bad header) and cannot be set aside: Permission denied; "
                                      "preferences are kept in memory and the file is left untouched");
        p.setInt("a", 1);
    }
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(readAll(file), "damaged");
    EXPECT_TRUE(setAsideFiles(dir).empty());
}

TEST_F(PrefsTest, FolderThatCannotBeCreatedLogsOneLineAndTheStoreRunsInMemory) {
    // A regular file stands where a parent folder would have to be, so creating the data folder
    // fails for any user, even the super-user.
    std::string blocker = root + "/plainfile";
    writeAll(blocker, "x");
    std::string bad = blocker + "/teddylane";
    LogCapture log;
    Engine engine;
    Prefs& p = Prefs::of(engine);
    EXPECT_FALSE(p.open(bad));
    EXPECT_FALSE(p.persistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "prefs: cannot create data folder " + bad + ": not a folder: " + blocker +
                                  "; preferences are kept in memory only");
    p.setFloat("BGMVolume", 0.5f);
    p.setString("Menu", "1");
    // Three frames and a flush after the failure must neither log again nor touch the blocking
    // file; the values stay readable from memory.
    engine.runFrames(3);
    EXPECT_FALSE(p.flush());
    EXPECT_EQ(p.getFloat("BGMVolume"), 0.5f);
    EXPECT_EQ(p.getString("Menu"), "1");
    EXPECT_EQ(readAll(blocker), "x");
    EXPECT_EQ(log.lines().size(), 1u);

    log.clear();
    EXPECT_FALSE(Prefs().open(""));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "prefs: no data folder known; preferences are kept in memory only");
}

TEST_F(PrefsTest, FailedSaveIsReportedOnceKeepsTheOldFileAndRecovers) {
    Engine engine;
    Prefs& p = Prefs::of(engine);
    ASSERT_TRUE(p.open(dir));
    p.setInt("a", 1);
    engine.runFrames(1);
    std::string committed = readAll(file);
    fs::rename(dir, dir + ".away");  // the temporary file cannot be made

    LogCapture log;
    p.setInt("a", 2);
    // Four frames with unsaved changes and one explicit flush all fail here, and one line covers
    // them.
    engine.runFrames(3);
    p.setInt("a", 3);
    engine.runFrames(1);
    EXPECT_FALSE(p.flush());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("prefs: cannot save " + file + ": ", 0), 0u) << log.lines()[0];
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.writeCount(), 1u);

    // Once the cause is gone the save is retried after kRetrySeconds of real time, not every frame.
    fs::rename(dir + ".away", dir);
    EXPECT_EQ(readAll(file), committed);
    // The two waits bracket the retry delay: no save may come within these 60 frames, and one must
    // come within the 90 that follow. A change to kRetrySeconds may need new frame counts here.
    engine.runFrames(60);  // 1 s
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(p.writeCount(), 1u);
    engine.runFrames(90);  // 2.5 s
    EXPECT_FALSE(p.dirty());
    // One save carries the latest state: a was set to 2 and then 3 during the failure, and neither
    // was saved on its own.
    EXPECT_EQ(p.writeCount(), 2u);
    EXPECT_TRUE(log.contains("prefs: " + file + " saved again"));
    EXPECT_EQ(log.lines().size(), 2u);
    // After the recovery a change is saved in its own frame again, without waiting for a retry.
    p.setInt("b", 1);
    engine.runFrames(1);
    EXPECT_EQ(p.writeCount(), 3u);
    Prefs q(dir);
    EXPECT_EQ(q.getInt("a"), 3);
    EXPECT_EQ(q.getInt("b"), 1);
}

// ---------------------------------------------------------------- modes and folders

TEST_F(PrefsTest, FolderAndFileAreOwnerOnly) {
    // The mask belongs to the whole process, so the old one is put back once the store has saved.
    // With a mask of 0 the modes checked below are the ones the store asked for.
    mode_t oldMask = ::umask(0);  // even a permissive umask gives owner-only files
    std::string nested = dir + "/deeper/still";
    {
        Prefs p(nested);
        p.setInt("a", 1);
    }
    ::umask(oldMask);
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(dir + "/deeper"), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(nested + "/prefs.txt"), 0600u);

    // A file (and a stale temporary file) that somebody opened up becomes owner-only again on save.
    std::string f = nested + "/prefs.txt";
    ::chmod(f.c_str(), 0644);
    // Planted where the save puts its temporary file. Reusing it with its mode of 0666, or copying
    // the old file's 0644, would make the check for 0600 fail.
    writeAll(f + ".tmp", "stale");
    ::chmod((f + ".tmp").c_str(), 0666);
    {
        Prefs p(nested);
        EXPECT_EQ(p.getInt("a"), 1);
        p.setInt("a", 2);
    }
    EXPECT_EQ(modeOf(f), 0600u);
    EXPECT_FALSE(fs::exists(f + ".tmp"));
    EXPECT_EQ(Prefs(nested).getInt("a"), 2);
}

// Owner-only modes apply to folders the store creates. One that was there before keeps the group
// access somebody gave it, while the file inside is still made 0600.
TEST_F(PrefsTest, ExistingFolderKeepsItsMode) {
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0750);
    { Prefs(dir).setInt("a", 1); }
    EXPECT_EQ(modeOf(dir), 0750u);
    EXPECT_EQ(modeOf(file), 0600u);
}

// Restores one environment variable when it goes out of scope, so that changes made by a test do
// not reach the tests after it.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        // Copied into a string because a later setenv may invalidate the pointer that getenv
        // returns.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        // The optional keeps an unset variable apart from one set to an empty text, and each is
        // restored as it was.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // The pointer is kept, not the text, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDataDir, FollowsXdgDataHomeThenHome) {
    // Both are saved before the first change, and both are restored even if a check fails.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    ::setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(defaultDataDir(), "/srv/xdg/teddylane");
    ::setenv("XDG_DATA_HOME", "/srv/xdg//", 1);
    // Trailing slashes are dropped before the folder name is added, so the path has no doubled
    // separator.
    EXPECT_EQ(defaultDataDir(), "/srv/xdg/teddylane");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME does not count, and the folder under HOME is used as if the
    // variable were unset.
    EXPECT_EQ(defaultDataDir(), "/home/kid/.local/share/teddylane");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(defaultDataDir(), "/home/kid/.local/share/teddylane");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/kid/", 1);
    EXPECT_EQ(defaultDataDir(), "/home/kid/.local/share/teddylane");
    ::unsetenv("HOME");
    std::string fallback = defaultDataDir();  // from the password database
    // The home folder now depends on the account running the test, so the ending is checked and an
    // empty result is accepted too.
    EXPECT_TRUE(fallback.empty() || fallback.ends_with("/.local/share/teddylane")) << fallback;
}

}  // namespace
