// Fuzzes the scene and prefab reader with its validator: the input is written as a scene file
// and as a prefab file of a copy of the shipped assets, and both are built and thrown away, as
// `teddylane --check` does. Every component type of the game is known, so every field and
// reference rule of every type is reached.
#include <cstdint>

#include "FuzzAssets.h"
#include "app/Modules.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"

namespace {

struct Setup {
    fuzzing::FuzzAssets assets;
    tl::Engine engine;
    std::unique_ptr<tl::SceneReader> reader;
    Setup() {
        tl::Log::toStdout(false);
        app::registerAllTypes(tl::Registry::global());
        engine.system<tl::AssetPaths>().setRoot(assets.root());
        engine.system<tl::SpriteTable>().load();
        engine.system<tl::SoundTable>().load();
        reader = std::make_unique<tl::SceneReader>(assets.root());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static Setup s;
    s.assets.write("scenes/Fuzz.json", data, size);
    s.assets.write("prefabs/Fuzz.json", data, size);
    tl::Scene& scene = s.engine.addScene("Fuzz", -1);
    s.reader->buildScene(s.engine, scene, "Fuzz");
    s.engine.discardScene(scene);
    tl::Scene& holder = s.engine.addScene("FuzzPrefab", -1);
    s.reader->buildPrefab(s.engine, holder, "Fuzz");
    s.engine.discardScene(holder);
    return 0;
}
