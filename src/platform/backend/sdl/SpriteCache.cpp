/*
 * Turns sprite definitions and strings into SDL textures, made at first use and kept. A sprite
 * goes through spritePicture, which picks a painter by kind and returns a picture in memory, and
 * then through upload, which makes the texture. The first half needs no renderer, so
 * preparePictures can do it ahead and adopt hands the results to the cache. Strings for the
 * interface take a shorter way through text and are dropped by endFrame once they go unused. A
 * picture that cannot be made becomes a placeholder plus a problem text, which sprite logs once
 * because the result is cached either way.
 */
#include "platform/backend/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend/sdl/PngFile.h"
#include "platform/core/Log.h"

namespace tl::sdl {
namespace {

// Texts are rendered white; their colour is applied when they are drawn.
const SDL_Color kWhiteText{255, 255, 255, 255};

// SDL surfaces must be released by SDL, not by delete; with this deleter every early return below
// frees them.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Text rendered white, then given its colour: the glyph coverage becomes the alpha.
RgbaImage tinted(SDL_Surface* s, glm::vec4 color) {
    RgbaImage img = fromSurface(s);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const std::uint8_t r = byte(color.r), g = byte(color.g), b = byte(color.b);
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
        // The glyph's coverage is scaled by the colour's own alpha: coverage 128 at alpha 0.5
        // gives 64.
        img.pixels[i + 3] = static_cast<std::uint8_t>(std::lround(img.pixels[i + 3] * a));
    }
    return img;
}

std::string codePoints(std::string_view text) {
    std::string out;
    char buf[16];
    for (char32_t cp : decodeUtf8(text)) {
        // The longest piece, a space, "U+", eight hex digits and the terminator, takes 12 bytes
        // and fits the buffer.
        std::snprintf(buf, sizeof buf, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(cp));
        out += buf;
    }
    return out;
}

// Joiners and selectors are not glyphs of their own.
bool isFormatCodePoint(char32_t cp) {
    // A font may draw a sequence correctly without separate glyphs for these, so emojiGlyph leaves
    // them out of its check instead of refusing the whole emoji.
    return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x20E3;
}

RgbaImage emojiPicture(const SpriteDef& def, const EmojiSprite& e, Fonts& fonts, std::string& problem) {
    const std::string who = "sprites: emoji \"" + def.id + "\" (" + codePoints(e.text) + ")";
    std::string why;
    RgbaImage glyph;
    // When there is an atlas it is the only source: an emoji missing from it becomes a placeholder
    // and the font is not tried.
    if (const EmojiAtlas* atlas = fonts.emojiAtlas()) {
        glyph = atlas->glyph(e.text);
        if (glyph.width == 0) why = "is not in the emoji atlas";
    } else {
        glyph = emojiGlyph(e.text, fonts, why);
    }
    if (!why.empty()) {
        problem = who + ": " + why + "; drawn as a placeholder";
        return placeholderPicture(def.width, def.height, fonts);
    }
    return resampleInto(glyph, def.width, def.height, true);
}

RgbaImage textPicture(const SpriteDef& def, const TextSprite& t, Fonts& fonts, std::string& problem) {
    const int px = static_cast<int>(std::lround(t.fontSize));
    TTF_Font* font = fonts.text(px);
    if (!font) {
        problem = "sprites: text \"" + def.id + "\": no text font; drawn as a placeholder";
        return placeholderPicture(def.width, def.height, fonts);
    }
    // SDL_ttf reports text of zero width as an error, which would turn an empty text sprite into a
    // placeholder.
    if (t.text.empty()) return RgbaImage(def.width, def.height);
    // A wrap width of 0 breaks lines only at newlines in the text.
    SurfacePtr fill(TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), kWhiteText, 0));
    if (!fill) {
        problem = "sprites: text \"" + def.id + "\": cannot be rendered (" + TTF_GetError() +
                  "); drawn as a placeholder";
        return placeholderPicture(def.width, def.height, fonts);
    }
    RgbaImage pic = tinted(fill.get(), t.color);
    const int ow = static_cast<int>(std::lround(t.outlineWidth));
    if (ow > 0 && t.outline.a > 0.0f) {
        // SDL_ttf draws the outline glyphs grown by ow on every side; the fill goes on top.
        TTF_SetFontOutline(font, ow);
        SurfacePtr line(TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), kWhiteText, 0));
        // The font comes from Fonts and may serve other texts of this size, so the outline is
        // switched off again straight away.
        TTF_SetFontOutline(font, 0);
        if (line) {
            RgbaImage both = tinted(line.get(), t.outline);
            // The outline picture starts ow pixels further left and up than the fill. With ow 3,
            // placing the fill at (3, 3) lines the glyphs up. If the outline cannot be rendered,
            // the fill is used alone.
            blendOver(both, pic, ow, ow);
            pic = std::move(both);
        }
    }
    // The size of a text sprite may be an estimate: a text that does not fit is scaled down.
    return resampleInto(pic, def.width, def.height, false);
}

RgbaImage pngPicture(const SpriteDef& def, const ImageSprite& im, Fonts& fonts, std::string& problem) {
    std::string why;
    RgbaImage pic = readPng(im.file, why);
    if (pic.width == 0) {
        problem = "sprites: png \"" + def.id + "\" (" + im.path + "): cannot be read (" + why +
                  "); drawn as a placeholder";
        return placeholderPicture(def.width, def.height, fonts);
    }
    // A file already at the sprite's size is passed on untouched, which spares it the loss of a
    // resampling.
    if (pic.width == def.width && pic.height == def.height) return pic;
    return resampleInto(pic, def.width, def.height, true);
}

// Each layer drawn in its rectangle, back to front: a shape at the rectangle's size, any other
// picture fitted into it (aspect kept, centred).
RgbaImage layeredPicture(const SpriteDef& def, const LayeredSprite& l, Fonts& fonts, std::string& problem) {
    RgbaImage out(def.width, def.height);
    for (const LayeredSprite::Layer& layer : l.layers) {
        // A layer without a definition or with an empty rectangle adds nothing and is not reported
        // as a problem.
        if (!layer.def || layer.width < 1 || layer.height < 1) continue;
        RgbaImage pic;
        if (auto* shape = std::get_if<ShapeSprite>(&layer.def->content)) {
            // Rasterising straight at the layer's size keeps edges sharp, where scaling a picture
            // of the shape's own size would blur them.
            pic = rasterizeShape(*shape, layer.width, layer.height);
        } else {
            // Each layer needs its own text because spritePicture clears the one it is given,
            // which would wipe an earlier layer's problem. Only the first problem is passed on.
            std::string why;
            pic = resampleInto(spritePicture(*layer.def, fonts, why), layer.width, layer.height, true);
            if (problem.empty()) problem = why;
        }
        // Half the spare room goes on each side: a picture 60 wide in a layer 100 wide at x 20
        // lands at x 40.
        blendOver(out, pic, layer.x + (layer.width - pic.width) / 2,
                  layer.y + (layer.height - pic.height) / 2);
    }
    return out;
}

}  // namespace

// Returns an empty picture of width 0 when the surface is null or cannot be converted; emojiGlyph
// relies on that width to notice a failed rendering.
RgbaImage fromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    SurfacePtr conv(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!conv) return {};
    RgbaImage img(conv->w, conv->h);
    SDL_LockSurface(conv.get());
    for (int y = 0; y < conv->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        // Rows are copied one at a time because a surface's pitch can exceed width times 4, while
        // the picture's rows are packed.
        std::copy(row, row + static_cast<size_t>(conv->w) * 4,
                  img.pixels.begin() + static_cast<long>(y) * conv->w * 4);
    }
    SDL_UnlockSurface(conv.get());
    return img;
}

RgbaImage emojiGlyph(const std::string& text, Fonts& fonts, std::string& why) {
    why.clear();
    TTF_Font* font = fonts.emoji();
    if (!font) {
        why = "no emoji font";
        return {};
    }
    // Without shaping, glyphs are looked up one code point at a time: the selector would show.
    const std::string shown = fonts.shapes() ? text : stripEmojiSelectors(text);
    for (char32_t cp : decodeUtf8(shown)) {
        if (isFormatCodePoint(cp)) continue;
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
            why = std::string("the emoji font has no glyph for ") + buf;
            return {};
        }
    }
    SurfacePtr s(TTF_RenderUTF8_Blended(font, shown.c_str(), kWhiteText));
    RgbaImage glyph = fromSurface(s.get());
    if (glyph.width == 0) why = std::string("cannot be rendered (") + TTF_GetError() + ")";
    return glyph;
}

RgbaImage placeholderPicture(int w, int h, Fonts& fonts) {
    RgbaImage img = placeholderFrame(w, h);
    // The font size follows the shorter side, with 4 as the least: a 100 x 50 sprite gets size 30,
    // and the mark is then fitted into 70 x 35.
    const int px = std::max(4, static_cast<int>(std::lround(std::min(w, h) * 0.6)));
    if (TTF_Font* font = fonts.text(px)) {
        SurfacePtr q(TTF_RenderUTF8_Blended(font, "?", kWhiteText));
        if (q) {
            RgbaImage mark = resampleInto(tinted(q.get(), kPlaceholderColor), std::max(1, w * 7 / 10),
                                          std::max(1, h * 7 / 10), false);
            blendOver(img, mark, (w - mark.width) / 2, (h - mark.height) / 2);
            return img;
        }
    }
    // No font: a cross instead of the question mark.
    const int t = std::max(1, std::min(w, h) / 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps x to the row where the falling diagonal crosses it; the rising one is its
            // mirror. At 200 x 100, x 50 gives a = 25, so pixels within t = 6 rows of y 25 and y
            // 74 are coloured.
            int a = x * h / std::max(1, w);
            if (std::abs(a - y) <= t || std::abs(h - 1 - a - y) <= t) img.set(x, y, {255, 0, 255, 255});
        }
    return img;
}

// Always hands back a picture, with problem left empty on success. Layered sprites come back here
// for each layer that is not a shape, so definitions may nest.
RgbaImage spritePicture(const SpriteDef& def, Fonts& fonts, std::string& problem) {
    problem.clear();
    if (auto* e = std::get_if<EmojiSprite>(&def.content)) return emojiPicture(def, *e, fonts, problem);
    if (auto* s = std::get_if<ShapeSprite>(&def.content)) return rasterizeShape(*s, def.width, def.height);
    if (auto* t = std::get_if<TextSprite>(&def.content)) return textPicture(def, *t, fonts, problem);
    if (auto* p = std::get_if<ImageSprite>(&def.content)) return pngPicture(def, *p, fonts, problem);
    if (auto* l = std::get_if<LayeredSprite>(&def.content)) return layeredPicture(def, *l, fonts, problem);
    problem = "sprites: \"" + def.id + "\": unknown kind; drawn as a placeholder";
    return placeholderPicture(def.width, def.height, fonts);
}

std::vector<PreparedPicture> preparePictures(const std::vector<Sprite>& sprites, Fonts& fonts) {
    std::vector<PreparedPicture> out;
    std::unordered_map<const SpriteDef*, bool> seen;
    for (const Sprite& s : sprites) {
        // Sprites sharing one definition share one picture, so the definition's address decides
        // what counts as a duplicate. Empty sprites have nothing to draw.
        if (s.empty() || !seen.emplace(s.def(), true).second) continue;
        PreparedPicture p{s, {}, {}};
        p.picture = spritePicture(*s.def(), fonts, p.problem);
        out.push_back(std::move(p));
    }
    return out;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {
    // Decides both the pixel format and the strip shortcut in upload. If the renderer cannot be
    // queried, it is treated as not being the software one.
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Destroy the cache before its renderer: SDL frees a renderer's textures along with it, and these
// pointers would then be stale. Entries whose texture could not be made hold null and are skipped.
SpriteCache::~SpriteCache() {
    for (auto& [def, e] : sprites_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (auto& [key, e] : texts_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

namespace {

// True when every row of the picture is one colour (a top-to-bottom gradient, say).
bool rowsAreUniform(const RgbaImage& img) {
    // Comparing whole pixels as 32-bit words is enough here; only equality matters, so byte order
    // does not.
    const auto* p = reinterpret_cast<const std::uint32_t*>(img.pixels.data());
    for (int y = 0; y < img.height; ++y, p += img.width)
        for (int x = 1; x < img.width; ++x)
            if (p[x] != p[0]) return false;
    return true;
}

// True when every column is one colour (a left-to-right gradient).
bool columnsAreUniform(const RgbaImage& img) {
    const size_t row = static_cast<size_t>(img.width) * 4;
    // Columns are each one colour exactly when every row equals the first, so whole rows are
    // compared.
    for (int y = 1; y < img.height; ++y)
        if (!std::equal(img.pixels.begin(), img.pixels.begin() + static_cast<long>(row),
                        img.pixels.begin() + static_cast<long>(y * row)))
            return false;
    return true;
}

// The first `w` x `h` pixels of a picture.
RgbaImage cropped(const RgbaImage& img, int w, int h) {
    RgbaImage out(w, h);
    for (int y = 0; y < h; ++y)
        std::copy_n(img.pixels.begin() + static_cast<long>(y) * img.width * 4, static_cast<size_t>(w) * 4,
                    out.pixels.begin() + static_cast<long>(y) * w * 4);
    return out;
}

}  // namespace

// Makes a texture from a picture, or returns one with a null texture when the picture is empty or
// SDL refuses.
Texture SpriteCache::upload(const RgbaImage& picture) {
    Texture t;
    if (picture.width <= 0 || picture.height <= 0) return t;
    // A GPU stretches a strip for free: a picture whose rows (or columns) are each one colour,
    // like a full-screen gradient, is kept 4 pixels wide (or high) instead of 8 MB.
    constexpr int kStrip = 4;
    const RgbaImage* img = &picture;
    RgbaImage strip;
    // A 1920 x 1080 top-to-bottom gradient becomes 4 x 1080, or 17,280 bytes instead of 8,294,400.
    // Pictures of 16 pixels or fewer across are not worth the test. A picture of a single colour
    // passes here and is cut in width only.
    if (!software_ && picture.width > 4 * kStrip && rowsAreUniform(picture)) {
        strip = cropped(picture, kStrip, picture.height);
        img = &strip;
    } else if (!software_ && picture.height > 4 * kStrip && columnsAreUniform(picture)) {
        strip = cropped(picture, picture.width, kStrip);
        img = &strip;
    }
    // The software renderer blits fastest in its surface's format; others take RGBA bytes as
    // they are.
    const Uint32 format = software_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
    if (!tex) return t;
    if (software_) {
        // Both formats use 4 bytes a pixel, so the converted copy has the same size and row
        // length.
        std::vector<std::uint8_t> argb(img->pixels.size());
        SDL_ConvertPixels(img->width, img->height, SDL_PIXELFORMAT_RGBA32, img->pixels.data(), img->width * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), img->width * 4);
        SDL_UpdateTexture(tex, nullptr, argb.data(), img->width * 4);
    } else {
        SDL_UpdateTexture(tex, nullptr, img->pixels.data(), img->width * 4);
    }
    // A new texture copies its pixels without blending; without this, transparent parts would
    // overwrite what lies behind.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    t.texture = tex;
    // This is the size of the texture itself, so for a strip it is not the sprite's size: the
    // gradient above reports 4 x 1080.
    t.width = img->width;
    t.height = img->height;
    t.opaque = img->opaque();
    return t;
}

void SpriteCache::adopt(std::vector<PreparedPicture> pictures) {
    for (PreparedPicture& p : pictures) {
        const SpriteDef* def = p.sprite.def();
        // A sprite that already has its texture keeps it and the prepared picture is dropped;
        // between two prepared pictures of one definition the later wins. Only pictures adopted
        // before the sprite's first use save any work.
        if (!sprites_.count(def)) prepared_.insert_or_assign(def, std::move(p));
    }
}

// The sprite must not be empty, since its definition is read without a test.
const Texture& SpriteCache::sprite(const Sprite& s) {
    const SpriteDef* def = s.def();
    auto it = sprites_.find(def);
    if (it != sprites_.end()) return it->second.tex;
    std::string problem;
    RgbaImage pic;
    if (auto ready = prepared_.find(def); ready != prepared_.end()) {
        pic = std::move(ready->second.picture);
        problem = std::move(ready->second.problem);
        // The picture has been moved out and the texture replaces it, so the entry would only take
        // up memory.
        prepared_.erase(ready);
    } else {
        pic = spritePicture(*def, fonts_, problem);
    }
    if (!problem.empty()) log(problem);
    SpriteEntry e{s, upload(pic)};
    if (!e.tex.texture) log("sprites: \"" + def->id + "\": no texture (" + SDL_GetError() + ")");
    // Stored even when there is no texture, so a failing sprite is neither retried nor logged
    // again on each frame.
    return sprites_.emplace(def, std::move(e)).first->second.tex;
}

const Texture* SpriteCache::text(std::string_view text, int px, int wrapPx, TextAlign align) {
    if (text.empty() || px < 1) return nullptr;
    const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    std::string key(text);
    // The zero byte separates the text from the numbers. Without it, "A" at size 12 and "A1" at
    // size 2 would both start with "A12" and could share a key.
    key += '\0';
    key += std::to_string(px) + ' ' + std::to_string(wrapPx) + ' ' + std::to_string(column);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        // Marks the text as used in this frame, which is what keeps endFrame from dropping it.
        it->second.lastUsed = frame_;
        return it->second.tex.texture ? &it->second.tex : nullptr;
    }
    TextEntry e;
    e.lastUsed = frame_;
    if (TTF_Font* font = fonts_.text(px)) {
        // Alignment is a setting of the font, which texts of the same size can share, so it is set
        // again before each rendering.
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
        // SDL_ttf expects a terminated string, which a string_view does not promise.
        const std::string s(text);
        // A negative wrap width would turn into a huge unsigned one, so it is raised to 0, which
        // breaks lines only at newlines.
        SurfacePtr surf(TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), kWhiteText,
                                                       static_cast<Uint32>(std::max(0, wrapPx))));
        if (surf) {
            e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surf.get());
            if (e.tex.texture) {
                SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
                e.tex.width = surf->w;
                e.tex.height = surf->h;
            }
        }
    }
    // A text that could not be rendered is stored too and gives null without a new attempt until
    // endFrame drops it. A returned pointer lasts only as long as its entry, so callers should ask
    // again each frame.
    auto& stored = texts_.emplace(std::move(key), e).first->second;
    return stored.tex.texture ? &stored.tex : nullptr;
}

// Call once per frame, after its texts are drawn, because it may destroy textures. The count goes
// up first, so a text used in the frame just ended has age 1; it goes when its age exceeds
// kTextFrames.
void SpriteCache::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextFrames) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            // Erasing returns the next entry, so the loop moves on by itself only when it keeps
            // one.
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tl::sdl
