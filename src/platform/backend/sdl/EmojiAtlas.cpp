/*
 * Packs emoji pictures into one PNG with a text index, and reads such a pair back. Baking first
 * places the glyphs in rows, then copies their pixels at four bytes each and writes the picture
 * before the index. Loading checks the index line by line against the picture's size, and glyph()
 * then cuts single emoji out of the loaded picture. Baking touches no object state, while glyph()
 * finds nothing until a load has succeeded.
 */
#include "platform/backend/sdl/EmojiAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/backend/sdl/PngFile.h"
#include "platform/backend/sdl/SpriteCache.h"

namespace tl::sdl {
namespace {

constexpr std::string_view kHeader = "teddylane-emoji-atlas 1";
// Space around each glyph, so filtering never picks up a neighbour.
constexpr int kGap = 2;

// The loop variable is unsigned so that bytes above 127 shift to 8..15 and not to a negative
// index: 0xF0 gives digits 15 and 0, "f0".
std::string toHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes only what toHex writes: an empty text, an odd length or an upper-case digit fails. On
// failure `out` may hold the bytes decoded so far.
bool fromHex(std::string_view hex, std::string& out) {
    if (hex.empty() || hex.size() % 2) return false;
    auto value = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

bool EmojiAtlas::bake(const std::vector<Glyph>& glyphs, const std::string& pngFile,
                      const std::string& indexFile, std::string& why) {
    // Tallest first, in rows left to right: the glyphs of one font are nearly all one size.
    std::vector<const Glyph*> order;
    // Views into the caller's strings, which outlive this set. The first non-empty picture of a
    // text wins; an empty one is not recorded, so a later picture for that text still counts.
    std::set<std::string_view> seen;
    for (const Glyph& g : glyphs)
        if (g.second.width > 0 && g.second.height > 0 && seen.insert(g.first).second) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->second.height > b->second.height; });
    std::vector<Rect> rects;
    // The size starts at 1 by 1, so an empty glyph list still makes a picture.
    int x = 0, y = 0, rowHeight = 0, width = 1, height = 1;
    for (const Glyph* g : order) {
        // A wider glyph loses its right-hand columns. With glyphs 136 wide each step is 138, so
        // the fifteenth would start at 1932 and end at 2068, past 2048, and opens a new row. The x
        // > 0 test keeps a full-width glyph from leaving an empty row before it.
        const int w = std::min(g->second.width, kMaxWidth), h = g->second.height;
        if (x > 0 && x + w > kMaxWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        rects.push_back({x, y, w, h});
        width = std::max(width, x + w);
        height = std::max(height, y + h);
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }

    RgbaImage atlas(width, height);
    std::ostringstream index;
    index << kHeader << '\n';
    for (size_t i = 0; i < order.size(); ++i) {
        const RgbaImage& src = order[i]->second;
        const Rect& r = rects[i];
        // The source steps by its own width, not r.w, because r.w may have been cut.
        for (int row = 0; row < r.h; ++row)
            std::copy_n(src.pixels.begin() + static_cast<long>(row) * src.width * 4,
                        static_cast<size_t>(r.w) * 4,
                        atlas.pixels.begin() + (static_cast<long>(r.y + row) * width + r.x) * 4);
        index << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << ' ' << toHex(order[i]->first) << '\n';
    }

    std::string problem;
    if (!writePng(pngFile, width, height, 4, atlas.pixels.data(), width * 4, problem)) {
        why = "cannot write " + pngFile + " (" + problem + ")";
        return false;
    }
    std::ofstream out(indexFile, std::ios::binary | std::ios::trunc);
    out << index.str();
    // Closing flushes the buffer, so the test below also sees a write that fails only then.
    out.close();
    if (!out) {
        why = "cannot write " + indexFile;
        return false;
    }
    return true;
}

bool EmojiAtlas::load(const std::string& pngFile, const std::string& indexFile, std::string& why) {
    // Emptied first, and filled only once every line has passed, so a failed load leaves no
    // half-read atlas.
    picture_ = {};
    rects_.clear();
    std::ifstream in(indexFile, std::ios::binary);
    if (!in) {
        why = "cannot read " + indexFile;
        return false;
    }
    std::string problem;
    RgbaImage picture = readPng(pngFile, problem);
    if (picture.width == 0) {
        why = "cannot read " + pngFile + " (" + problem + ")";
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        why = indexFile + ": not an emoji atlas index (first line \"" + std::string(kHeader) + "\")";
        return false;
    }
    std::map<std::string, Rect, std::less<>> rects;
    for (int number = 2; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        Rect r{};
        std::string hex, text, rest;
        // Reading a sixth field must fail, so extra words spoil a line just as missing ones do. An
        // empty line is refused too.
        const bool parsed = static_cast<bool>(fields >> r.x >> r.y >> r.w >> r.h >> hex) && !(fields >> rest);
        if (!parsed || !fromHex(hex, text) || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 ||
            r.x + r.w > picture.width || r.y + r.h > picture.height) {
            why = indexFile + ":" + std::to_string(number) + ": not \"x y width height hex\" inside the " +
                  std::to_string(picture.width) + "x" + std::to_string(picture.height) + " atlas";
            return false;
        }
        rects.insert_or_assign(std::move(text), r);
    }
    picture_ = std::move(picture);
    rects_ = std::move(rects);
    return true;
}

RgbaImage EmojiAtlas::glyph(std::string_view text) const {
    auto it = rects_.find(text);
    if (it == rects_.end()) return {};
    const Rect& r = it->second;
    RgbaImage out(r.w, r.h);
    // Offsets are in bytes: in an atlas 2048 wide, row 1 of a glyph at x 138, y 0 starts at (2048
    // + 138) * 4 = 8744.
    for (int row = 0; row < r.h; ++row)
        std::copy_n(picture_.pixels.begin() + (static_cast<long>(r.y + row) * picture_.width + r.x) * 4,
                    static_cast<size_t>(r.w) * 4, out.pixels.begin() + static_cast<long>(row) * r.w * 4);
    return out;
}

}  // namespace tl::sdl
