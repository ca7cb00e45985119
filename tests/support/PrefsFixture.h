#pragma once
// A fresh folder for preference-store tests and small file helpers: read and write whole files,
// a file's mode and identity, the files set aside next to the store.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace prefstest {

namespace fs = std::filesystem;

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeAll(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Independent bitwise CRC-32 (IEEE), so the tests pin the algorithm rather than echo the code.
inline std::uint32_t testCrc(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A file in the documented format with a correct header for `body`.
inline std::string withHeader(std::string_view body, size_t entries, int version = 1) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", testCrc(body));
    return "teddylane-prefs " + std::to_string(version) + " entries=" + std::to_string(entries) +
           " crc32=" + crc + "\n" + std::string(body);
}

inline mode_t modeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

struct FileId {
    ino_t ino = 0;
    timespec mtime{};
    bool operator==(const FileId& o) const {
        return ino == o.ino && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};
inline FileId idOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim};
}

inline std::vector<std::string> setAsideFiles(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.txt.damaged-", 0) == 0) out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

inline bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

/// A fresh folder under the test temp dir per test; `dir` does not exist yet, `root` does.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "tl-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        dir = root + "/data";
        file = dir + "/prefs.txt";
    }
    void TearDown() override {
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // Writes `bytes` as the store file (making the folder first).
    void plant(std::string_view bytes) {
        fs::create_directories(dir);
        writeAll(file, bytes);
    }

    std::string root, dir, file;
};

}  // namespace prefstest
