#pragma once
// A throw-away assets folder for tests: made fresh under the test temp directory, removed after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace assettest {

class TempAssets {
  public:
    TempAssets() {
        static std::atomic<int> counter{0};
        base_ = std::filesystem::path(::testing::TempDir()) /
                ("tl_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_ / "assets");
        std::filesystem::create_directories(base_ / "outside");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// The folder that holds assets/ and outside/.
    const std::filesystem::path& base() const { return base_; }
    /// The assets root.
    std::filesystem::path root() const { return base_ / "assets"; }
    /// A folder beside the root, for escapes.
    std::filesystem::path outside() const { return base_ / "outside"; }

    /// Writes a file below the root (folders made as needed).
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        return writeAt(root() / relative, text);
    }
    static std::filesystem::path writeAt(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

  private:
    std::filesystem::path base_;
};

inline void put32(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v >> 24));
    s.push_back(static_cast<char>(v >> 16));
    s.push_back(static_cast<char>(v >> 8));
    s.push_back(static_cast<char>(v));
}

inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline void chunk(std::string& png, const std::string& type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    png += type + data;
    put32(png, crc32(type + data));
}

/// A PNG file's bytes: signature, IHDR (8-bit RGBA), an empty IDAT and IEND.
inline std::string pngBytes(std::uint32_t width, std::uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", "");
    chunk(png, "IEND", "");
    return png;
}

}  // namespace assettest
