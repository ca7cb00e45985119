// Fuzzes the sound table reader (sounds.json): effects, music and their voices and instruments.
#include <cstdint>

#include "FuzzAssets.h"
#include "platform/assets/SoundTable.h"
#include "platform/core/Core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static tl::Engine engine;
    engine.system<tl::SoundTable>().loadText(fuzzing::text(data, size), "sounds.json");
    return 0;
}
