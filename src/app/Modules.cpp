#include "app/Modules.h"

// The one list of modules. A line names a module and what it registers:
//   TYPES(Name)     its folder's Registration.cpp defines register<Name>Types(tl::Registry&)
//   COMMANDS(Name)  it defines register<Name>ScenarioCommands(tl::ScenarioRunner&)
//   BOTH(Name)      it defines both
// Engine modules are in namespace tl, game modules in the global namespace. A new activity adds
// its folder (with its Registration.h and .cpp) and one line to the game list.
#define TL_ENGINE_MODULES(TYPES, COMMANDS, BOTH) \
    BOTH(Audio)                                  \
    TYPES(Render)                                \
    BOTH(Ui)                                     \
    BOTH(Anim)                                   \
    TYPES(Fx)                                    \
    TYPES(Physics)                               \
    COMMANDS(Prefs)                              \
    COMMANDS(AdSdk)

#define TL_GAME_MODULES(TYPES, COMMANDS, BOTH) \
    TYPES(Framework)                           \
    BOTH(Shell)                                \
    TYPES(Toolkit)                             \
    TYPES(Ads)                                 \
    TYPES(Demo)                                \
    TYPES(Character)                           \
    TYPES(Home)                                \
    TYPES(Feeding)                             \
    TYPES(Dressup)                             \
    TYPES(Cleaning)                            \
    TYPES(Kitchen)                             \
    TYPES(Bedroom)                             \
    TYPES(Garden)                              \
    TYPES(Playground)

#if defined(TL_SDL_MODULE)
#include "app/FrontEnd.h"
#elif defined(TL_HAVE_SDL)
#include "platform/backend/sdl/SdlBackend.h"
#endif

namespace tl {
class Registry;
class ScenarioRunner;
}  // namespace tl

// Declarations of every entry point the lists name (a signature that differs from the
// definition is a link error).
#define TL_DECLARE_TYPES(Name) void register##Name##Types(tl::Registry&);
#define TL_DECLARE_COMMANDS(Name) void register##Name##ScenarioCommands(tl::ScenarioRunner&);
#define TL_DECLARE_BOTH(Name) TL_DECLARE_TYPES(Name) TL_DECLARE_COMMANDS(Name)
namespace tl {
TL_ENGINE_MODULES(TL_DECLARE_TYPES, TL_DECLARE_COMMANDS, TL_DECLARE_BOTH)
}
TL_GAME_MODULES(TL_DECLARE_TYPES, TL_DECLARE_COMMANDS, TL_DECLARE_BOTH)

namespace app {
namespace {

struct Module {
    std::string_view name;
    void (*types)(tl::Registry&);
    void (*commands)(tl::ScenarioRunner&);
};

#define TL_ENGINE_TYPES(Name) {#Name, &tl::register##Name##Types, nullptr},
#define TL_ENGINE_COMMANDS(Name) {#Name, nullptr, &tl::register##Name##ScenarioCommands},
#define TL_ENGINE_BOTH(Name) {#Name, &tl::register##Name##Types, &tl::register##Name##ScenarioCommands},
#define TL_GAME_TYPES(Name) {#Name, &::register##Name##Types, nullptr},
#define TL_GAME_COMMANDS(Name) {#Name, nullptr, &::register##Name##ScenarioCommands},
#define TL_GAME_BOTH(Name) {#Name, &::register##Name##Types, &::register##Name##ScenarioCommands},

const Module kModules[] = {TL_ENGINE_MODULES(TL_ENGINE_TYPES, TL_ENGINE_COMMANDS, TL_ENGINE_BOTH)
                               TL_GAME_MODULES(TL_GAME_TYPES, TL_GAME_COMMANDS, TL_GAME_BOTH)};

}  // namespace

void registerAllTypes(tl::Registry& registry) {
    for (const Module& m : kModules)
        if (m.types) m.types(registry);
}

void registerAllScenarioCommands(tl::ScenarioRunner& runner) {
    for (const Module& m : kModules)
        if (m.commands) m.commands(runner);
            // The desktop front end is optional; with it, scripts can take screenshots. The desktop
            // program keeps it in a module, loaded when a script first uses one of its commands.
#if defined(TL_SDL_MODULE)
    app::registerFrontEndCommands(runner);
#elif defined(TL_HAVE_SDL)
    tl::registerSdlScenarioCommands(runner);
#endif
}

std::vector<std::string_view> moduleNames() {
    std::vector<std::string_view> names;
    for (const Module& m : kModules) names.push_back(m.name);
    return names;
}

}  // namespace app
