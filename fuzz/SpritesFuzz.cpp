// Fuzzes the sprite table reader (sprites.json): shapes, texts, emoji and PNG entries, whose
// paths are looked up in a copy of the shipped assets.
#include <cstdint>

#include "FuzzAssets.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SpriteTable.h"
#include "platform/core/Core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static fuzzing::FuzzAssets assets;
    static tl::Engine engine;
    static const tl::AssetPaths paths(assets.root());
    engine.system<tl::SpriteTable>().loadText(fuzzing::text(data, size), "sprites.json", paths);
    return 0;
}
