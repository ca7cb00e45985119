// UI figures: pointer hit test and routing on a canvas of 2,000 images; building the draw list,
// also with particle effects drawn in the canvas's order.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace {

/// A 1920 x 1080 canvas holding 20 panels (a 5 x 4 grid) of 100 images each (2,000 images
/// plus the panels' own 20), every tenth image turned a little, all pointer targets; images do
/// not overlap one another.
struct BigCanvas {
    tl::Engine engine;
    tl::SceneObject* firstImage = nullptr;

    BigCanvas() {
        tl::installUi(engine);
        tl::SceneObject& cam = engine.createObject("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<tl::Camera>();
        tl::SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<tl::Canvas>();
        add(canvas, {0, 0}, {1920, 1080}, false);
        for (int p = 0; p < 20; ++p) {
            tl::SceneObject& panel = engine.createObject("panel", &canvas.transform());
            add(panel,
                {-720.0f + 360.0f * static_cast<float>(p % 5), -375.0f + 250.0f * static_cast<float>(p / 5)},
                {360, 250}, true);
            for (int i = 0; i < 100; ++i) {
                tl::SceneObject& o = engine.createObject("item", &panel.transform());
                add(o, {static_cast<float>((i % 10) * 30 - 135), static_cast<float>((i / 10) * 22 - 99)},
                    {24, 18}, true);
                if (i % 10 == 3) o.transform().setLocalEulerAngles({0, 0, 15});
                if (!firstImage && p == 0 && i == 0) firstImage = &o;
            }
        }
        engine.frame(1.0f / 60.0f);
    }
    static void add(tl::SceneObject& o, glm::vec2 pos, glm::vec2 size, bool image) {
        o.addComponent<tl::RectTransform>([&](tl::RectTransform& r) {
            r.pos = pos;
            r.size = size;
        });
        if (image) o.addComponent<tl::Image>();
    }
};

// Worst case: a point outside every image visits all of them.
void BM_UiHitTestMiss(benchmark::State& state) {
    BigCanvas scene;
    tl::EventSystem& es = tl::EventSystem::of(scene.engine);
    for (auto _ : state) benchmark::DoNotOptimize(es.raycast({5.0f, 5.0f}));
}
BENCHMARK(BM_UiHitTestMiss)->Unit(benchmark::kMicrosecond);

// The first image drawn, covered by nothing: found last in reverse drawing order.
void BM_UiHitTestBottomMost(benchmark::State& state) {
    BigCanvas scene;
    tl::EventSystem& es = tl::EventSystem::of(scene.engine);
    glm::vec3 c = scene.firstImage->getComponent<tl::RectTransform>()->worldCenter();
    glm::vec2 screen(tl::Camera::mainView(scene.engine).worldToScreen(c));
    if (es.raycast(screen) != scene.firstImage) {
        state.SkipWithError("the hit test missed the bottom-most image");
    }
    for (auto _ : state) benchmark::DoNotOptimize(es.raycast(screen));
}
BENCHMARK(BM_UiHitTestBottomMost)->Unit(benchmark::kMicrosecond);

// A whole pointer event through the queue (press, then release, each with its hit test and
// routing); the figure is per event.
void BM_UiPointerEvent(benchmark::State& state) {
    BigCanvas scene;
    tl::EventSystem& es = tl::EventSystem::of(scene.engine);
    glm::vec3 c = scene.firstImage->getComponent<tl::RectTransform>()->worldCenter();
    glm::vec2 screen(tl::Camera::mainView(scene.engine).worldToScreen(c));
    for (auto _ : state) {
        es.pointerDown(screen);
        es.run(scene.engine);
        es.pointerUp(screen);
        es.run(scene.engine);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["us_per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiPointerEvent)->Unit(benchmark::kMicrosecond);

// Building the draw list of the same canvas.
void BM_UiDrawListBuild(benchmark::State& state) {
    BigCanvas scene;
    tl::DrawList& list = tl::DrawList::of(scene.engine);
    for (auto _ : state) {
        list.build(scene.engine);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_UiDrawListBuild)->Unit(benchmark::kMicrosecond);

// The same with an effect in each panel (20 particle systems of 50 live particles each): the
// canvas's walk finds each effect at its object and adds its particles there.
void BM_UiDrawListBuildWithEffects(benchmark::State& state) {
    BigCanvas scene;
    for (tl::Transform* panel : scene.engine.find("Canvas")->transform().children()) {
        tl::SceneObject& fx = scene.engine.createObject("fx", panel);
        fx.addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
              p.playOnAwake = false;
              p.rateOverTime = 0.0f;
              p.lifetime = {1000.0f, 1000.0f};
              p.startSpeed = {0.0f, 0.0f};
          }).emit(50);
    }
    tl::DrawList& list = tl::DrawList::of(scene.engine);
    for (auto _ : state) {
        list.build(scene.engine);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["particles"] = static_cast<double>(list.count(tl::DrawKind::Particle));
}
BENCHMARK(BM_UiDrawListBuildWithEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The immediate-mode pass over the same scene (no component draws anything).
void BM_UiGuiPass(benchmark::State& state) {
    BigCanvas scene;
    tl::GuiSystem& gui = tl::GuiSystem::of(scene.engine);
    for (auto _ : state) gui.run(scene.engine);
}
BENCHMARK(BM_UiGuiPass)->Unit(benchmark::kMicrosecond);

// A whole frame of the scene with no input.
void BM_UiFrame(benchmark::State& state) {
    BigCanvas scene;
    for (auto _ : state) scene.engine.frame(1.0f / 60.0f);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
