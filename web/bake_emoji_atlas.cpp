// tl_emoji_atlas: writes the emoji atlas of the web build (see EmojiAtlas.h): every emoji sprite
// of an assets folder's sprites.json, as the desktop's colour emoji font renders it.
//   tl_emoji_atlas ASSETS_DIR OUT.png OUT.txt
// An emoji the font cannot draw is left out with one line (the game then draws its placeholder,
// as the desktop does); no emoji font at all, or a file that cannot be written, exits 1.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/SpriteTable.h"
#include "platform/backend/sdl/EmojiAtlas.h"
#include "platform/backend/sdl/Fonts.h"
#include "platform/backend/sdl/SpriteCache.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tl_emoji_atlas ASSETS_DIR OUT.png OUT.txt\n");
        return 2;
    }
    tl::AssetPaths paths(argv[1]);
    tl::SpriteTable table;
    // Bad entries are left out and said, as the game does.
    for (const std::string& e : table.load(paths)) std::fprintf(stderr, "%s\n", e.c_str());

    tl::sdl::Fonts fonts;
    for (const std::string& note : fonts.takeNotes()) std::fprintf(stderr, "%s\n", note.c_str());
    if (!fonts.emoji()) {
        std::fprintf(stderr, "tl_emoji_atlas: no colour emoji font to render with\n");
        return 1;
    }
    std::vector<tl::sdl::EmojiAtlas::Glyph> glyphs;
    std::set<std::string> seen;
    for (const std::string& id : table.ids()) {
        const tl::Sprite sprite = table.find(id);
        const auto* emoji = std::get_if<tl::EmojiSprite>(&sprite.def()->content);
        if (!emoji || !seen.insert(emoji->text).second) continue;
        std::string why;
        tl::sdl::RgbaImage glyph = tl::sdl::emojiGlyph(emoji->text, fonts, why);
        if (!why.empty()) {
            std::fprintf(stderr, "tl_emoji_atlas: emoji \"%s\": %s; left out\n", id.c_str(), why.c_str());
            continue;
        }
        glyphs.emplace_back(emoji->text, std::move(glyph));
    }
    std::string why;
    if (!tl::sdl::EmojiAtlas::bake(glyphs, argv[2], argv[3], why)) {
        std::fprintf(stderr, "tl_emoji_atlas: %s\n", why.c_str());
        return 1;
    }
    std::printf("tl_emoji_atlas: %zu emoji in %s\n", glyphs.size(), argv[2]);
    return 0;
}
