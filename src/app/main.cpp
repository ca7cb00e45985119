// teddylane: command line, back-end choice, start-up.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "app/Registration.h"
#include "platform/backend/Backend.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsScenario.h"
#include "platform/scenario/ScenarioRunner.h"

namespace fs = std::filesystem;

namespace {

/// The assets folder: --assets, else ./assets, else next to the program (build/<preset>/ -> ../../assets).
fs::path findAssets(const app::Options& o, const char* argv0) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (fs::exists("assets/build.json")) return fs::absolute("assets");
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "assets" / "build.json")) return p / "assets";
    return fs::absolute("assets");
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    if (auto code = app::parseOptions(argc, argv, opt)) return *code;

    if (!opt.logFile.empty() && !tl::Log::toFile(opt.logFile)) {
        std::fprintf(stderr, "teddylane: cannot write the log file %s\n", opt.logFile.c_str());
        return 2;
    }
    app::registerAllTypes(tl::Registry::global());
    const fs::path assets = findAssets(opt, argv[0]);
    if (opt.check) {
        // Every scene and prefab, every error on a line of its own; non-zero when any.
        const auto errors = tl::checkAll(assets);
        for (const auto& e : errors) std::printf("%s\n", e.c_str());
        std::printf("teddylane --check: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
        return errors.empty() ? 0 : 1;
    }

    tl::Engine engine;
    if (opt.seed) engine.random().seed(*opt.seed);
    tl::installSceneReader(engine, assets);
    // The store runs in memory (and says so) when the folder cannot be had; the game plays on.
    tl::Prefs::of(engine).open(opt.dataDir.empty() ? tl::defaultDataDir() : opt.dataDir);

    std::unique_ptr<tl::Backend> backend = tl::makeHeadlessBackend();
    if (!opt.headless) {
        tl::log("teddylane: this build has no desktop front end; running headless");
    }
    (void)assets;

    if (!opt.scenario.empty()) {
        tl::ScenarioRunner runner(engine);
        tl::registerPrefsScenarioCommands(runner);
        return runner.runFile(opt.scenario);
    }
    tl::RunOptions run;
    run.frames = opt.frames;
    run.screenshot = opt.screenshot;
    return backend->run(engine, run);
}
