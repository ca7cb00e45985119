// Reading and building a scene file of 1,000 objects (target: 10 ms or less).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"

namespace {

// A typical game component: numbers, a text, a vector, a list, a reference and an event.
class BenchItem : public tl::Component {
    TL_COMPONENT(BenchItem);

  public:
    int index = 0;
    float speed = 0;
    std::string label;
    glm::vec3 home{0};
    std::vector<float> times;
    tl::Ref<tl::SceneObject> partner;
    tl::SceneEvent onDone;
    void done() {}
};
void BenchItem::describe(tl::ClassInfo<BenchItem>& c) {
    // These names are the JSON keys sceneText writes for an item, so a rename must be made in both
    // places.
    c.field("index", &BenchItem::index)
        .field("speed", &BenchItem::speed)
        .field("label", &BenchItem::label)
        .field("home", &BenchItem::home)
        .field("times", &BenchItem::times)
        .field("partner", &BenchItem::partner)
        .field("onDone", &BenchItem::onDone);
    // Every item's onDone names this method as a string, so it has to be registered under "done".
    c.method("done", &BenchItem::done);
}

// Canvas, 9 panels of 110 items each: 1,000 objects, each item with a component.
std::string sceneText() {
    // Canvas carries a BenchItem too, because each item's onDone targets that component on it. The
    // total is 1 + 9 + 9 * 110 = 1,000.
    std::string s = R"({"objects": [{"name": "Canvas", "components": [{"type": "BenchItem"}], "children": [)";
    for (int p = 0; p < 9; ++p) {
        s += std::string(p ? "," : "") + R"({"name": "Panel", "position": [)" + std::to_string(p) +
             R"(, 0, 0], "children": [)";
        for (int i = 0; i < 110; ++i) {
            // The partner is the item of the same index in the next panel, wrapping at the end:
            // item 5 of panel 8 points to Canvas/Panel[0]/Item[5]. Panels 0 to 7 therefore refer
            // to objects that come later in the file.
            s += std::string(i ? "," : "") + R"({"name": "Item", "tag": "Respawn", "position": [1.5, 2, 0],
                 "scale": [1, 1, 1], "components": [{"type": "BenchItem", "index": )" +
                 std::to_string(i) + R"(, "speed": 2.5, "label": "item", "home": [1, 2, 3],
                 "times": [0.5, 1, 1.5, 2], "partner": "Canvas/Panel[)" +
                 std::to_string((p + 1) % 9) + "]/Item[" + std::to_string(i) + R"(]",
                 "onDone": [{"target": "Canvas", "component": "BenchItem", "method": "done"}]}]})";
        }
        s += "]}";
    }
    s += "]}]}";
    return s;
}

void BM_ReadAndBuildScene1000(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id gives each running process its own folder.
    const fs::path root =
        fs::temp_directory_path() / ("tl-bench-io-" + std::to_string(::getpid())) / "assets";
    fs::create_directories(root / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // reader opens it.
    std::ofstream(root / "scenes" / "Big.json") << sceneText();
    tl::Registry registry;
    registry.add<BenchItem>();
    tl::Engine engine;
    tl::SceneReader reader(root, registry);
    for (auto _ : state) {
        tl::Scene& scene = engine.addScene("Big", -1);
        bool ok = reader.buildScene(engine, scene, "Big");
        // Checking and discarding stay off the clock. The discard must come before the next pass,
        // since the count of 1,000 covers the whole engine.
        state.PauseTiming();
        if (!ok || engine.objectCount() != 1000) state.SkipWithError("the scene did not build");
        engine.discardScene(scene);
        state.ResumeTiming();
    }
    // Removes the per-process folder above assets, unless TL_BENCH_KEEP is set to any value.
    if (!std::getenv("TL_BENCH_KEEP")) fs::remove_all(root.parent_path());
}
BENCHMARK(BM_ReadAndBuildScene1000)->Unit(benchmark::kMillisecond);

}  // namespace
