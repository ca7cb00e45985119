/*
 * Connects the program to its desktop back end in one of three ways fixed at build time: a module
 * loaded at run time, a back end linked in, or none. Each branch defines the same three functions,
 * so callers need no build conditions. In the module branch, making the back end and running a
 * scenario command share one cached load: whichever comes first does the work, and later calls get
 * the same module or the same failure text.
 */
#include "app/FrontEnd.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/scenario/ScenarioRunner.h"
#if defined(TL_SDL_MODULE)
#include <dlfcn.h>

#include "platform/backend/sdl/SdlModule.h"
#elif defined(TL_HAVE_SDL)
#include "platform/backend/sdl/SdlBackend.h"
#endif

namespace app {

#if defined(TL_SDL_MODULE)
namespace {

namespace fs = std::filesystem;

// The module's places, the installed one first: an installed program uses the installed module
// and nothing else beside it.
std::vector<fs::path> modulePlaces() {
    std::error_code ec;
    // Resolves symbolic links, so a program started through a link still looks beside its real
    // file. On failure the list is empty and loadModule reports the program's folder instead.
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) return {};
    return {exe.parent_path() / TL_SDL_MODULE_DIR / TL_SDL_MODULE, exe.parent_path() / TL_SDL_MODULE};
}

// Loads the module once (it stays loaded: the back end's code lives there); null with `why` set.
const tl::SdlModule* loadModule(std::string& why) {
    static const tl::SdlModule* loaded = nullptr;
    static std::string failure;
    // A failed attempt is remembered as well: a module put in place later is not noticed until the
    // program restarts.
    static bool tried = false;
    if (tried) {
        why = failure;
        return loaded;
    }
    tried = true;
    const std::vector<fs::path> places = modulePlaces();
    std::error_code ec;
    for (const fs::path& place : places) {
        // A place without the file is passed over, but a file that is found and does not load or
        // fit ends the search, so its own failure text is the one reported.
        if (!fs::is_regular_file(place, ec)) continue;
        // The module is linked to bind all its own symbols as it loads (-z now), so one that does
        // not fit says so here, not in mid-game; the libraries it brings bind lazily.
        void* handle = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* e = dlerror();
            failure = std::string("cannot load ") + place.string() + ": " + (e ? e : "unknown error");
            break;
        }
        using Entry = const tl::SdlModule* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, tl::kSdlModuleEntry));
        const tl::SdlModule* m = entry ? entry() : nullptr;
        // The abi is compared first, so the version is not read from a module with another layout.
        if (!m || m->abi != tl::kSdlModuleAbi || std::string_view(m->version) != TL_VERSION) {
            failure = place.string() + " is not the front end of this program (version " TL_VERSION ")";
            // m points into the module and must not be used after this; loaded is still null.
            dlclose(handle);
            break;
        }
        loaded = m;
        break;
    }
    if (!loaded && failure.empty())
        failure =
            std::string("no ") + TL_SDL_MODULE + " in " +
            (places.empty() ? std::string("the program's folder") : places.front().parent_path().string()) +
            (places.size() > 1 ? " or " + places.back().parent_path().string() : std::string());
    why = failure;
    return loaded;
}

}  // namespace

std::unique_ptr<tl::Backend> makeDesktopBackend() {
    std::string why;
    const tl::SdlModule* m = loadModule(why);
    if (!m) {
        std::fprintf(
            stderr,
            "teddylane: the desktop front end is missing (%s); run with --headless to play without it\n",
            why.c_str());
        return nullptr;
    }
    return m->makeBackend();
}

void registerFrontEndCommands(tl::ScenarioRunner& runner) {
    for (const char* name : tl::kSdlScenarioCommands)
        runner.addCommand(
            name, [name = std::string(name)](tl::ScenarioRunner& r, const std::vector<std::string>& args,
                                             std::string& error) {
                std::string why;
                const tl::SdlModule* m = loadModule(why);
                if (!m) return error = "the desktop front end is missing: " + why, false;
                return m->runScenarioCommand(r, name, args, error);
            });
}

// Tells what the build supports; makeDesktopBackend can still return null when the module does not
// load.
bool hasDesktopFrontEnd() {
    return true;
}

#elif defined(TL_HAVE_SDL)

std::unique_ptr<tl::Backend> makeDesktopBackend() {
    return tl::makeSdlBackend();
}

void registerFrontEndCommands(tl::ScenarioRunner& runner) {
    tl::registerSdlScenarioCommands(runner);
}

bool hasDesktopFrontEnd() {
    return true;
}

#else

std::unique_ptr<tl::Backend> makeDesktopBackend() {
    std::fprintf(stderr, "teddylane: this build has no desktop front end\n");
    return nullptr;
}

void registerFrontEndCommands(tl::ScenarioRunner&) {}

bool hasDesktopFrontEnd() {
    return false;
}

#endif

}  // namespace app
