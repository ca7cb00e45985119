// teddylane --icon: the icon drawn off-screen by the program, its refusals and its errors.
#ifdef TL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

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

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface loadRgba(const fs::path& file) {
    Surface raw(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!raw) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

glm::u8vec4 at(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(IconTest, TheIconIsTheTemplatesSquareWithoutLetterBoxBars) {
    const fs::path assets = fs::path(TL_SOURCE_DIR) / "assets";
    Output r = teddylane("--assets '" + assets.string() + "' --icon '" + png.string() + "'", dir);
    ASSERT_EQ(r.code, 0) << r.text;
    Surface s = loadRgba(png);
    ASSERT_TRUE(s) << IMG_GetError();
    ASSERT_EQ(s->w, 256);
    ASSERT_EQ(s->h, 256);
    // Sky at the top corners and grass at the bottom ones: the square is filled edge to edge,
    // where the reference screen's letter-box would leave black bars above and below.
    for (int x : {0, 255}) {
        const glm::u8vec4 sky = at(*s, x, 0), grass = at(*s, x, 255);
        EXPECT_TRUE(sky.b > 200 && sky.b > sky.r) << "sky at x " << x;
        EXPECT_TRUE(grass.g > 120 && grass.g > grass.r && grass.g > grass.b)
            << "grass at x " << x << ": " << int(grass.r) << "," << int(grass.g) << "," << int(grass.b);
    }
    // The teddy's belly in the middle and the heart at the top right.
    const glm::u8vec4 belly = at(*s, 128, 190), heart = at(*s, 206, 47);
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
