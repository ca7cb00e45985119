// teddylane: command line, back-end choice, start-up.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/FrontEnd.h"
#include "app/Icon.h"
#include "app/Modules.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "platform/ads/Ads.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/VoiceBank.h"
#include "platform/backend/Backend.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenario/ScenarioRunner.h"

namespace fs = std::filesystem;

namespace {

/// The assets folder: --assets, else the installed data, else found from the working directory or
/// the program's location.
fs::path findAssets(const app::Options& o) {
    if (!o.assetsDir.empty()) return fs::absolute(o.assetsDir);
    if (auto found = tl::AssetPaths::locate()) return *found;
    return fs::absolute("assets");
}

/// The spoken dialogue: "voice" beside the executable (the build puts it there), else inside the
/// assets folder (the installed game has it there).
fs::path findVoice(const fs::path& assets) {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!ec && fs::is_directory(exe.parent_path() / "voice", ec)) return exe.parent_path() / "voice";
    return assets / "voice";
}

/// The back end: the desktop one unless --headless (or a scenario) asks for none; a screenshot
/// or the icon is drawn by the desktop one off-screen, which needs no display. Null with a message
/// printed when a picture is asked of a build without the desktop one, or when its module cannot
/// be loaded. A headless run never loads the desktop front end.
std::unique_ptr<tl::Backend> chooseBackend(const app::Options& o) {
    const bool drawOffscreen = !o.screenshot.empty() || !o.icon.empty();
    if (o.headless && !drawOffscreen) return tl::makeHeadlessBackend();
    // Without a display the back end says so and suggests --headless.
    if (app::hasDesktopFrontEnd()) return app::makeDesktopBackend();
    if (drawOffscreen) {
        std::fprintf(stderr, "teddylane: %s needs the desktop front end, which this build lacks\n",
                     o.icon.empty() ? "--screenshot" : "--icon");
        return nullptr;
    }
    tl::log("teddylane: this build has no desktop front end; running headless");
    return tl::makeHeadlessBackend();
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    app::Options opt;
    if (auto code = app::parseOptions(argc, argv, opt)) return *code;

    if (!opt.logFile.empty() && !tl::Log::toFile(opt.logFile)) {
        std::fprintf(stderr, "teddylane: cannot write the log file %s\n", opt.logFile.c_str());
        return 2;
    }
    // A scenario's expectations on the log cover the whole run, the start-up and the first scene
    // included: the capture begins here and the runner takes it over.
    std::unique_ptr<tl::LogCapture> startupLog;
    if (!opt.scenario.empty()) startupLog = std::make_unique<tl::LogCapture>();
    app::registerAllTypes(tl::Registry::global());
    const fs::path assets = findAssets(opt);
    if (opt.check) {
        // Every scene and prefab, every error on a line of its own; non-zero when any.
        const auto errors = tl::checkAll(assets);
        for (const auto& e : errors) std::printf("%s\n", e.c_str());
        std::printf("teddylane --check: %zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
        return errors.empty() ? 0 : 1;
    }

    std::unique_ptr<tl::Backend> backend;
    if (opt.scenario.empty()) {
        backend = chooseBackend(opt);
        if (!backend) return 1;
    }

    tl::Engine engine;
    if (opt.seed) engine.random().seed(*opt.seed);
    app::prepareEngine(engine, assets, tl::Registry::global());
    tl::VoiceBank::of(engine).setFolder(findVoice(assets));
    // The icon is drawn from its template alone: no preference store, adverts or scene.
    if (!opt.icon.empty()) return app::drawIcon(engine, *backend, opt.icon);
    // The command line has checked the name already.
    tl::AdsMode adsMode = tl::AdsMode::Fill;
    tl::parseAdsMode(opt.ads, adsMode);
    const auto& build = engine.scenes().buildList();
    const std::string first =
        !opt.scene.empty() ? opt.scene : (build.empty() ? std::string() : build.front());
    if (first.empty()) {
        std::fprintf(stderr, "teddylane: the build list in %s is empty\n", (assets / "build.json").c_str());
        return 1;
    }
    if (!app::startFirstScene(engine, opt.dataDir.empty() ? tl::defaultDataDir() : opt.dataDir, adsMode,
                              first)) {
        std::fprintf(stderr, "teddylane: cannot start in scene %s (see the log above)\n", first.c_str());
        return 1;
    }

    if (!opt.scenario.empty()) {
        tl::ScenarioRunner runner(engine, std::move(startupLog));
        app::registerAllScenarioCommands(runner);
        return runner.runFile(opt.scenario);
    }
    tl::RunOptions run;
    run.frames = opt.frames;
    run.screenshot = opt.screenshot;
    run.started = started;
    return backend->run(engine, run);
}
