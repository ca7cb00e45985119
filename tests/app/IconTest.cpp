// teddylane --icon: the icon drawn off-screen by the program, its refusals and its errors.
#ifdef TL_HAVE_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/backend/sdl/PngFile.h"
#include "support/ShellRun.h"

namespace fs = std::filesystem;

namespace {

using Output = shelltest::ShellOutput;

// The program with no display reachable, in `dir`, with its preference store there too.
Output teddylane(const std::string& args, const fs::path& dir) {
    return shelltest::shellRun("cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                               std::string(TL_BINARY) + "' --data-dir '" + (dir / "data").string() + "' " +
                               args + " 2>&1");
}

struct IconTest : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) / ("tl_icon_" + std::to_string(::getpid()));
    fs::path png = dir / "icon.png";
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

glm::u8vec4 at(const tl::sdl::RgbaImage& s, int x, int y) {
    return s.at(x, y);
}

TEST_F(IconTest, TheIconIsTheTemplatesSquareWithoutLetterBoxBars) {
    const fs::path assets = fs::path(TL_SOURCE_DIR) / "assets";
    Output r = teddylane("--assets '" + assets.string() + "' --icon '" + png.string() + "'", dir);
    ASSERT_EQ(r.code, 0) << r.text;
    std::string why;
    const tl::sdl::RgbaImage s = tl::sdl::readPng(png.string(), why);
    ASSERT_EQ(s.width, 256) << why;
    ASSERT_EQ(s.height, 256);
    // Sky at the top corners and grass at the bottom ones: the square is filled edge to edge,
    // where the reference screen's letter-box would leave black bars above and below.
    for (int x : {0, 255}) {
        const glm::u8vec4 sky = at(s, x, 0), grass = at(s, x, 255);
        EXPECT_TRUE(sky.b > 200 && sky.b > sky.r) << "sky at x " << x;
        EXPECT_TRUE(grass.g > 120 && grass.g > grass.r && grass.g > grass.b)
            << "grass at x " << x << ": " << int(grass.r) << "," << int(grass.g) << "," << int(grass.b);
    }
    // The teddy's belly in the middle and the heart at the top right.
    const glm::u8vec4 belly = at(s, 128, 190), heart = at(s, 206, 47);
    EXPECT_TRUE(belly.r > belly.b + 40 && belly.g < belly.r)
        << "teddy: " << int(belly.r) << "," << int(belly.g) << "," << int(belly.b);
    EXPECT_TRUE(heart.r > 180 && heart.g < 90 && heart.b < 90)
        << "heart: " << int(heart.r) << "," << int(heart.g) << "," << int(heart.b);
    // Drawing the icon touches no preference store.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.txt"));
}

TEST_F(IconTest, AssetsWithoutTheTemplateFailWithOneLine) {
    const fs::path assets = fs::path(TL_SOURCE_DIR) / "tests/fixtures/ads/assets";
    Output r = teddylane("--assets '" + assets.string() + "' --icon '" + png.string() + "'", dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.text.find("teddylane: cannot draw the icon: no usable template prefabs/AppIcon.json"),
              std::string::npos)
        << r.text;
    EXPECT_FALSE(fs::exists(png));
}

TEST_F(IconTest, TheIconGoesWithNeitherAScreenshotNorAScenario) {
    for (const std::string other : {"--screenshot other.png", "--scenario some.scn"}) {
        SCOPED_TRACE(other);
        Output r = teddylane("--icon '" + png.string() + "' " + other, dir);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.text.find("excludes"), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find('\n'), r.text.size() - 1) << "one line: " << r.text;
        EXPECT_FALSE(fs::exists(png));
    }
}

}  // namespace
#endif
