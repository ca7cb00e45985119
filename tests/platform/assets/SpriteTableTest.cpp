/*
 * Checks the table that turns JSON entries into sprite definitions of seven kinds, from emoji and
 * shapes to PNG files and layered pictures, with their sizes known before anything is drawn. Each
 * load checks the fields, resolves image paths inside the assets root, reads PNG headers for their
 * size and collects every error, while the sound entries stay usable. A load replaces the entries
 * of the load before, but sprites added in code and handles already given out live on. An engine's
 * table loads itself on the first lookup and logs its errors.
 */
#include <gtest/gtest.h>

#include "platform/assets/SpriteTable.h"
#include "platform/core/Log.h"
#include "support/TempAssets.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

// These two messages are shared by every field that holds a colour or a size, so the cases below
// only put the field's name in front.
const std::string kColourMsg =
    "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with values 0 to 1";
const std::string kSizeMsg = "must be [width, height] in whole pixels from 1 to 8192";

struct SpriteTableFixture : ::testing::Test {
    // The order of these members matters: paths is built from tmp.root(), and members are
    // initialised in the order they are declared.
    assettest::TempAssets tmp;
    AssetPaths paths{tmp.root()};
    SpriteTable table;

    // Loads the given JSON value as sprite "x" beside a valid emoji "good", and returns the load's
    // errors. The entry is pasted in as it is, so it must be a complete JSON value. "good" proves
    // that the rest of the table survives, and the layer cases also use it as a sprite to refer
    // to.
    std::vector<std::string> loadOne(const std::string& entry) {
        return table.loadText("{\"x\": " + entry + ", \"good\": {\"kind\": \"emoji\", \"emoji\": \"🧸\"}}",
                              "t.json", paths);
    }
};

TEST(ShippedSprites, EveryEntryLoadsWithoutError) {
    AssetPaths paths(fs::path(TL_SOURCE_DIR) / "assets");
    SpriteTable table;
    const auto errors = table.load(paths);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_GT(table.size(), 100u);
    for (const auto& id : table.ids()) {
        Sprite s = table.find(id);
        ASSERT_TRUE(s) << id;
        EXPECT_EQ(s.id(), id);
        EXPECT_GT(s.width(), 0) << id;
        EXPECT_GT(s.height(), 0) << id;
        // The world size is the pixel size divided by this number, so zero would leave a sprite
        // without a usable size.
        EXPECT_GT(s.pixelsPerUnit(), 0) << id;
    }
    // The ids game scenes rely on.
    for (const char* id :
         {"girl",         "teddy",        "cat",           "dog",           "rabbit",        "bird",
          "fish",         "apple",        "banana",        "carrot",        "cake",          "milk",
          "cheese",       "fridge",       "table",         "bowl",          "broom",         "soap",
          "sponge",       "bucket",       "dustbin",       "flower",        "tree",          "house",
          "bed",          "pillow",       "ball",          "swing_seat",    "star",          "heart",
          "hand",         "lock",         "gear",          "music",         "speaker",       "speaker_off",
          "home",         "next",         "replay",        "more",          "sparkle",       "panel_pink",
          "button_green", "slider_track", "slider_handle", "progress_back", "progress_fill", "overlay_black",
          "white_circle", "sky_day",      "title",         "text_story",    "text_level"})
        EXPECT_TRUE(table.contains(id)) << id;
    // contains() would still pass if two entries had their contents swapped, so two of them are
    // checked for what they show.
    EXPECT_EQ(std::get<EmojiSprite>(table.find("teddy").def()->content).text, "🧸");
    EXPECT_EQ(std::get<TextSprite>(table.find("text_story").def()->content).text, "STORY");
}

TEST_F(SpriteTableFixture, ReadsEveryKind) {
    // The image must be on disk before the text is loaded, because the load refuses a missing file
    // and takes the sprite's size from its header.
    tmp.write("images/logo.png", assettest::pngBytes(300, 120));
    const auto errors = table.loadText(R"({
        "e":  {"kind": "emoji", "emoji": "🐶"},
        "e2": {"kind": "emoji", "emoji": "🐱", "size": [64, 48], "pixelsPerUnit": 64},
        "r":  {"kind": "roundrect", "size": [200, 100], "radius": 20, "fill": "#FF8000", "outline": [0, 0, 1, 0.5]},
        "c":  {"kind": "ellipse", "size": [50, 50], "fill": "#11223344", "outline": "#FFFFFF", "outlineWidth": 3},
        "g":  {"kind": "gradient", "size": [1920, 1080], "colors": ["#000000", "#FFFFFF", "#FF0000"], "angle": 0},
        "t":  {"kind": "text", "text": "Hi!", "fontSize": 40, "color": "#000000"},
        "t2": {"kind": "text", "text": "Teddy", "size": [400, 90]},
        "p":  {"kind": "png", "path": "images/logo.png", "pixelsPerUnit": 50}
    })",
                                       "t.json", paths);
    ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    ASSERT_EQ(table.size(), 8u);

    Sprite e = table.find("e");
    // "e" gives neither a size nor a scale, so these are the defaults: 128 × 128 pixels at 100
    // pixels per unit.
    EXPECT_EQ(e.width(), 128);
    EXPECT_EQ(e.height(), 128);
    EXPECT_EQ(e.pixelsPerUnit(), 100);
    EXPECT_EQ(std::string(e.def()->kindName()), "emoji");
    Sprite e2 = table.find("e2");
    EXPECT_EQ(e2.width(), 64);
    EXPECT_EQ(e2.height(), 48);
    // 64 / 64 = 1 and 48 / 64 = 0.75 units.
    EXPECT_EQ(e2.worldSize(), glm::vec2(1.0f, 0.75f));

    const auto& r = std::get<ShapeSprite>(table.find("r").def()->content);
    EXPECT_EQ(r.type, ShapeType::RoundRect);
    EXPECT_EQ(r.radius, 20);
    ASSERT_EQ(r.colors.size(), 1u);
    // The green part of "#FF8000" is hex 80 = 128, so about 0.502. Six digits carry no alpha,
    // which then becomes 1.
    EXPECT_NEAR(r.colors[0].g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(r.colors[0].a, 1.0f);
    EXPECT_EQ(r.outline, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(r.outlineWidth, 4);  // the default width when only the colour is given

    const auto& c = std::get<ShapeSprite>(table.find("c").def()->content);
    EXPECT_EQ(c.type, ShapeType::Ellipse);
    // With eight digits the last two are the alpha: hex 44 = 68, and 68 / 255 is about 0.267.
    EXPECT_NEAR(c.colors[0].a, 0x44 / 255.0f, 1e-6);
    EXPECT_EQ(c.outlineWidth, 3);

    const auto& g = std::get<ShapeSprite>(table.find("g").def()->content);
    EXPECT_EQ(g.type, ShapeType::Gradient);
    EXPECT_EQ(g.colors.size(), 3u);
    EXPECT_EQ(g.angle, 0);

    // A text without a size gets an estimate from its length and font size.
    Sprite t = table.find("t");
    EXPECT_EQ(t.width(), 72);   // 3 characters × 0.6 × 40
    EXPECT_EQ(t.height(), 52);  // 1.3 × 40
    EXPECT_EQ(std::get<TextSprite>(t.def()->content).color, glm::vec4(0, 0, 0, 1));
    // A size given in the entry is taken as it stands and replaces the estimate.
    EXPECT_EQ(table.find("t2").width(), 400);

    Sprite p = table.find("p");
    // The entry has no size of its own; 300 × 120 comes from the PNG header.
    EXPECT_EQ(p.width(), 300);
    EXPECT_EQ(p.height(), 120);
    // 300 / 50 = 6 and 120 / 50 = 2.4 units.
    EXPECT_EQ(p.worldSize(), glm::vec2(6.0f, 2.4f));
    const auto& img = std::get<ImageSprite>(p.def()->content);
    // The definition keeps both forms: path as written in the table, and file as the resolved
    // place on disk. The expected file is made canonical first, since the temporary folder may
    // itself be reached through a link.
    EXPECT_EQ(img.path, "images/logo.png");
    EXPECT_EQ(fs::path(img.file), fs::weakly_canonical(tmp.root() / "images/logo.png"));
}

TEST_F(SpriteTableFixture, EachBadEntryGetsItsExactErrorAndIsLeftOut) {
    // The name ends in .png but the content does not start like one, so this shows that the bytes
    // decide and not the extension.
    tmp.write("notpng.png", "GIF89a not a png at all");
    tmp.write("good.png", assettest::pngBytes(10, 10));
    // The length is given because the text contains NUL bytes, and without it the string would end
    // at the first one. The ten bytes are the full 8-byte PNG signature plus two more, so the file
    // passes as a PNG but ends before its image header.
    tmp.write("short.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    tmp.write("empty.png", assettest::pngBytes(0, 10));
    tmp.write("huge.png", assettest::pngBytes(20000, 10));
    // The target is a valid PNG, so the only thing wrong with escape.png is that the link leads
    // out of the root.
    tmp.writeAt(tmp.outside() / "real.png", assettest::pngBytes(5, 5));
    fs::create_symlink(tmp.outside() / "real.png", tmp.root() / "escape.png");

    struct Case {
        std::string entry;
        std::string error;  // after `t.json: sprite "x": `
    };
    // Each case breaks one rule and expects one message. Some limits depend on the entry: for a
    // size of [100, 50] the radius and the outline width may be at most half the shorter side, 50
    // / 2 = 25, so 30 is refused. The rect [50, 50, 60, 10] has a valid size but ends at x = 50 +
    // 60 = 110, outside a picture 100 wide. Drawn sprites are limited to 8192 pixels on a side,
    // while PNG files may have up to 16384.
    const std::vector<Case> cases = {
        {R"("teddy")", "must be an object"},
        {R"({})", "kind: missing"},
        {R"({"kind": 3})", "kind: must be a text"},
        {R"({"kind": "blob"})",
         "kind: unknown kind \"blob\" (emoji, roundrect, ellipse, gradient, text, png or layers)"},
        {R"({"kind": "emoji", "emoji": "🧸", "colour": "#fff"})",
         "colour: unknown field for kind \"emoji\""},
        {R"({"kind": "emoji"})", "emoji: missing"},
        {R"({"kind": "emoji", "emoji": ""})", "emoji: must not be empty"},
        {R"({"kind": "emoji", "emoji": "🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸🧸"})",
         "emoji: must be one emoji (at most 16 code points)"},
        {R"({"kind": "emoji", "emoji": "🧸", "pixelsPerUnit": 0})",
         "pixelsPerUnit: must be a number from 1 to 10000"},
        {R"({"kind": "emoji", "emoji": "🧸", "size": [64]})", "size: " + kSizeMsg},
        {R"({"kind": "roundrect", "fill": "#FF0000"})", "size: missing"},
        {R"({"kind": "roundrect", "size": [0, 10], "fill": "#FF0000"})", "size: " + kSizeMsg},
        {R"({"kind": "roundrect", "size": [10.5, 10], "fill": "#FF0000"})", "size: " + kSizeMsg},
        {R"({"kind": "roundrect", "size": [9000, 10], "fill": "#FF0000"})", "size: " + kSizeMsg},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": "#FF00"})", "fill: " + kColourMsg},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": "#GG0000"})", "fill: " + kColourMsg},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": [1, 0, 0]})", "fill: " + kColourMsg},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": [1, 0, 0, 2]})", "fill: " + kColourMsg},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": "#FF0000", "radius": 30})",
         "radius: must be a number from 0 to 25"},
        {R"({"kind": "roundrect", "size": [100, 50]})", "fill: missing (or give colors for a gradient)"},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": "#FF0000", "colors": ["#000000", "#FFFFFF"]})",
         "fill: give either fill or colors, not both"},
        {R"({"kind": "roundrect", "size": [100, 50], "fill": "#FF0000", "angle": 45})",
         "angle: only used with colors"},
        {R"({"kind": "ellipse", "size": [100, 50], "fill": "#FF0000", "radius": 4})",
         "radius: unknown field for kind \"ellipse\""},
        {R"({"kind": "ellipse", "size": [100, 50], "fill": "#FF0000", "outlineWidth": 3})",
         "outlineWidth: needs an outline colour"},
        {R"({"kind": "ellipse", "size": [100, 50], "fill": "#FF0000", "outline": "#000000", "outlineWidth": 30})",
         "outlineWidth: must be a number from 0 to 25"},
        {R"({"kind": "gradient", "size": [100, 50]})", "colors: missing"},
        {R"({"kind": "gradient", "size": [100, 50], "colors": ["#FF0000"]})",
         "colors: must be a list of 2 to 16 colours"},
        {R"({"kind": "gradient", "size": [100, 50], "colors": ["#FF0000", "red"]})",
         "colors[1]: " + kColourMsg},
        {R"({"kind": "gradient", "size": [100, 50], "colors": ["#FF0000", "#00FF00"], "fill": "#FF0000"})",
         "fill: unknown field for kind \"gradient\""},
        {R"({"kind": "text", "text": ""})", "text: must not be empty"},
        {R"({"kind": "text"})", "text: missing"},
        {R"({"kind": "text", "text": "Hi", "fontSize": 1000})", "fontSize: must be a number from 4 to 512"},
        {R"({"kind": "text", "text": "Hi", "font": "Comic"})", "font: unknown field for kind \"text\""},
        {R"({"kind": "png"})", "path: missing"},
        {R"({"kind": "png", "path": "../secret.png"})",
         "path: \"../secret.png\": \"..\" is not allowed in asset paths"},
        {R"({"kind": "png", "path": "/etc/passwd"})",
         "path: \"/etc/passwd\": absolute paths are not allowed"},
        {R"({"kind": "png", "path": "escape.png"})",
         "path: \"escape.png\": path leads outside the assets folder"},
        {R"({"kind": "png", "path": "missing.png"})", "path: \"missing.png\" does not exist"},
        {R"({"kind": "png", "path": "notpng.png"})", "path: \"notpng.png\" is not a PNG file"},
        {R"({"kind": "png", "path": "short.png"})",
         "path: \"short.png\" is a damaged PNG file (no image header)"},
        {R"({"kind": "png", "path": "empty.png"})", "path: \"empty.png\" declares an empty image"},
        {R"({"kind": "png", "path": "huge.png"})",
         "path: \"huge.png\" is larger than 16384 pixels on a side"},
        {R"({"kind": "png", "path": "."})", "path: \".\" is not a file"},
        {R"({"kind": "png", "path": "good.png", "size": [1, 1]})", "size: unknown field for kind \"png\""},
        {R"({"kind": "layers", "size": [100, 100]})", "layers: missing"},
        {R"({"kind": "layers", "layers": [{"sprite": "good"}]})", "size: missing"},
        {R"({"kind": "layers", "size": [100, 100], "layers": []})",
         "layers: must be a list of 1 to 8 layers"},
        {R"({"kind": "layers", "size": [100, 100], "layers": [{"rect": [0, 0, 10, 10]}]})",
         "layers[0]: must be an object with the id of a sprite (\"sprite\") and an optional rect"},
        {R"({"kind": "layers", "size": [100, 100], "layers": [{"sprite": "good", "at": [1, 1]}]})",
         "layers[0].at: unknown field"},
        {R"({"kind": "layers", "size": [100, 100], "layers": [{"sprite": "good", "rect": [50, 50, 60, 10]}]})",
         "layers[0].rect: must be [x, y, width, height] in whole pixels inside the sprite's size"},
        {R"({"kind": "layers", "size": [100, 100], "layers": [{"sprite": "nope"}]})",
         "layers[0].sprite: unknown sprite \"nope\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto errors = loadOne(c.entry);
        // Comparing the whole list also catches follow-up messages caused by the same mistake.
        EXPECT_EQ(errors, std::vector<std::string>{"t.json: sprite \"x\": " + c.error});
        EXPECT_FALSE(table.contains("x"));
        EXPECT_TRUE(table.contains("good"));  // the rest still loads
        // The table keeps the last load's errors, so code that did not make the load can still ask
        // for them.
        EXPECT_EQ(table.errors(), errors);
    }
}

TEST_F(SpriteTableFixture, LayersAreOtherSpritesOfTheTableInTheirRectangles) {
    const auto errors = table.loadText(R"({
      "note": {"kind": "emoji", "emoji": "🎵"},
      "tile": {"kind": "roundrect", "size": [10, 10], "fill": "#FF0000"},
      "off":  {"kind": "layers", "size": [128, 96], "pixelsPerUnit": 200,
               "layers": [{"sprite": "note"}, {"sprite": "tile", "rect": [4, 8, 40, 20]}]},
      "deep": {"kind": "layers", "size": [64, 64], "layers": [{"sprite": "off"}]}
    })",
                                       "t.json", paths);
    // A layer may not be a layered sprite itself. That keeps nesting one level deep, and so a
    // picture can never contain itself through its layers. Only "deep" is refused; "off", which it
    // refers to, stays usable.
    EXPECT_EQ(errors, std::vector<std::string>{
                          "t.json: sprite \"deep\": layers[0].sprite: \"off\" is itself a layered sprite"});
    EXPECT_FALSE(table.contains("deep"));
    Sprite off = table.find("off");
    ASSERT_TRUE(off);
    EXPECT_STREQ(off.def()->kindName(), "layers");
    // Its size is known without drawing.
    EXPECT_EQ(off.width(), 128);
    EXPECT_EQ(off.height(), 96);
    // 128 pixels / 200 pixels per unit = 0.64.
    EXPECT_FLOAT_EQ(off.worldSize().x, 0.64f);
    const auto& layers = std::get<LayeredSprite>(off.def()->content).layers;
    ASSERT_EQ(layers.size(), 2u);
    // The pointers are compared: a layer refers to the same definition that the table hands out
    // for that id, not to a copy of it.
    EXPECT_EQ(layers[0].def.get(), table.find("note").def());
    // The rectangle comes from the layered picture's size, 128 × 96, and not from the emoji's own
    // default of 128 × 128.
    EXPECT_EQ((std::vector<int>{layers[0].x, layers[0].y, layers[0].width, layers[0].height}),
              (std::vector<int>{0, 0, 128, 96}))
        << "a layer without a rect fills the picture";
    // The tile is 10 × 10 but its rect is 40 × 20, so a layer's rectangle is independent of the
    // sprite's own size. It fits the picture: 4 + 40 = 44 of 128 across and 8 + 20 = 28 of 96
    // down.
    EXPECT_EQ(layers[1].def.get(), table.find("tile").def());
    EXPECT_EQ((std::vector<int>{layers[1].x, layers[1].y, layers[1].width, layers[1].height}),
              (std::vector<int>{4, 8, 40, 20}));
}

TEST_F(SpriteTableFixture, ReportsEveryErrorNotJustTheFirst) {
    const auto errors = table.loadText(R"({
        "a": {"kind": "roundrect", "size": [0, 0], "fill": "nope", "extra": 1},
        "b": {"kind": "blob"},
        "c": {"kind": "emoji", "emoji": "🐟"}
    })",
                                       "t.json", paths);
    // The order is fixed and is not that of the text: the unknown field "extra" comes first
    // although it is written last, then size, then fill. Errors in "a" do not keep "b" from being
    // checked.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "t.json: sprite \"a\": extra: unknown field for kind \"roundrect\"",
                  "t.json: sprite \"a\": size: " + kSizeMsg,
                  "t.json: sprite \"a\": fill: " + kColourMsg,
                  "t.json: sprite \"b\": kind: unknown kind \"blob\" (emoji, roundrect, ellipse, gradient, "
                  "text, png or layers)",
              }));
    EXPECT_EQ(table.ids(), std::vector<std::string>{"c"});
}

TEST_F(SpriteTableFixture, IdsAndFieldsGivenTwiceAreReported) {
    const auto errors = table.loadText(R"({
        "a": {"kind": "emoji", "emoji": "🐟"},
        "a": {"kind": "emoji", "emoji": "🐠"},
        "b": {"kind": "emoji", "emoji": "🐟", "emoji": "🐠"},
        "c": {"kind": "emoji", "emoji": "🐟"}
    })",
                                       "t.json", paths);
    EXPECT_EQ(errors, (std::vector<std::string>{"t.json: sprite \"a\": defined twice",
                                                "t.json: sprite \"b\": emoji: given twice"}));
    // Both copies of "a" are dropped, so neither the first nor the last one wins. A field given
    // twice costs "b" its place in the same way.
    EXPECT_EQ(table.ids(), std::vector<std::string>{"c"});
}

TEST_F(SpriteTableFixture, BrokenFilesAreOneClearError) {
    // The text stops in the middle of an entry, so there is nothing to check and the only error is
    // the parser's.
    auto errors = table.loadText("{\"a\": {\"kind\": ", "t.json", paths);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("t.json: not valid JSON: ", 0), 0u) << errors[0];
    EXPECT_EQ(table.size(), 0u);

    // Numbers the JSON library cannot hold name the entry (and field) they sit in.
    errors = table.loadText(
        R"({"a": {"kind": "emoji", "emoji": "🐟"}, "b": {"kind": "circle", "size": [8, 1e309]}})", "t.json",
        paths);
    // The unknown kind "circle" is not reported: the number already fails while the text is
    // parsed, before entries are checked.
    EXPECT_EQ(errors,
              std::vector<std::string>{"t.json: sprite \"b\": size: number overflow parsing '1e309'"});
    // The valid entry "a" is lost as well. Unlike a wrong value, a number that cannot be held
    // makes the whole text unusable.
    EXPECT_EQ(table.size(), 0u);
    // The message names only as much as there is: here the entry itself is the number, so no field
    // is given, and in the next text there is no entry either.
    errors = table.loadText(R"({"b": -1e999})", "t.json", paths);
    EXPECT_EQ(errors, std::vector<std::string>{"t.json: sprite \"b\": number overflow parsing '-1e999'"});
    errors = table.loadText("1e309", "t.json", paths);
    EXPECT_EQ(errors, std::vector<std::string>{"t.json: number overflow parsing '1e309'"});

    // This is valid JSON of the wrong shape, so it gets its own message and not the one for text
    // that cannot be parsed.
    errors = table.loadText("[1, 2]", "t.json", paths);
    EXPECT_EQ(errors, std::vector<std::string>{"t.json: must be a JSON object of entries by id"});

    errors = table.load(paths, "nothing.json");
    EXPECT_EQ(errors, std::vector<std::string>{"nothing.json: cannot be read"});
    // The path is refused with its reason before the table tries to read anything.
    errors = table.load(paths, "../sprites.json");
    EXPECT_EQ(errors, std::vector<std::string>{"../sprites.json: \"..\" is not allowed in asset paths"});
    // Every load in this test failed, yet the table counts as loaded: the flag says that a load
    // took place, not that it succeeded.
    EXPECT_TRUE(table.loaded());
}

TEST_F(SpriteTableFixture, LoadsFromTheAssetsRootAndReplacesTheTable) {
    tmp.write("sprites.json", R"({"one": {"kind": "emoji", "emoji": "1️⃣"}})");
    EXPECT_TRUE(table.load(paths).empty());
    EXPECT_EQ(table.ids(), std::vector<std::string>{"one"});
    // This handle is taken before the second load drops "one", and it is read again afterwards.
    // Definitions therefore have to outlive their place in the table for as long as a handle uses
    // them.
    Sprite held = table.find("one");

    tmp.write("sprites.json", R"({"two": {"kind": "emoji", "emoji": "2️⃣"}})");
    EXPECT_TRUE(table.load(paths).empty());
    // The second load replaces the entries instead of adding to them, so "one" is gone.
    EXPECT_EQ(table.ids(), std::vector<std::string>{"two"});
    // A handle kept from before the reload still reads its definition.
    EXPECT_EQ(held.id(), "one");
    EXPECT_EQ(held.width(), 128);
}

TEST_F(SpriteTableFixture, SpritesAddedInCodeSurviveReloads) {
    SpriteDef def;
    def.id = "made";
    def.width = 10;
    def.height = 20;
    // The values are given by position, so they depend on the order of ShapeSprite's members.
    // glm::vec4(1) sets all four channels to 1, which is opaque white.
    def.content = ShapeSprite{ShapeType::Ellipse, 0, {glm::vec4(1)}, 90, {}, 0};
    Sprite made = table.add(def);
    EXPECT_EQ(made.height(), 20);
    EXPECT_TRUE(table.loadText(R"({"c": {"kind": "emoji", "emoji": "🐟"}})", "t.json", paths).empty());
    // The loaded text has no "made", so the sprite can only come from the add() before; the handle
    // from then is still equal to the one found now.
    EXPECT_EQ(table.find("made"), made);
    EXPECT_TRUE(table.contains("c"));
}

TEST_F(SpriteTableFixture, TheEngineTableLoadsItselfOnFirstUse) {
    tmp.write("sprites.json", R"({"fish": {"kind": "emoji", "emoji": "🐟"}, "bad": {"kind": "blob"}})");
    Engine engine;
    // The root must be in place before the first find(), which is the call that reads
    // sprites.json.
    engine.system<AssetPaths>().setRoot(tmp.root());
    // The messages are written while find() loads the table, so the capture has to start before
    // it.
    LogCapture logs;
    SpriteTable& sprites = engine.system<SpriteTable>();
    // Getting the table from the engine does not load it yet; the find() on the next line does.
    EXPECT_FALSE(sprites.loaded());
    EXPECT_EQ(sprites.find("fish").id(), "fish");
    EXPECT_TRUE(sprites.loaded());
    // The load's errors are written to the log, one line each.
    EXPECT_EQ(logs.count("sprites.json: sprite \"bad\": kind: unknown kind \"blob\""), 1);
}

TEST(PngSize, ReadsTheHeader) {
    assettest::TempAssets tmp;
    // Width and height differ, so mixing them up would show. 1234 also needs two bytes, hex 04D2,
    // so reading PNG's big-endian numbers in the wrong byte order would show too.
    const auto file = tmp.write("a.png", assettest::pngBytes(1234, 56));
    std::string error;
    auto size = readPngSize(file.string(), error);
    ASSERT_TRUE(size.has_value()) << error;
    EXPECT_EQ(size->first, 1234);
    EXPECT_EQ(size->second, 56);
}

}  // namespace
