#pragma once
// Textures of the desktop front end (internal; see SdlBackend.h for the index).
//   spritePicture   the CPU picture of a sprite: emoji, shape, text, PNG or layers, or the placeholder
//   emojiGlyph      an emoji as the colour emoji font renders it (before fitting to a sprite)
//   preparePictures pictures of several sprites made ahead (on another thread, at start-up)
//   Texture         an SDL texture with its size and whether it is fully opaque
//   SpriteCache     each sprite drawn once into a texture; UI texts by string and size, dropped
//                   when unused for a while
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/backend/sdl/Fonts.h"
#include "platform/backend/sdl/Raster.h"
#include "platform/ui/Graphic.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace tl::sdl {

/// The picture of a sprite at its pixel size. A missing glyph, an unreadable image or a missing
/// font gives the placeholder (magenta frame with a question mark) and sets `problem` to a line
/// that says why (empty when the sprite was drawn as meant).
RgbaImage spritePicture(const SpriteDef& def, Fonts& fonts, std::string& problem);

/// The picture the colour emoji font gives an emoji text, at the font's own size (what the
/// emoji atlas keeps); empty with `why` set when there is no font, a code point has no glyph or
/// rendering fails.
RgbaImage emojiGlyph(const std::string& text, Fonts& fonts, std::string& why);

/// The placeholder picture at w x h: magenta frame and question mark.
RgbaImage placeholderPicture(int w, int h, Fonts& fonts);

/// Copies an SDL surface of any format into an RGBA picture (null or failed: empty picture).
RgbaImage fromSurface(SDL_Surface* surface);

/// A sprite's picture made ahead of its first draw, with the line saying why it is a placeholder.
struct PreparedPicture {
    Sprite sprite;
    RgbaImage picture;
    std::string problem;
};

/// The pictures of the sprites (each once; empty sprites skipped). Uses only the fonts and the
/// CPU, so it may run on another thread while nothing else uses `fonts`; it logs nothing.
std::vector<PreparedPicture> preparePictures(const std::vector<Sprite>& sprites, Fonts& fonts);

/// A texture and its size in pixels (a picture of uniform rows or columns may be kept as a
/// narrow strip: the size is the texture's own, drawing stretches it).
struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// Every pixel opaque: drawn without blending when the item's alpha is 1.
    bool opaque = false;
};

/// The textures of one renderer. Sprites are drawn once and kept (each problem logged once);
/// UI text textures are kept by (text, pixel size, wrap width, alignment) and dropped after
/// kTextFrames frames without use.
class SpriteCache {
  public:
    /// UI text textures unused for this many frames are dropped.
    static constexpr std::uint64_t kTextFrames = 120;

    SpriteCache(SDL_Renderer* renderer, Fonts& fonts);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The texture of a sprite (not empty), made on first use; texture null only when the
    /// renderer cannot make one.
    const Texture& sprite(const Sprite& s);
    /// A white text texture for a UI text at `px` pixels per line, wrapped at `wrapPx` (0: only at
    /// line breaks), lines aligned as `align`; null when there is no text font or nothing to draw.
    const Texture* text(std::string_view text, int px, int wrapPx, TextAlign align);
    /// Takes pictures made ahead: each becomes its sprite's texture at its first draw.
    void adopt(std::vector<PreparedPicture> pictures);
    /// Ends a frame: drops UI text textures unused for kTextFrames frames.
    void endFrame();

    /// Number of sprite textures made.
    size_t spriteCount() const { return sprites_.size(); }
    /// Number of UI text textures held.
    size_t textCount() const { return texts_.size(); }
    /// Makes a texture from a picture (blended, linear filtering); null on failure.
    Texture upload(const RgbaImage& picture);

  private:
    struct SpriteEntry {
        Sprite keep;  // holds the definition, so its address stays unique
        Texture tex;
    };
    struct TextEntry {
        Texture tex;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    Fonts& fonts_;
    bool software_ = false;
    std::unordered_map<const SpriteDef*, SpriteEntry> sprites_;
    std::unordered_map<const SpriteDef*, PreparedPicture> prepared_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace tl::sdl
