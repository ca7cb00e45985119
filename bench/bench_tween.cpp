// Tween figures: 10,000, 65,536 and 100,000 concurrent move tweens advanced one frame, next to a
// plain loop doing the same arithmetic over flat arrays, and their ratio in the same run.
// Targets at 100k: at most 3x the plain loop, under 5 ns a tween.
// The flat-array loop writes 12 packed bytes a target where a tween writes a transform (one
// cache line each, in the engine's pool), so it moves about a third of the memory. A second
// reference, the same loop writing the positions of pooled transforms, shows how much of the
// ratio that difference makes; the target stays against the flat-array loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kLongRun = 1.0e5f;  // seconds: no tween ends while the benchmark runs

/// `n` root objects, each with a linear move tween of its own.
struct TweenScene {
    tl::Engine engine;
    tl::TweenSystem& tweens = tl::tweens(engine);
    explicit TweenScene(int n) {
        for (int i = 0; i < n; ++i) {
            tl::SceneObject& o = engine.createObject("mover");
            const float f = static_cast<float>(i);
            o.transform().setPosition({f * 0.01f, -f * 0.02f, 0.0f});
            tl::moveTo(o, {f * 0.03f + 5.0f, f * 0.01f, 1.0f}, tl::TweenOptions(kLongRun));
        }
    }
};

/// Start, target, elapsed time and duration of `n` items in flat arrays, and the arithmetic of
/// one item's step.
struct PlainTimes {
    std::vector<glm::vec3> from, to;
    std::vector<float> elapsed, duration;
    explicit PlainTimes(int n) {
        for (int i = 0; i < n; ++i) {
            const float f = static_cast<float>(i);
            from.push_back({f * 0.01f, -f * 0.02f, 0.0f});
            to.push_back({f * 0.03f + 5.0f, f * 0.01f, 1.0f});
            elapsed.push_back(0.0f);
            duration.push_back(kLongRun);
        }
    }
    /// Advances item i by dt; its new position.
    glm::vec3 advance(size_t i, float dt) {
        const float e = elapsed[i] + dt;
        elapsed[i] = e;
        const float v = e >= duration[i] ? 1.0f : e / duration[i];
        return from[i] + (to[i] - from[i]) * v;
    }
};

/// The same work without the engine: the positions are a flat array too.
struct PlainArrays : PlainTimes {
    std::vector<glm::vec3> position;
    explicit PlainArrays(int n) : PlainTimes(n), position(from) {}
    void step(float dt) {
        const size_t n = position.size();
        for (size_t i = 0; i < n; ++i) position[i] = advance(i, dt);
        benchmark::ClobberMemory();
    }
    const void* output() const { return position.data(); }
};

/// The same arithmetic writing the local positions of `n` engine objects' transforms (the pool
/// the tweens write) instead of a packed array.
struct PlainOverTransforms : PlainTimes {
    tl::Engine engine;
    std::vector<tl::Transform*> targets;
    explicit PlainOverTransforms(int n) : PlainTimes(n) {
        for (int i = 0; i < n; ++i) {
            tl::SceneObject& o = engine.createObject("target");
            o.transform().setLocalPosition(from[static_cast<size_t>(i)]);
            targets.push_back(&o.transform());
        }
    }
    void step(float dt) {
        const size_t n = targets.size();
        for (size_t i = 0; i < n; ++i) targets[i]->setLocalPosition(advance(i, dt));
        benchmark::ClobberMemory();
    }
    const void* output() const { return targets.data(); }
};

benchmark::Counter perItem(int n) {
    return benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MoveTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenScene scene(n);
    for (auto _ : state) scene.tweens.step(kStep, kStep);
    state.counters["tweens"] = static_cast<double>(scene.tweens.count());
    state.counters["per_tween"] = perItem(n);
}
BENCHMARK(BM_MoveTweens)->Arg(10000)->Arg(65536)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PlainArrays plain(n);
    for (auto _ : state) plain.step(kStep);
    benchmark::DoNotOptimize(plain.output());
    state.counters["per_tween"] = perItem(n);
}
BENCHMARK(BM_PlainLoop)->Arg(10000)->Arg(65536)->Arg(100000)->Unit(benchmark::kMicrosecond);

/// Both in each iteration, timed apart; reports the tween time (manual time), both times per
/// item and their ratio. `Plain` is the reference loop (PlainArrays, PlainOverTransforms).
template <class Plain>
void tweenToPlainRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TweenScene scene(n);
    Plain plain(n);
    using Clock = std::chrono::steady_clock;
    double tweenTotal = 0.0;
    double plainTotal = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.tweens.step(kStep, kStep);
        auto t1 = Clock::now();
        plain.step(kStep);
        auto t2 = Clock::now();
        const double tw = std::chrono::duration<double>(t1 - t0).count();
        tweenTotal += tw;
        plainTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(tw);
    }
    benchmark::DoNotOptimize(plain.output());
    const double iters = static_cast<double>(state.iterations()) * n;
    state.counters["tween_ns"] = tweenTotal / iters * 1e9;
    state.counters["plain_ns"] = plainTotal / iters * 1e9;
    state.counters["ratio"] = plainTotal > 0.0 ? tweenTotal / plainTotal : 0.0;
}

/// The target's figure: against the loop over flat arrays.
void BM_TweenToPlainRatio(benchmark::State& state) {
    tweenToPlainRatio<PlainArrays>(state);
}
BENCHMARK(BM_TweenToPlainRatio)
    ->Arg(10000)
    ->Arg(65536)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// For comparison: against the same loop writing pooled transforms.
void BM_TweenToPlainRatioOverTransforms(benchmark::State& state) {
    tweenToPlainRatio<PlainOverTransforms>(state);
}
BENCHMARK(BM_TweenToPlainRatioOverTransforms)
    ->Arg(10000)
    ->Arg(65536)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
