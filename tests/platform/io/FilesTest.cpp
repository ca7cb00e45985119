// Paths inside the assets folder.
#include <gtest/gtest.h>

#include "platform/io/SceneReader.h"
#include "support/IoTestTypes.h"

namespace fs = std::filesystem;

namespace {

TEST(ConfinedAssetPath, KeepsPathsInsideTheAssetsFolder) {
    iotest::AssetsDir dir;
    dir.put("scenes/A.json", "{}");
    fs::create_directories(dir.outside() / "else");
    fs::create_symlink(dir.outside() / "else", dir.root() / "outlink");
    fs::create_symlink(dir.root() / "scenes", dir.root() / "inlink");
    // The returned paths have their links resolved, so they are compared with the resolved root.
    const fs::path root = fs::canonical(dir.root());
    struct Case {
        const char* path;
        const char* error;  // empty: accepted
    };
    // A path may fail on its text, as with an absolute path or a .. step, or after its links are
    // followed, as with outlink.
    const Case cases[] = {
        {"scenes/A.json", ""},
        {"scenes/./A.json", ""},
        {"scenes/New.json", ""},  // need not exist
        {"inlink/A.json", ""},    // a link that stays inside
        {"", "empty path"},
        {"/etc/passwd", "path \"/etc/passwd\" is absolute; paths are relative to the assets folder"},
        {"../assets/scenes/A.json", "path \"../assets/scenes/A.json\" has a \"..\" step"},
        {"scenes/../../x", "path \"scenes/../../x\" has a \"..\" step"},
        {"outlink/x.json", "path \"outlink/x.json\" leads outside the assets folder"},
        {"outlink", "path \"outlink\" leads outside the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        fs::path p = tl::confinedAssetPath(dir.root(), c.path, error);
        EXPECT_EQ(error, c.error);
        if (error.empty()) {
            // A match at position 0 means the path starts with the root, and the added slash keeps
            // a sibling such as assets2 from passing.
            EXPECT_EQ(p.string().rfind(root.string() + "/", 0), 0u) << p;
        } else {
            EXPECT_TRUE(p.empty());
        }
    }
    std::string error;
    // The link is followed: the result names the real file under scenes, not inlink.
    EXPECT_EQ(tl::confinedAssetPath(dir.root(), "inlink/A.json", error), root / "scenes" / "A.json");
    // The length 3 is given because a string built from the literal alone would end at the NUL and
    // hold just a.
    EXPECT_TRUE(tl::confinedAssetPath(dir.root(), std::string("a\0b", 3), error).empty());
    EXPECT_EQ(error, "path contains a NUL character");
}

}  // namespace
