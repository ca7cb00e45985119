// The whole story played headless, from the script that tests a child's run of it
// (tests/e2e/story_full.scn: the first launch, every activity in the story's order, the replay,
// the menu), at 60 frames a second of game time. Targets: under 2 s of wall time on one core,
// peak memory under 64 MB.
//   BM_StoryFull   one whole run per iteration, each in a fresh engine and data folder, started
//                  as the program starts (the same start-up, seed 1, adverts filled); counters:
//                  game_s      the game time the run covers, in seconds
//                  frames      engine frames of the run
//                  x_realtime  game time over wall time (how much faster than a child plays)
//                  peak_MB     the process's peak resident memory while the runs played
// Peak memory is the kernel's high-water mark (VmHWM), reset before the runs where the kernel
// allows it, so earlier benchmarks of the same process do not count; otherwise it is the
// process's peak so far (run with --benchmark_filter=BM_StoryFull for a figure of its own).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Modules.h"
#include "app/Startup.h"
#include "platform/core/Core.h"
#include "platform/scenario/ScenarioRunner.h"
#include "shell/GameState.h"
#include "shell/Navigation.h"

namespace {

namespace fs = std::filesystem;

/// The process's peak resident memory in MB (VmHWM of /proc/self/status), 0 when unreadable.
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

/// Restarts the peak at the current resident size; false where the kernel does not allow it.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

/// One whole story run, as `teddylane --headless --seed 1 --scenario story_full.scn` plays it.
/// Returns the runner's exit code; `gameSeconds` and `frames` are what the run covered.
int playStory(tl::Registry& registry, const fs::path& assets, const fs::path& script, const fs::path& data,
              double& gameSeconds, std::uint64_t& frames) {
    // The story's statics outlive an engine; a launch starts with them as the program does.
    CommonManager::IsGameMode = "STORY";
    ReplayManager::ClearStory();
    fs::remove_all(data);
    fs::create_directories(data);
    auto capture = std::make_unique<tl::LogCapture>();
    tl::Engine engine;
    engine.random().seed(1);
    app::prepareEngine(engine, assets, registry);
    const auto& build = engine.scenes().buildList();
    if (build.empty() || !app::startFirstScene(engine, data, tl::AdsMode::Fill, build.front())) return 2;
    tl::ScenarioRunner runner(engine, std::move(capture));
    app::registerAllScenarioCommands(runner);
    runner.setSummary(false);
    const int code = runner.runFile(script.string());
    gameSeconds = engine.time().realTime;
    frames = engine.time().frameCount;
    return code;
}

void BM_StoryFull(benchmark::State& state) {
    const fs::path source(TL_SOURCE_DIR);
    const fs::path assets = source / "assets";
    const fs::path script = source / "tests/e2e/story_full.scn";
    const fs::path data = fs::temp_directory_path() / ("tl_bench_story_" + std::to_string(::getpid()));
    tl::Registry registry;
    app::registerAllTypes(registry);
    tl::Log::toStdout(false);
    const bool peakReset = resetPeakResident();

    double gameSeconds = 0, wallSeconds = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int code = playStory(registry, assets, script, data, gameSeconds, frames);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (code != 0) {
            tl::Log::toStdout(true);
            state.SkipWithError("the story script did not hold (run it with tools/run_scenario.sh)");
            break;
        }
    }
    tl::Log::toStdout(true);
    fs::remove_all(data);

    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds * runs / wallSeconds : 0;
    state.counters["peak_MB"] = peakResidentMb();
    state.SetLabel(peakReset ? "peak since the runs began" : "peak of the whole process");
}
BENCHMARK(BM_StoryFull)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
