// Saving the preference store: a child's settings (a handful of keys) and a store filled to its
// size limit (256 KiB), each a full save (temporary file, fsync, rename, folder fsync) on the disk
// the temporary folder is on. A save must never cost a visible pause (a frame is 16.7 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/Prefs.h"

namespace {

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tl-bench-prefs-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_SaveAChildsSettings(benchmark::State& state) {
    Folder f;
    tl::Prefs p(f.path.string());
    p.setInt("SetVolume", 1);
    p.setFloat("SoundVolume", 1.0f);
    p.setString("Menu", "1");
    p.setInt("Vibrate", 1);
    float v = 0;
    for (auto _ : state) {
        p.setFloat("BGMVolume", v += 0.001f);
        benchmark::DoNotOptimize(p.flush());
    }
    state.counters["file_bytes"] = static_cast<double>(p.fileBytes());
}
BENCHMARK(BM_SaveAChildsSettings)->Unit(benchmark::kMillisecond);

void BM_SaveAFullStore(benchmark::State& state) {
    Folder f;
    tl::Prefs p(f.path.string());
    const std::string chunk(16 * 1024, 'x');
    for (int i = 0; p.fileBytes() + chunk.size() + 64 < tl::Prefs::kMaxFileBytes; ++i)
        p.setString("blob" + std::to_string(i), chunk);
    float v = 0;
    for (auto _ : state) {
        p.setFloat("BGMVolume", v += 0.001f);
        benchmark::DoNotOptimize(p.flush());
    }
    state.counters["file_bytes"] = static_cast<double>(p.fileBytes());
}
BENCHMARK(BM_SaveAFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
