#include "app/Startup.h"

#include "framework/common/Singleton.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/core/Core.h"
#include "platform/io/Resources.h"
#include "platform/io/SceneReader.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Registration.h"

namespace app {

void prepareEngine(tl::Engine& engine, const std::filesystem::path& assets, tl::Registry& registry) {
    tl::installUi(engine);
    engine.system<tl::AssetPaths>().setRoot(assets);
    // Tables log their own errors (one line each); bad entries are left out and the game goes on.
    for (auto& e : engine.system<tl::SpriteTable>().load()) tl::log(e);
    for (auto& e : engine.system<tl::SoundTable>().load()) tl::log(e);
    tl::installSceneReader(engine, assets, registry);
    // One-instance components find their templates ("Singleton/Name") among the prefabs.
    engine.system<Velmora::Common::TemplateSource>().lookup = [&engine](std::string_view path) {
        return static_cast<const tl::SceneObject*>(tl::loadResource(engine, path));
    };
}

bool startFirstScene(tl::Engine& engine, const std::filesystem::path& dataDir, tl::AdsMode ads,
                     const std::string& scene) {
    // Before the first scene: its components read and write the store as they wake (the
    // mediation handler writes the first-run volumes), and its adverts follow the mode.
    // The store runs in memory (and says so) when the folder cannot be had; the game plays on.
    tl::Prefs::of(engine).open(dataDir);
    tl::AdSdk::of(engine).setMode(ads);
    // A run started in a later scene gets what the first scene keeps across loads (the audio
    // manager, exit panel, loading screen and adverts), as a run that began there has.
    return engine.scenes().startIn(scene);
}

}  // namespace app
