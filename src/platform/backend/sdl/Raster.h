#pragma once
// CPU pictures of the desktop front end (internal; see SdlBackend.h for the index).
//   RgbaImage        8-bit RGBA pixels, straight (not premultiplied) alpha, rows top to bottom
//   rasterizeShape   a procedural shape, anti-aliased, at its pixel size
//   resampleInto     scales a picture into a box of another size, keeping its aspect, centred
//   placeholderFrame the frame of the missing-sprite picture (the question mark is drawn on top)
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Sprite.h"

namespace tl::sdl {

/// An RGBA picture: `pixels` holds width x height x 4 bytes (R, G, B, A), straight alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    /// A picture of w x h transparent pixels.
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    /// The pixel at (x, y) as bytes 0..255 (x right, y down from the top left).
    glm::u8vec4 at(int x, int y) const;
    /// Sets the pixel at (x, y).
    void set(int x, int y, glm::u8vec4 c);
    /// True when every pixel has alpha 255.
    bool opaque() const;
};

/// Draws a shape into a w x h picture: rounded rectangle, ellipse or gradient, with its fill
/// (one colour, or gradient stops along `angle`) and its outline inside the edge. Edges are
/// anti-aliased over one pixel.
RgbaImage rasterizeShape(const ShapeSprite& shape, int w, int h);

/// Scales `src` to fit inside a w x h picture (aspect kept, centred, transparent around it).
/// `upscale` false keeps a smaller source at its own size. Filtering is done on premultiplied
/// colour (area average when shrinking, bilinear when growing), so transparent edges stay clean.
RgbaImage resampleInto(const RgbaImage& src, int w, int h, bool upscale = true);

/// Draws `top` over `base` with its top-left corner at (x, y) (source-over, straight alpha).
void blendOver(RgbaImage& base, const RgbaImage& top, int x, int y);

/// A w x h picture of the missing-sprite frame: pale fill, magenta outline.
RgbaImage placeholderFrame(int w, int h);

/// Magenta, the colour of the missing-sprite marks.
inline constexpr glm::vec4 kPlaceholderColor{1.0f, 0.0f, 1.0f, 1.0f};

}  // namespace tl::sdl
