#pragma once
// The desktop front end as a module of its own. The desktop program keeps SDL and the image,
// font and audio libraries out of its start: it loads the module (teddylane-sdl.so) only when
// it opens a window or draws off-screen, so a headless run maps none of them. The web build and
// the tests link the front end in and do not use this.
//   SdlModule             what the module hands the program: its back end and scenario commands
//   kSdlModuleAbi         the layout of SdlModule and of what crosses it; a module of another
//                         layout is refused
//   kSdlModuleEntry       the name of the module's one exported function, which returns its
//                         SdlModule
//   kSdlScenarioCommands  the names of the commands runScenarioCommand knows (the program
//                         offers them before the module is loaded)
//   runSdlScenarioCommand one of those commands by name (what runScenarioCommand is)
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/Backend.h"

namespace tl {

class ScenarioRunner;

/// The layout of SdlModule and of the engine types that cross it (raise it when either changes).
inline constexpr int kSdlModuleAbi = 1;
/// The exported function of the module: `const tl::SdlModule* tl_sdl_module()`.
inline constexpr const char* kSdlModuleEntry = "tl_sdl_module";
/// The scenario commands of the front end (registerSdlScenarioCommands adds the same).
inline constexpr const char* kSdlScenarioCommands[] = {"screenshot"};

/// Runs one of kSdlScenarioCommands on a runner; false with `error` set on failure or for another name.
bool runSdlScenarioCommand(ScenarioRunner& runner, std::string_view name,
                           const std::vector<std::string>& args, std::string& error);

/// What the module offers. The program and the module share the engine: the module's references
/// to engine symbols are bound to the program's, which exports them.
struct SdlModule {
    /// kSdlModuleAbi as the module was built.
    int abi;
    /// The project version the module was built with.
    const char* version;
    /// makeSdlBackend.
    std::unique_ptr<Backend> (*makeBackend)();
    /// Runs one of kSdlScenarioCommands; false with `error` set on failure or for another name.
    bool (*runScenarioCommand)(ScenarioRunner& runner, std::string_view name,
                               const std::vector<std::string>& args, std::string& error);
};

}  // namespace tl
