// Engine core figures: sendMessage by name, one frame of a large scene.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"

namespace {

class Target : public tl::Component {
    // Target exists for the message benchmark; hits gives the method an effect that can be read
    // back after the run.
    TL_COMPONENT(Target);

  public:
    int hits = 0;
    void hit() { ++hits; }
};
void Target::describe(tl::ClassInfo<Target>& c) {
    // sendMessage finds the method by this string, so it must match the "hit" sent in
    // BM_SendMessage.
    c.method("hit", &Target::hit);
}

class Ticker : public tl::Component {
    TL_COMPONENT(Ticker);

  public:
    float acc = 0;
    void update() override { acc += 0.5f; }
};
void Ticker::describe(tl::ClassInfo<Ticker>&) {}

class Idle : public tl::Component {
    // Has no update override, so these objects show what a frame costs for components with nothing
    // to run.
    TL_COMPONENT(Idle);
};
void Idle::describe(tl::ClassInfo<Idle>&) {}

void BM_SendMessage(benchmark::State& state) {
    tl::Engine engine;
    tl::SceneObject& o = engine.createObject("o");
    Target& t = o.addComponent<Target>();
    for (auto _ : state) {
        tl::sendMessage(o, "hit");
    }
    benchmark::DoNotOptimize(t.hits);
}
BENCHMARK(BM_SendMessage);

void BM_FrameOf5000Objects(benchmark::State& state) {
    tl::Engine engine;
    // 5,000 objects in shallow trees; 1,000 of them have an update.
    for (int i = 0; i < 500; ++i) {
        tl::SceneObject& root = engine.createObject("root");
        // Root plus nine children makes 10 objects, times 500 is 5,000; j = 0 and 1 get a Ticker,
        // giving 1,000.
        for (int j = 0; j < 9; ++j) {
            tl::SceneObject& c = engine.createObject("child", &root.transform());
            if (j < 2)
                c.addComponent<Ticker>();
            else
                c.addComponent<Idle>();
        }
    }
    // An untimed first frame keeps one-off start work out of the figure.
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_FrameOf5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
