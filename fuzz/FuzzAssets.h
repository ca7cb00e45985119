#pragma once
// Shared by the fuzz targets: a private copy of the shipped assets (tables and prefabs) in a
// fresh temporary folder, so fuzzed files can be written where the readers look and refer to the
// shipped sprites, sounds and prefabs. Made once per process; removed when it ends.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzzing {

class FuzzAssets {
  public:
    FuzzAssets() {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "tl-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        base_ = tmpl;
        const fs::path shipped = fs::path(TL_SOURCE_DIR) / "assets";
        fs::create_directories(root() / "scenes");
        fs::copy(shipped / "prefabs", root() / "prefabs", fs::copy_options::recursive);
        for (const char* f : {"sprites.json", "sounds.json", "build.json"})
            fs::copy_file(shipped / f, root() / f);
    }
    ~FuzzAssets() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    FuzzAssets(const FuzzAssets&) = delete;
    FuzzAssets& operator=(const FuzzAssets&) = delete;

    /// The assets folder.
    std::filesystem::path root() const { return base_ / "assets"; }
    /// Writes the bytes as a file below the assets folder.
    void write(const std::string& relative, const std::uint8_t* data, size_t size) const {
        std::ofstream(root() / relative, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

  private:
    std::filesystem::path base_;
};

/// The input as text.
inline std::string_view text(const std::uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
