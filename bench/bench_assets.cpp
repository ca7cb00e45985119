// Start-up cost of the asset tables: reading sprites.json and sounds.json, and rendering every clip.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"

namespace {

tl::AssetPaths shippedAssets() {
    return tl::AssetPaths(std::filesystem::path(TL_SOURCE_DIR) / "assets");
}

/// Definitions of the shipped sounds, filtered by kind.
std::vector<tl::SoundDef> shippedSounds(bool effects, bool music) {
    tl::SoundTable table;
    table.load(shippedAssets());
    std::vector<tl::SoundDef> out;
    for (const auto& id : table.ids()) {
        const tl::SoundDef* d = table.definition(id);
        const bool isMusic = std::holds_alternative<tl::MusicParams>(d->params);
        if ((isMusic && music) || (!isMusic && effects)) out.push_back(*d);
    }
    return out;
}

void renderEach(benchmark::State& state, const std::vector<tl::SoundDef>& defs) {
    double seconds = 0;
    for (const auto& d : defs) seconds += tl::soundSeconds(d);
    for (auto _ : state) {
        for (const auto& d : defs) {
            tl::ClipData clip = tl::renderSound(d);
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(defs.size());
    state.counters["audio_s"] = seconds;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(defs.size()));
}

/// Every clip of the shipped table, as renderAll renders them (the SDL mixer does the same on its own
/// thread).
void BM_RenderAllShippedSounds(benchmark::State& state) {
    renderEach(state, shippedSounds(true, true));
}
BENCHMARK(BM_RenderAllShippedSounds)->Unit(benchmark::kMillisecond);

/// The short effects alone (kind "effect").
void BM_RenderShippedEffects(benchmark::State& state) {
    renderEach(state, shippedSounds(true, false));
}
BENCHMARK(BM_RenderShippedEffects)->Unit(benchmark::kMillisecond);

/// The note sequences alone (kind "music": jingles and the two loops).
void BM_RenderShippedMusic(benchmark::State& state) {
    renderEach(state, shippedSounds(false, true));
}
BENCHMARK(BM_RenderShippedMusic)->Unit(benchmark::kMillisecond);

/// Loading and checking the whole sound table, rendering included.
void BM_LoadAndRenderSoundTable(benchmark::State& state) {
    const tl::AssetPaths paths = shippedAssets();
    for (auto _ : state) {
        tl::SoundTable table;
        table.load(paths);
        table.renderAll();
        benchmark::DoNotOptimize(table.renderedCount());
    }
}
BENCHMARK(BM_LoadAndRenderSoundTable)->Unit(benchmark::kMillisecond);

/// Reading and validating sprites.json.
void BM_LoadSpriteTable(benchmark::State& state) {
    const tl::AssetPaths paths = shippedAssets();
    for (auto _ : state) {
        tl::SpriteTable table;
        table.load(paths);
        benchmark::DoNotOptimize(table.size());
    }
}
BENCHMARK(BM_LoadSpriteTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
