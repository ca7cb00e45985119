#include "platform/backend/sdl/PngFile.h"

#include <cstring>

// The implementations are private to this file (static), so they never meet another copy of
// stb in the same process (Dear ImGui's library has one).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace tl::sdl {

RgbaImage readPng(const std::string& file, std::string& why) {
    why.clear();
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        why = reason ? reason : "cannot be decoded";
        return {};
    }
    RgbaImage img(w, h);
    std::memcpy(img.pixels.data(), data, img.pixels.size());
    stbi_image_free(data);
    return img;
}

bool writePng(const std::string& file, int width, int height, int channels, const std::uint8_t* pixels,
              int stride, std::string& why) {
    why.clear();
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels) {
        why = "nothing to write";
        return false;
    }
    if (stbi_write_png(file.c_str(), width, height, channels, pixels, stride) == 0) {
        why = "cannot be written";
        return false;
    }
    return true;
}

}  // namespace tl::sdl
