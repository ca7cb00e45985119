#pragma once
// PNG files of the desktop front end (internal; see SdlBackend.h for the index).
//   readPng    the picture in a PNG file as 8-bit RGBA, whatever the file's colour type and depth
//   writePng   an 8-bit RGBA or RGB picture written as a PNG file
// The decoder and encoder are stb's single-file ones, compiled into this file alone, so the
// front end does not load an image library (and its codecs) for the few PNG files it touches.
#include <cstdint>
#include <string>

#include "platform/backend/sdl/Raster.h"

namespace tl::sdl {

/// The picture in `file`; an empty picture with `why` set when it cannot be read or decoded.
RgbaImage readPng(const std::string& file, std::string& why);

/// Writes `width` x `height` pixels of `channels` bytes (4: RGBA, 3: RGB), rows `stride` bytes
/// apart, as a PNG file; false with `why` set when it cannot be written.
bool writePng(const std::string& file, int width, int height, int channels, const std::uint8_t* pixels,
              int stride, std::string& why);

}  // namespace tl::sdl
