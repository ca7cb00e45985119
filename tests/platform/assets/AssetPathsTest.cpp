#include <gtest/gtest.h>

#include "platform/assets/AssetPaths.h"
#include "support/TempAssets.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

struct AssetPathsFixture : ::testing::Test {
    assettest::TempAssets tmp;
    AssetPaths paths{tmp.root()};
};

TEST_F(AssetPathsFixture, ResolvesRelativePathsInsideTheRoot) {
    tmp.write("sub/b.png", "x");
    const fs::path root = fs::weakly_canonical(tmp.root());
    EXPECT_EQ(paths.resolve("sub/b.png"), root / "sub" / "b.png");
    EXPECT_EQ(paths.resolve("./sub/b.png"), root / "sub" / "b.png");
    // A file that does not exist yet still resolves (readers report the missing file themselves).
    EXPECT_EQ(paths.resolve("later/new.json"), root / "later" / "new.json");
}

TEST_F(AssetPathsFixture, RefusesUnsafePathsWithTheReason) {
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty path"},
        {"/etc/passwd", "absolute paths are not allowed"},
        {"../outside/x.png", "\"..\" is not allowed in asset paths"},
        {"sub/../../x.png", "\"..\" is not allowed in asset paths"},
        {"sub/../b.png", "\"..\" is not allowed in asset paths"},  // refused even when it would stay inside
        {"..", "\"..\" is not allowed in asset paths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(paths.tryResolve(c.path, error).has_value());
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(AssetPaths::checkRelative(c.path), c.reason);
        try {
            paths.resolve(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const AssetPathError& e) {
            EXPECT_EQ(std::string(e.what()), "asset path \"" + std::string(c.path) + "\": " + c.reason);
        }
    }
    std::string error;
    EXPECT_FALSE(paths.tryResolve(std::string_view("a\0b", 3), error));
    EXPECT_EQ(error, "path contains a NUL character");
}

TEST_F(AssetPathsFixture, RefusesSymbolicLinksThatLeaveTheRoot) {
    tmp.writeAt(tmp.outside() / "secret.png", "x");
    fs::create_symlink(tmp.outside() / "secret.png", tmp.root() / "file_link.png");
    fs::create_directory_symlink(tmp.outside(), tmp.root() / "dir_link");
    // A link that stays inside is fine.
    tmp.write("real/inside.png", "x");
    fs::create_directory_symlink(tmp.root() / "real", tmp.root() / "inside_link");

    for (const char* p : {"file_link.png", "dir_link/secret.png", "dir_link/not_there.png"}) {
        SCOPED_TRACE(p);
        std::string error;
        EXPECT_FALSE(paths.tryResolve(p, error).has_value());
        EXPECT_EQ(error, "path leads outside the assets folder");
    }
    std::string error;
    auto ok = paths.tryResolve("inside_link/inside.png", error);
    ASSERT_TRUE(ok.has_value()) << error;
    EXPECT_EQ(*ok, fs::weakly_canonical(tmp.root()) / "real" / "inside.png");
}

TEST_F(AssetPathsFixture, ARootThatIsItselfALinkStillWorks) {
    fs::create_directory_symlink(tmp.root(), tmp.base() / "root_link");
    tmp.write("a.png", "x");
    AssetPaths viaLink(tmp.base() / "root_link");
    std::string error;
    auto p = viaLink.tryResolve("a.png", error);
    ASSERT_TRUE(p.has_value()) << error;
    EXPECT_EQ(*p, fs::weakly_canonical(tmp.root()) / "a.png");
}

TEST_F(AssetPathsFixture, LocatesTheAssetsFolder) {
    // Not a candidate yet: the folder holds neither sprites.json nor build.json.
    EXPECT_FALSE(AssetPaths::locateFrom(tmp.base(), "").has_value());
    tmp.write("sprites.json", "{}");
    // From the working directory.
    auto fromCwd = AssetPaths::locateFrom(tmp.base(), "");
    ASSERT_TRUE(fromCwd.has_value());
    EXPECT_EQ(fs::weakly_canonical(*fromCwd), fs::weakly_canonical(tmp.root()));
    // From a program deep in a build folder, with an unrelated working directory.
    fs::create_directories(tmp.base() / "build" / "debug");
    auto fromExe = AssetPaths::locateFrom(tmp.outside(), tmp.base() / "build" / "debug" / "teddylane");
    ASSERT_TRUE(fromExe.has_value());
    EXPECT_EQ(fs::weakly_canonical(*fromExe), fs::weakly_canonical(tmp.root()));
    assettest::TempAssets empty;  // no assets folder anywhere up from its outside/ folder
    EXPECT_FALSE(AssetPaths::locateFrom(empty.outside(), empty.outside() / "prog").has_value());
}

TEST_F(AssetPathsFixture, AnInstalledProgramReadsTheInstalledDataWhereverItIsStarted) {
    // An installed tree: <prefix>/games/teddylane and <prefix>/share/games/teddylane.
    const fs::path prefix = tmp.base() / "usr";
    const fs::path program = prefix / "games" / "teddylane";
    const fs::path data = prefix / "share" / "games" / "teddylane";
    tmp.writeAt(data / "build.json", "{}");
    fs::create_directories(program.parent_path());
    // A working directory that has an assets folder of its own does not replace the game's data.
    tmp.write("sprites.json", "{}");
    for (const fs::path& cwd : {tmp.base(), tmp.outside(), fs::path()}) {
        SCOPED_TRACE(cwd.string());
        auto found = AssetPaths::locateFrom(cwd, program);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(data));
    }
    // A folder there that is not a data folder (no sprites.json, no build.json) does not count,
    // and the usual search goes on.
    fs::remove(data / "build.json");
    auto fallback = AssetPaths::locateFrom(tmp.base(), program);
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fs::weakly_canonical(*fallback), fs::weakly_canonical(tmp.root()));
}

TEST_F(AssetPathsFixture, TheEngineSystemCanBeRedirected) {
    Engine engine;
    AssetPaths& sys = engine.system<AssetPaths>();
    sys.setRoot(tmp.root());
    EXPECT_EQ(&engine.system<AssetPaths>(), &sys);
    EXPECT_EQ(engine.system<AssetPaths>().root(), fs::absolute(tmp.root()).lexically_normal());
}

}  // namespace
