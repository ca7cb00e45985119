// Scene figures at 1,000, 20,000 and 100,000 objects: loading a generated scene file (read,
// build, awake) and one headless frame of it, for plain objects and for objects that each carry
// a SpriteRenderer, with the cost per object. The objects come in trees of 10 (a root, three
// children, two grandchildren under each child), the shape of the shipped scenes' panels.
// Targets: the per-object cost at 100k within 2x of the cost at 1k; the 100k sprite scene loads
// in under 0.5 s and runs a frame in under 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Modules.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Core.h"
#include "platform/core/SceneManager.h"
#include "platform/io/SceneReader.h"
#include "platform/render/Render.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTreeSize = 10;

/// One tree: root, three children, two grandchildren each. `withSprite` gives every object a
/// SpriteRenderer (every fourth a higher sorting order, so the sort has work to do).
void appendTree(std::string& s, int tree, bool withSprite) {
    auto object = [&](const char* name, int index, float x, float y) {
        s += R"({"name": ")";
        s += name;
        s += R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", 0]";
        if (withSprite)
            s += R"(, "components": [{"type": "SpriteRenderer", "sprite": "dot", "sortingOrder": )" +
                 std::to_string(index % 4 == 0 ? 1 : 0) + "}]";
    };
    object("tree", tree, static_cast<float>(tree % 100) * 0.1f, static_cast<float>(tree / 100) * 0.1f);
    s += R"(, "children": [)";
    for (int c = 0; c < 3; ++c) {
        s += c ? "," : "";
        object("branch", tree + c + 1, static_cast<float>(c) * 0.3f, 0.2f);
        s += R"(, "children": [)";
        for (int g = 0; g < 2; ++g) {
            s += g ? "," : "";
            object("leaf", tree + c + g, 0.1f, static_cast<float>(g) * 0.1f);
            s += "}";
        }
        s += "]}";
    }
    s += "]}";
}

/// An assets folder with one scene "Bench" of `objects` objects, a sprite table with one shape
/// and the build list; removed when done (unless TL_BENCH_KEEP is set).
struct BenchAssets {
    fs::path root;
    BenchAssets(int objects, bool withSprite) {
        root = fs::temp_directory_path() /
               ("tl-bench-scene-" + std::to_string(::getpid()) + "-" + std::to_string(objects) +
                (withSprite ? "s" : "p")) /
               "assets";
        fs::create_directories(root / "scenes");
        std::ofstream(root / "build.json") << R"({"scenes": ["Bench"]})";
        std::ofstream(root / "sprites.json")
            << R"({"dot": {"kind": "ellipse", "size": [32, 32], "fill": "#FF8800"}})";
        std::ofstream(root / "sounds.json") << "{}";
        std::string s = R"({"objects": [)";
        s.reserve(static_cast<size_t>(objects) * (withSprite ? 160 : 70));
        for (int t = 0; t < objects / kTreeSize; ++t) {
            if (t) s += ",";
            appendTree(s, t, withSprite);
        }
        s += "]}";
        std::ofstream(root / "scenes" / "Bench.json") << s;
    }
    ~BenchAssets() {
        if (!std::getenv("TL_BENCH_KEEP")) fs::remove_all(root.parent_path());
    }
};

/// An engine that reads the bench assets, with the draw list in its Draw phase.
struct BenchEngine {
    tl::Engine engine;
    explicit BenchEngine(const fs::path& root) {
        app::registerAllTypes(tl::Registry::global());
        engine.system<tl::AssetPaths>().setRoot(root);
        tl::installSceneReader(engine, root);
        tl::DrawList::of(engine);
    }
};

using Clock = std::chrono::steady_clock;

/// Loads the scene (read, build, awake) in every iteration, into a fresh engine.
void loadScene(benchmark::State& state, bool withSprite) {
    const int objects = static_cast<int>(state.range(0));
    BenchAssets assets(objects, withSprite);
    for (auto _ : state) {
        BenchEngine b(assets.root);
        const auto t0 = Clock::now();
        const bool ok = b.engine.scenes().loadNow("Bench");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!ok || b.engine.objectCount() != static_cast<size_t>(objects)) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
    state.counters["objects"] = objects;
    state.counters["per_object"] = benchmark::Counter(
        objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// One frame of the loaded scene (after the first, which starts every component).
void frameOfScene(benchmark::State& state, bool withSprite) {
    const int objects = static_cast<int>(state.range(0));
    BenchAssets assets(objects, withSprite);
    BenchEngine b(assets.root);
    if (!b.engine.scenes().loadNow("Bench")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    b.engine.frame(1.0f / 60.0f);
    for (auto _ : state) b.engine.frame(1.0f / 60.0f);
    const size_t drawn = tl::DrawList::of(b.engine).size();
    if (drawn != (withSprite ? static_cast<size_t>(objects) : 0u)) state.SkipWithError("wrong number drawn");
    state.counters["objects"] = objects;
    state.counters["per_object"] = benchmark::Counter(
        objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadPlainScene(benchmark::State& state) {
    loadScene(state, false);
}
void BM_LoadSpriteScene(benchmark::State& state) {
    loadScene(state, true);
}
void BM_FramePlainScene(benchmark::State& state) {
    frameOfScene(state, false);
}
void BM_FrameSpriteScene(benchmark::State& state) {
    frameOfScene(state, true);
}

BENCHMARK(BM_LoadPlainScene)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSpriteScene)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePlainScene)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSpriteScene)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
