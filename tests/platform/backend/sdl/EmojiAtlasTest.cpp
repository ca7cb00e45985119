// The emoji atlas: what is baked reads back pixel for pixel, a damaged atlas is refused with the
// reason, and emoji drawn from it are the pictures the colour emoji font gives.
#ifdef TL_HAVE_SDL
#include <gtest/gtest.h>

#include <fstream>

#include "platform/backend/sdl/EmojiAtlas.h"
#include "platform/backend/sdl/Fonts.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "support/SdlPixels.h"
#include "support/TempAssets.h"

using namespace tl;
using namespace tl::sdl;
using sdltest::emojiDef;

namespace {

// A picture whose every pixel is distinct from its neighbours and from other seeds' pictures.
RgbaImage pattern(int w, int h, int seed) {
    // Alpha runs from 56 to 255, so no pixel is fully transparent and each one's colour matters in
    // the comparison. The other channels may wrap past 255, which the casts allow.
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y,
                    {static_cast<std::uint8_t>(x + seed), static_cast<std::uint8_t>(y * 3 + seed),
                     static_cast<std::uint8_t>(seed * 17), static_cast<std::uint8_t>(255 - (x + y) % 200)});
    return img;
}

// The two files that a bake writes and a load reads, in a temporary directory. dir must stay the
// first member, because png and index are initialised from it in order of declaration.
struct AtlasFiles {
    assettest::TempAssets dir;
    std::string png = (dir.base() / "atlas.png").string();
    std::string index = (dir.base() / "atlas.txt").string();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next load. Binary mode keeps the line ends as written.
    void writeIndex(const std::string& text) const { std::ofstream(index, std::ios::binary) << text; }
};

}  // namespace

TEST(EmojiAtlas, BakedGlyphsReadBackExactly) {
    AtlasFiles files;
    // More than one row's worth of glyphs, of several sizes, one text given twice.
    std::vector<EmojiAtlas::Glyph> glyphs;
    // Widths run from 136 to 138 and heights from 124 to 128, so glyphs in one row differ in
    // height.
    for (int i = 0; i < 20; ++i)
        glyphs.emplace_back("e" + std::to_string(i), pattern(136 + i % 3, 128 - i % 5, i));
    // Its size differs from that of the first "e3", which is 136 x 125, so keeping the wrong one
    // fails the size check below.
    glyphs.emplace_back("e3", pattern(10, 10, 99));  // the first one of a text is kept
    glyphs.emplace_back("empty", RgbaImage());       // nothing to keep
    std::string why;
    ASSERT_TRUE(EmojiAtlas::bake(glyphs, files.png, files.index, why)) << why;

    EmojiAtlas atlas;
    ASSERT_TRUE(atlas.load(files.png, files.index, why)) << why;
    // Of the 22 glyphs given, the repeated "e3" and the empty picture are left out.
    EXPECT_EQ(atlas.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const RgbaImage got = atlas.glyph("e" + std::to_string(i));
        const RgbaImage& want = glyphs[static_cast<size_t>(i)].second;
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_EQ(got.pixels, want.pixels);
    }
    // A glyph the atlas does not hold comes back as a picture of width 0, whether it was dropped
    // at baking or never given.
    EXPECT_EQ(atlas.glyph("empty").width, 0);
    EXPECT_EQ(atlas.glyph("unknown").width, 0);
}

TEST(EmojiAtlas, ADamagedAtlasIsRefusedWithTheReason) {
    AtlasFiles files;
    std::string why;
    // One valid 8 x 8 atlas is baked first. The cases then replace only the index, so each refusal
    // comes from the index text and not from the picture.
    ASSERT_TRUE(EmojiAtlas::bake({{"a", pattern(8, 8, 1)}}, files.png, files.index, why)) << why;
    struct Case {
        const char* index;
        const char* reason;
    };
    const Case cases[] = {
        {"something else\n0 0 8 8 61\n", "not an emoji atlas index"},
        {"teddylane-emoji-atlas 1\n0 0 9 8 61\n",
         "atlas.txt:2: not \"x y width height hex\" inside the 8x8 atlas"},
        {"teddylane-emoji-atlas 1\n0 0 8 8 6\n", "atlas.txt:2:"},
        {"teddylane-emoji-atlas 1\n0 0 8 8 zz\n", "atlas.txt:2:"},
        {"teddylane-emoji-atlas 1\n0 0 8 8 61 extra\n", "atlas.txt:2:"},
        {"teddylane-emoji-atlas 1\n-1 0 8 8 61\n", "atlas.txt:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        files.writeIndex(c.index);
        EmojiAtlas atlas;
        EXPECT_FALSE(atlas.load(files.png, files.index, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A refused load leaves no glyphs behind, not even those read before the bad line.
        EXPECT_EQ(atlas.size(), 0u);
    }
    EmojiAtlas atlas;
    EXPECT_FALSE(atlas.load(files.png + ".missing", files.index, why));
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
    EXPECT_FALSE(atlas.load(files.png, files.index + ".missing", why));
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
}

TEST(EmojiAtlas, EmojiFromTheAtlasAreTheFontsPictures) {
    Fonts fonts;
    // The expected pictures come from this font, so without it there is nothing to compare with.
    if (!fonts.emoji()) GTEST_SKIP() << "needs the colour emoji font (fonts-noto-color-emoji)";
    // The sprites ask for different sizes, while the glyphs baked below are made without one. The
    // atlas pictures therefore have to be scaled just as the font's are.
    const std::vector<SpriteDef> defs = {emojiDef("teddy", "\xF0\x9F\xA7\xB8", 256),
                                         emojiDef("sun", "\xE2\x98\x80\xEF\xB8\x8F", 90),
                                         emojiDef("girl", "\xF0\x9F\x91\xA7", 137)};
    std::vector<RgbaImage> fromFont;
    std::vector<EmojiAtlas::Glyph> glyphs;
    for (const SpriteDef& d : defs) {
        std::string problem, why;
        // Must run before useEmojiAtlas() below: the same Fonts object serves both sides, and
        // afterwards it would give the atlas pictures, leaving the comparison without a reference.
        fromFont.push_back(spritePicture(d, fonts, problem));
        ASSERT_EQ(problem, "");
        glyphs.emplace_back(std::get<EmojiSprite>(d.content).text,
                            emojiGlyph(std::get<EmojiSprite>(d.content).text, fonts, why));
        ASSERT_EQ(why, "");
    }
    AtlasFiles files;
    std::string why;
    ASSERT_TRUE(EmojiAtlas::bake(glyphs, files.png, files.index, why)) << why;
    EmojiAtlas atlas;
    ASSERT_TRUE(atlas.load(files.png, files.index, why)) << why;
    // The atlas is moved into fonts, so from here on it may only be reached through fonts.
    fonts.useEmojiAtlas(std::move(atlas));
    ASSERT_NE(fonts.emojiAtlas(), nullptr);

    for (size_t i = 0; i < defs.size(); ++i) {
        SCOPED_TRACE(defs[i].id);
        std::string problem;
        const RgbaImage img = spritePicture(defs[i], fonts, problem);
        EXPECT_EQ(problem, "");
        // Exact equality, with no tolerance: going through the PNG and the atlas may not change a
        // single byte.
        EXPECT_EQ(img.pixels, fromFont[i].pixels);
    }
    // An emoji the atlas was not made with: the placeholder, and the line that says why.
    std::string problem;
    // The colour font is still loaded here, yet it is not asked: once an atlas is in use, an emoji
    // missing from it becomes a placeholder.
    const RgbaImage img = spritePicture(emojiDef("cat", "\xF0\x9F\x90\xB1", 64), fonts, problem);
    EXPECT_EQ(problem, "sprites: emoji \"cat\" (U+1F431): is not in the emoji atlas; drawn as a placeholder");
    EXPECT_EQ(img.pixels, placeholderPicture(64, 64, fonts).pixels);
}
#endif
