// The entry of the desktop front end's module (see SdlModule.h).
#include "platform/backend/sdl/SdlModule.h"

#include "platform/backend/sdl/SdlBackend.h"

extern "C" __attribute__((visibility("default"))) const tl::SdlModule* tl_sdl_module() {
    static const tl::SdlModule module{tl::kSdlModuleAbi, TL_VERSION, &tl::makeSdlBackend,
                                      &tl::runSdlScenarioCommand};
    return &module;
}
