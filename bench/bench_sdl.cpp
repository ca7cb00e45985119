// Desktop front-end figures: one frame of the sandbox at 1920 x 1080 drawn off-screen with SDL's
// software renderer (the game's frame and the painting), the painting alone, and rasterising the
// full-screen sky gradient (what the first frame of a scene pays once per background).
#ifdef TL_HAVE_SDL
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Modules.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/backend/sdl/Raster.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/ui/Ui.h"

namespace {

/// The sandbox as the program loads it, with an off-screen view, after a second of frames
/// (textures made, the pop-up open, sparkles in the air).
struct SandboxView {
    tl::Registry registry;
    tl::Engine engine;
    std::unique_ptr<tl::OffscreenView> view;

    SandboxView() {
        const std::filesystem::path assets = std::filesystem::path(TL_SOURCE_DIR) / "assets";
        app::registerAllTypes(registry);  // the sandbox uses engine and demo types
        tl::Log::toStdout(false);
        engine.random().seed(1);
        engine.system<tl::AssetPaths>().setRoot(assets);
        engine.system<tl::SpriteTable>().load();
        engine.system<tl::SoundTable>().load();
        tl::installUi(engine);
        tl::installSceneReader(engine, assets, registry);
        engine.scenes().loadNow("Sandbox");
        view = std::make_unique<tl::OffscreenView>(engine, 1920, 1080);
        for (int i = 0; i < 60; ++i) view->frame();
    }
    ~SandboxView() {
        view.reset();
        tl::Log::toStdout(true);
    }
};

void BM_SandboxFrameOffscreen1080p(benchmark::State& state) {
    SandboxView s;
    if (!s.view->ok()) {
        state.SkipWithError(s.view->error().c_str());
        return;
    }
    for (auto _ : state) s.view->frame();
}
BENCHMARK(BM_SandboxFrameOffscreen1080p)->Unit(benchmark::kMillisecond);

void BM_SandboxPaintOnly1080p(benchmark::State& state) {
    SandboxView s;
    for (auto _ : state) s.view->paint();
}
BENCHMARK(BM_SandboxPaintOnly1080p)->Unit(benchmark::kMillisecond);

void BM_RasterizeSkyGradient1080p(benchmark::State& state) {
    tl::ShapeSprite sky;
    sky.type = tl::ShapeType::Gradient;
    sky.colors = {{0.56f, 0.77f, 0.99f, 1.0f}, {0.88f, 0.97f, 1.0f, 1.0f}};
    for (auto _ : state) benchmark::DoNotOptimize(tl::sdl::rasterizeShape(sky, 1920, 1080));
}
BENCHMARK(BM_RasterizeSkyGradient1080p)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
