// Sprite pictures through SDL_ttf and SDL_image: emoji, text sprites, PNGs and placeholders.
#ifdef TL_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backend/sdl/Fonts.h"
#include "platform/backend/sdl/PngFile.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "support/SdlPixels.h"

using namespace tl;
using namespace tl::sdl;
using sdltest::emojiDef;

namespace {

// Pixels that are clearly drawn, and those of the placeholder's magenta.
int inked(const RgbaImage& img) {
    int n = 0;
    for (size_t i = 3; i < img.pixels.size(); i += 4) n += img.pixels[i] > 128;
    return n;
}
int magenta(const RgbaImage& img) {
    int n = 0;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        n += img.pixels[i] > 230 && img.pixels[i + 1] < 40 && img.pixels[i + 2] > 230 &&
             img.pixels[i + 3] > 200;
    return n;
}

class Pictures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fonts.emoji() || fonts.textFile().empty())
            GTEST_SKIP()
                << "needs the colour emoji font and the text font (fonts-noto-color-emoji, fonts-sil-andika)";
    }
    Fonts fonts;
};

}  // namespace

TEST(Utf8, CodePointsAndTheEmojiSelector) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x98\x80\xEF\xB8\x8F\xF0\x9F\xA7\xB8"),
              (std::vector<char32_t>{U'a', 0xE9, 0x2600, 0xFE0F, 0x1F9F8}));
    // Broken sequences become U+FFFD, one per bad byte, and decoding goes on.
    EXPECT_EQ(decodeUtf8("\xF0\x9F"
                         "a\xFF"),
              (std::vector<char32_t>{0xFFFD, 0xFFFD, U'a', 0xFFFD}));
    EXPECT_EQ(stripEmojiSelectors("\xE2\x98\x80\xEF\xB8\x8F"), "\xE2\x98\x80");
    EXPECT_EQ(stripEmojiSelectors("\xF0\x9F\x90\xBF\xEF\xB8\x8F!"), "\xF0\x9F\x90\xBF!");
    EXPECT_EQ(stripEmojiSelectors("plain"), "plain");
}

TEST_F(Pictures, EmojiAreDrawnFromTheColourFontAtTheSpriteSize) {
    // Written with and without U+FE0F: both are real glyphs, not placeholders.
    for (auto [id, text] :
         {std::pair{"teddy", "\xF0\x9F\xA7\xB8"}, std::pair{"sun", "\xE2\x98\x80\xEF\xB8\x8F"},
          std::pair{"squirrel", "\xF0\x9F\x90\xBF\xEF\xB8\x8F"}}) {
        SCOPED_TRACE(id);
        std::string problem;
        RgbaImage img = spritePicture(emojiDef(id, text, 256), fonts, problem);
        EXPECT_EQ(problem, "");
        ASSERT_EQ(img.width, 256);
        ASSERT_EQ(img.height, 256);
        EXPECT_GT(inked(img), 256 * 256 / 5);
        EXPECT_LT(magenta(img), 100);
        // Colour: not a grey glyph.
        glm::u8vec4 c = img.at(128, 128);
        EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 30);
    }
}

TEST_F(Pictures, AMissingGlyphGivesThePlaceholderAndSaysWhich) {
    std::string problem;
    RgbaImage img = spritePicture(emojiDef("odd", "\xEE\x80\x80"), fonts, problem);  // U+E000, private use
    EXPECT_EQ(
        problem,
        "sprites: emoji \"odd\" (U+E000): the emoji font has no glyph for U+E000; drawn as a placeholder");
    EXPECT_EQ(img.width, 128);
    EXPECT_GT(magenta(img), 500);  // frame and question mark
    // The question mark is there: magenta well inside the frame.
    int inside = 0;
    for (int y = 40; y < 88; ++y)
        for (int x = 40; x < 88; ++x) {
            glm::u8vec4 p = img.at(x, y);
            inside += p.r > 200 && p.g < 80 && p.b > 200;
        }
    EXPECT_GT(inside, 50);
}

TEST_F(Pictures, TextSpritesFitTheirSizeAndKeepTheOutline) {
    SpriteDef d;
    d.id = "title";
    TextSprite t;
    t.text = "Teddy Lane";
    t.fontSize = 120;
    t.color = {1, 1, 1, 1};
    t.outline = {0.88f, 0.38f, 0.6f, 1.0f};
    t.outlineWidth = 6;
    d.content = t;
    // Far too narrow a size for 120 px letters: the text is scaled down, not cut off.
    d.width = 300;
    d.height = 120;
    std::string problem;
    RgbaImage img = spritePicture(d, fonts, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(img.width, 300);
    int left = 300, right = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            if (img.at(x, y).a > 128) left = std::min(left, x), right = std::max(right, x);
    EXPECT_LE(left, 10);
    EXPECT_GE(right, 289);
    // Both colours are there: white letters inside a pink outline.
    int white = 0, pink = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x) {
            glm::u8vec4 p = img.at(x, y);
            if (p.a < 250) continue;
            white += p.r > 240 && p.g > 240 && p.b > 240;
            pink += p.r > 200 && p.g < 130 && p.b > 120 && p.b < 190;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(pink, 200);

    // A generous size keeps the text at its own size, centred.
    d.width = 1200;
    d.height = 300;
    RgbaImage roomy = spritePicture(d, fonts, problem);
    EXPECT_EQ(roomy.at(5, 150).a, 0);
    EXPECT_EQ(roomy.at(1195, 150).a, 0);
    EXPECT_GT(inked(roomy), inked(img) * 4);
}

TEST_F(Pictures, PngsAreReadAndAnUnreadableOneIsAPlaceholder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("tl_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // An RGB file (no alpha) comes back as opaque RGBA.
    std::vector<std::uint8_t> rgb(8 * 4 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 10, rgb[i + 1] = 200, rgb[i + 2] = 30;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            std::uint8_t* p = &rgb[static_cast<size_t>(y * 8 + x) * 3];
            p[0] = 250, p[1] = 0, p[2] = 0;
        }
    std::string why;
    ASSERT_TRUE(writePng((dir / "logo.png").string(), 8, 4, 3, rgb.data(), 8 * 3, why)) << why;

    SpriteDef d;
    d.id = "logo";
    d.width = 8;
    d.height = 4;
    d.content = ImageSprite{"images/logo.png", (dir / "logo.png").string()};
    std::string problem;
    RgbaImage img = spritePicture(d, fonts, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(img.at(0, 0), glm::u8vec4(250, 0, 0, 255));
    EXPECT_EQ(img.at(7, 3), glm::u8vec4(10, 200, 30, 255));

    d.content = ImageSprite{"images/gone.png", (dir / "gone.png").string()};
    d.width = d.height = 64;
    img = spritePicture(d, fonts, problem);
    EXPECT_EQ(problem.rfind("sprites: png \"logo\" (images/gone.png): cannot be read (", 0), 0u) << problem;
    EXPECT_GT(magenta(img), 100);

    // A file cut short after its header is refused the same way, never read past its end.
    {
        std::ifstream whole(dir / "logo.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream cut(dir / "cut.png", std::ios::binary);
        cut.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    d.content = ImageSprite{"images/cut.png", (dir / "cut.png").string()};
    img = spritePicture(d, fonts, problem);
    EXPECT_EQ(problem.rfind("sprites: png \"logo\" (images/cut.png): cannot be read (", 0), 0u) << problem;
    EXPECT_GT(magenta(img), 100);
    fs::remove_all(dir);
}

TEST(FindFontFile, TakesTheFixedPathElseNamesWhatWasMissing) {
    std::string note;
    const std::string self = TL_SOURCE_DIR "/CMakeLists.txt";
    EXPECT_EQ(findFontFile(self, "Andika", note), self);
    EXPECT_EQ(note, "");
    // A family name that could break out of the fc-match command is never run.
    EXPECT_EQ(findFontFile("/nonexistent/font.ttf", "x'; touch /tmp/tl_pwned; echo '", note), "");
    EXPECT_EQ(note,
              "fonts: x'; touch /tmp/tl_pwned; echo ' is not at /nonexistent/font.ttf and fc-match finds no "
              "font for it");
    EXPECT_FALSE(std::filesystem::exists("/tmp/tl_pwned"));
}
TEST_F(Pictures, LayeredSpritesDrawEachLayerInItsRectangleBackToFront) {
    auto shape = [](std::string id, glm::vec4 colour) {
        auto d = std::make_shared<SpriteDef>();
        d->id = std::move(id);
        d->width = d->height = 10;
        ShapeSprite s;
        s.colors = {colour};
        d->content = s;
        return d;
    };
    auto red = shape("red", {1, 0, 0, 1});
    auto blue = shape("blue", {0, 0, 1, 1});
    auto note = std::make_shared<SpriteDef>(emojiDef("note", "\xF0\x9F\x8E\xB5"));  // U+1F3B5
    SpriteDef d;
    d.id = "stack";
    d.width = 100;
    d.height = 80;
    LayeredSprite l;
    l.layers = {{"red", red, 0, 0, 100, 80}, {"blue", blue, 60, 10, 30, 20}, {"note", note, 0, 40, 40, 40}};
    d.content = l;
    std::string problem;
    RgbaImage img = spritePicture(d, fonts, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(img.width, 100);
    ASSERT_EQ(img.height, 80);
    EXPECT_EQ(img.at(5, 5), glm::u8vec4(255, 0, 0, 255)) << "the back layer fills the picture";
    EXPECT_EQ(img.at(75, 20), glm::u8vec4(0, 0, 255, 255)) << "a shape fills its rectangle";
    EXPECT_EQ(img.at(95, 20), glm::u8vec4(255, 0, 0, 255));
    // The emoji is fitted into its square in the lower left: it covers some of the red there.
    int notRed = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 0; x < 40; ++x) notRed += img.at(x, y) != glm::u8vec4(255, 0, 0, 255);
    EXPECT_GT(notRed, 200);
}

#endif
