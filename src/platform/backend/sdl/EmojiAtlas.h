#pragma once
// The emoji atlas (internal; see SdlBackend.h for the index): the pictures of the emoji the game
// uses, rendered once from the colour emoji font and kept in one PNG with a text index, so a
// front end without that font (the web build, where it would be most of the download) draws
// them exactly as the desktop does.
//   EmojiAtlas::bake   packs glyph pictures into a PNG and writes the index
//   EmojiAtlas::load   reads them back; glyph(text) is one emoji's picture
//
// Index file: the line "teddylane-emoji-atlas 1", then one line per emoji,
// "<x> <y> <width> <height> <UTF-8 bytes of the text in lower-case hex>", the rectangle in
// atlas pixels.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/sdl/Raster.h"

namespace tl::sdl {

class EmojiAtlas {
  public:
    /// One emoji's text and the picture the emoji font gives it.
    using Glyph = std::pair<std::string, RgbaImage>;

    /// Packs the glyphs (each text once; empty pictures left out) into rows of an atlas at most
    /// kMaxWidth pixels wide and writes it as `pngFile` with its index `indexFile`. False with
    /// `why` set when a file cannot be written.
    static bool bake(const std::vector<Glyph>& glyphs, const std::string& pngFile,
                     const std::string& indexFile, std::string& why);

    /// Reads an atlas; false with `why` set when a file is missing or malformed (a rectangle
    /// outside the picture counts), and the atlas is then empty.
    bool load(const std::string& pngFile, const std::string& indexFile, std::string& why);

    /// The picture of an emoji text as the font rendered it; an empty picture when the atlas
    /// lacks it.
    RgbaImage glyph(std::string_view text) const;
    /// Number of emoji held.
    size_t size() const { return rects_.size(); }

    /// Widest atlas written, in pixels.
    static constexpr int kMaxWidth = 2048;

  private:
    struct Rect {
        int x, y, w, h;
    };
    RgbaImage picture_;
    std::map<std::string, Rect, std::less<>> rects_;
};

}  // namespace tl::sdl
