// The layering check (tools/check_layers.sh) run on small trees made here: a clean tree passes,
// and each kind of include against the module table fails with a line naming the file, the
// header and both modules.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rows 1 to 4; `app/*` makes each folder below app/ a module of its own.
const char* const kDoc = R"(# Architecture

<!-- module order -->
| row | modules | what |
|---:|---|---|
| 1 | `platform/core` | the bottom |
| 2 | `platform/ui` `platform/audio` | two peers |
| 3 | `shell` | game code |
| 4 | `app/*` | one module per folder |

Text after the table is not read: `platform/nothing`.
)";

// A clean tree: every include points down the table or stays in its module.
const std::vector<std::pair<std::string, std::string>> kCleanTree = {
    {"src/platform/core/Core.h", "#pragma once\n#include <vector>\n"},
    {"src/platform/core/detail/Inner.h", "#pragma once\n"},
    {"src/platform/core/Core.cpp",
     "#include \"platform/core/Core.h\"\n#include \"platform/core/detail/Inner.h\"\n"},
    {"src/platform/ui/Ui.h", "#pragma once\n#include \"platform/core/Core.h\"\n"},
    {"src/platform/audio/Audio.h", "#pragma once\n#include \"platform/core/Core.h\"\n"},
    {"src/shell/Shell.h",
     "#pragma once\n#include \"platform/ui/Ui.h\"\n#include \"platform/audio/Audio.h\"\n"},
    {"src/app/one/One.cpp", "#include \"shell/Shell.h\"\n"},
    {"src/app/two/Two.cpp", "#include \"shell/Shell.h\"\n"},
};

// Owns one temporary source tree: the constructor fills it with the module table and the clean
// files, a test changes it through write(), and check() runs the script on the result. Copying is
// off because the destructor deletes the folder, and a copy would delete it a second time under
// the other's feet.
class LayerTree {
  public:
    LayerTree() {
        static std::atomic<int> counter{0};
        // The pid keeps test processes that run side by side apart, and the counter keeps trees
        // within one process apart.
        root_ = fs::path(::testing::TempDir()) /
                ("tl_layers_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A pid can come round again, so a folder left by a process that died early may already
        // have this name. Its stray files would show up in the check's output.
        fs::remove_all(root_);
        write("docs/architecture.md", kDoc);
        for (const auto& [path, text] : kCleanTree) write(path, text);
    }
    ~LayerTree() {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    LayerTree(const LayerTree&) = delete;
    LayerTree& operator=(const LayerTree&) = delete;

    // Missing parent folders are made first, because an ofstream cannot create them. An existing
    // file is truncated, so a second write to the same path replaces it. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before check() starts the
    // script.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    /// Runs the check on the tree: its exit code and what it printed.
    std::pair<int, std::string> check() const {
        // popen's read pipe carries standard output alone, so 2>&1 is needed to get messages on
        // standard error into the compared text too.
        const std::string cmd =
            "bash '" + std::string(TL_SOURCE_DIR) + "/tools/check_layers.sh' '" + root_.string() + "' 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return {-1, "popen failed"};
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        const int status = pclose(p);
        // pclose gives a wait status rather than an exit code. A shell that did not exit normally
        // yields -1, which matches neither the 0 nor the 1 that the tests expect.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

  private:
    fs::path root_;
};

TEST(CheckLayers, ACleanTreePasses) {
    LayerTree tree;
    auto [code, out] = tree.check();
    EXPECT_EQ(code, 0) << out;
    // The whole output is compared, so an additional message fails the test even when the exit
    // code is 0.
    EXPECT_EQ(out, "layering: ok\n");
}

// One file to add to a clean tree and the complaint it must cause. The expected text has no line
// end; the test adds it.
struct Planted {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // the line the check prints
};

TEST(CheckLayers, EachIncludeAgainstTheTableFailsWithOneLineNamingIt) {
    const Planted cases[] = {
        {"an include up the table", "src/platform/core/Bad.h", "#pragma once\n\n#include \"shell/Shell.h\"\n",
         "layering: src/platform/core/Bad.h:3: includes shell/Shell.h: platform/core (row 1) may only "
         "include "
         "lower rows, not shell (row 3)"},
        {"an include of a peer in the same row", "src/platform/ui/Peer.cpp",
         "#include \"platform/audio/Audio.h\"\n",
         "layering: src/platform/ui/Peer.cpp:1: includes platform/audio/Audio.h: platform/ui (row 2) may "
         "only "
         "include lower rows, not platform/audio (row 2)"},
        {"an include of a sibling folder under a wildcard row", "src/app/one/Cross.cpp",
         "#include \"app/two/Two.h\"\n",
         "layering: src/app/one/Cross.cpp:1: includes app/two/Two.h: app/one (row 4) may only include lower "
         "rows, not app/two (row 4)"},
        {"an include into another module's detail folder", "src/shell/Peek.cpp",
         "#include \"platform/core/detail/Inner.h\"\n",
         "layering: src/shell/Peek.cpp:1: includes platform/core/detail/Inner.h: the detail/ folder of "
         "platform/core is internal to it"},
        {"an include of a folder the table does not list", "src/shell/Lost.cpp",
         "#include \"platform/nothing/Nothing.h\"\n",
         "layering: src/shell/Lost.cpp:1: includes platform/nothing/Nothing.h: its folder is in no module of "
         "the "
         "table in docs/architecture.md"},
        {"a code file outside every module", "src/tools/Stray.cpp", "int x;\n",
         "layering: src/tools/Stray.cpp: is in no module of the table in docs/architecture.md"},
        {"game code that includes a third-party header", "src/shell/Json.cpp",
         "#include <nlohmann/json.hpp>\n", "layering: src/shell/Json.cpp:1:#include <nlohmann/json.hpp>"},
    };
    for (const Planted& c : cases) {
        // All the cases share the same two expectations, so the trace is what tells a reader which
        // one failed.
        SCOPED_TRACE(c.what);
        LayerTree tree;
        tree.write(c.file, c.text);
        auto [code, out] = tree.check();
        EXPECT_EQ(code, 1) << out;
        // Equality rather than a search proves that the planted file gives exactly one line, and
        // that the clean files around it give none.
        EXPECT_EQ(out, std::string(c.expected) + "\n");
    }
}

TEST(CheckLayers, ATreeWithoutTheTableFails) {
    LayerTree tree;
    // This overwrites the document the constructor wrote. The source files stay as they were, so
    // the absent table is the one thing wrong with the tree.
    tree.write("docs/architecture.md", "# Architecture\n\nNo table here.\n");
    auto [code, out] = tree.check();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("docs/architecture.md: no module table after the line \"<!-- module order -->\""),
              std::string::npos)
        << out;
}

}  // namespace
