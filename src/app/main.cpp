// teddylane: command line, back-end choice, start-up.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Icon.h"
#include "app/Modules.h"
#include "app/Options.h"
#include "framework/common/Singleton.h"
#include "platform/ads/Ads.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/assets/VoiceBank.h"
#include "platform/backend/Backend.h"
#include "platform/core/Core.h"
#include "platform/io/Resources.h"
#include "platform/io/SceneReader.h"
#include "platform/prefs/Prefs.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Registration.h"
#ifdef TL_HAVE_SDL
#include "platform/backend/sdl/SdlBackend.h"
#endif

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
/// printed when a picture is asked of a build without the desktop one.
std::unique_ptr<tl::Backend> chooseBackend(const app::Options& o) {
    const bool drawOffscreen = !o.screenshot.empty() || !o.icon.empty();
    if (o.headless && !drawOffscreen) return tl::makeHeadlessBackend();
#ifdef TL_HAVE_SDL
    // Without a display the back end says so and suggests --headless.
    return tl::makeSdlBackend();
#else
    if (drawOffscreen) {
        std::fprintf(stderr, "teddylane: %s needs the desktop front end, which this build lacks\n",
                     o.icon.empty() ? "--screenshot" : "--icon");
        return nullptr;
    }
    tl::log("teddylane: this build has no desktop front end; running headless");
    return tl::makeHeadlessBackend();
#endif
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
    tl::installUi(engine);
    engine.system<tl::AssetPaths>().setRoot(assets);
    // Tables log their own errors (one line each); bad entries are left out and the game goes on.
    for (auto& e : engine.system<tl::SpriteTable>().load()) tl::log(e);
    for (auto& e : engine.system<tl::SoundTable>().load()) tl::log(e);
    tl::installSceneReader(engine, assets);
    tl::VoiceBank::of(engine).setFolder(findVoice(assets));
    // One-instance components find their templates ("Singleton/Name") among the prefabs.
    engine.system<Velmora::Common::TemplateSource>().lookup = [&engine](std::string_view path) {
        return static_cast<const tl::SceneObject*>(tl::loadResource(engine, path));
    };
    // The icon is drawn from its template alone: no preference store, adverts or scene.
    if (!opt.icon.empty()) return app::drawIcon(engine, *backend, opt.icon);
    // Before the first scene: its components read and write the store as they wake (the
    // mediation handler writes the first-run volumes), and its adverts follow --ads.
    // The store runs in memory (and says so) when the folder cannot be had; the game plays on.
    tl::Prefs::of(engine).open(opt.dataDir.empty() ? tl::defaultDataDir() : opt.dataDir);
    // The command line has checked the name already.
    tl::AdsMode adsMode = tl::AdsMode::Fill;
    tl::parseAdsMode(opt.ads, adsMode);
    tl::AdSdk::of(engine).setMode(adsMode);
    const auto& build = engine.scenes().buildList();
    const std::string first =
        !opt.scene.empty() ? opt.scene : (build.empty() ? std::string() : build.front());
    if (first.empty()) {
        std::fprintf(stderr, "teddylane: the build list in %s is empty\n", (assets / "build.json").c_str());
        return 1;
    }
    // A run started in a later scene gets what the first scene keeps across loads (the audio
    // manager, exit panel, loading screen and adverts), as a run that began there has.
    if (!engine.scenes().startIn(first)) {
        std::fprintf(stderr, "teddylane: cannot start in scene %s (see the log above)\n", first.c_str());
        return 1;
    }

    if (!opt.scenario.empty()) {
        tl::ScenarioRunner runner(engine);
        app::registerAllScenarioCommands(runner);
        return runner.runFile(opt.scenario);
    }
    tl::RunOptions run;
    run.frames = opt.frames;
    run.screenshot = opt.screenshot;
    run.started = started;
    return backend->run(engine, run);
}
