// One frame of the teddy's bath in its busiest step (target: under 1 ms headless): the shower held
// and moved over the teddy while the foam it knocked off falls under physics, with the rest of the
// shipped scene (settings panel, audio manager, the spray's particles, the pulsing icons) running.
//   BM_BathroomKnockOffFrame   engine frames of the shipped Bathroom scene in that state
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "activities/cleaning/CleanToolControl.h"
#include "app/Modules.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

/// The shipped bathroom with the shower out and held over the foam, which is falling.
struct KnockOff {
    tl::Registry registry;
    tl::Engine engine;
    std::vector<tl::Body2D*> foam;
    std::vector<glm::vec3> foamHome;
    glm::vec2 screenA{0.0f}, screenB{0.0f};

    KnockOff() {
        const std::filesystem::path assets = std::filesystem::path(TL_SOURCE_DIR) / "assets";
        app::registerAllTypes(registry);
        tl::Log::toStdout(false);
        engine.random().seed(1);
        engine.system<tl::AssetPaths>().setRoot(assets);
        engine.system<tl::SpriteTable>().load();
        engine.system<tl::SoundTable>().load();
        tl::installUi(engine);
        tl::installSceneReader(engine, assets, registry);
        engine.scenes().loadNow("Bathroom");
        for (int i = 0; i < 30; ++i) engine.frame(kStep);

        for (int i = 0; i < 5; ++i) {
            tl::SceneObject* f = engine.find("Canvas/Foam/Foam" + std::to_string(i));
            f->getComponent<tl::UiGroup>()->setAlpha(1.0f);
            foam.push_back(f->getComponent<tl::Body2D>());
            foamHome.push_back(f->transform().position());
        }
        engine.find("Canvas/Shower")->getComponent<CleanToolControl>()->StartCleanTool();
        engine.frame(kStep);
        loosen();  // before the spray reaches it, so that the shower does not knock it off itself
        // Take the shower (at (-2.5, 1.3)) and hold its spray over the foam.
        tl::EventSystem& events = tl::EventSystem::of(engine);
        screenA = {960.0f + 150.0f, 540.0f - 150.0f};
        screenB = {960.0f + 160.0f, 540.0f - 150.0f};
        events.pointerDown({960.0f - 250.0f, 540.0f - 130.0f});
        engine.frame(kStep);
        for (int i = 1; i <= 10; ++i) {
            events.pointerMove(glm::mix(glm::vec2(710.0f, 410.0f), screenA, static_cast<float>(i) / 10.0f));
            engine.frame(kStep);
        }
        loosen();
    }
    ~KnockOff() { tl::Log::toStdout(true); }

    /// The foam back on the teddy, knocked loose and falling from there.
    void loosen() {
        for (size_t i = 0; i < foam.size(); ++i) {
            foam[i]->object().transform().setPosition(foamHome[i]);
            foam[i]->setVelocity({0.0f, 0.0f});
            foam[i]->setSimulated(true);
        }
    }
};

void BM_BathroomKnockOffFrame(benchmark::State& state) {
    KnockOff k;
    tl::EventSystem& events = tl::EventSystem::of(k.engine);
    long long frames = 0;
    for (auto _ : state) {
        events.pointerMove(frames % 2 ? k.screenA : k.screenB);  // the child keeps moving the shower
        k.engine.frame(kStep);
        if (++frames % 60 == 0) {
            state.PauseTiming();
            k.loosen();  // a second of falling, then the foam starts again from the teddy
            state.ResumeTiming();
        }
    }
    // The state measured: the shower out and dragged, every foam patch falling.
    k.engine.frame(kStep);
    const bool held =
        events.isDragging() && k.engine.find("Canvas/Shower")->getComponent<CleanToolControl>()->working();
    int falling = 0;
    for (tl::Body2D* b : k.foam) falling += b->inSimulation() && b->velocity().y < 0.0f;
    if (!held || falling != static_cast<int>(k.foam.size())) state.SkipWithError("not in the knock-off step");
    state.counters["falling"] = falling;
    state.counters["bodies"] = static_cast<double>(k.engine.system<tl::PhysicsSystem>().bodyCount());
    state.counters["objects"] = static_cast<double>(k.engine.objectCount());
}
BENCHMARK(BM_BathroomKnockOffFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
