// The scenario command `screenshot FILE`: the scene as it stands in the script, drawn off-screen.
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenario/ScenarioRunner.h"

namespace tl {
namespace {

bool screenshot(ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
    if (a.size() != 1) return err = "usage: screenshot FILE", false;
    Engine& engine = r.engine();
    // A view lives only for the picture: the script goes on headless, its timing unchanged.
    OffscreenView view(engine, 1920, 1080);
    if (!view.ok()) return err = "cannot draw off-screen: " + view.error(), false;
    engine.drawOnly();
    view.paint();
    if (!view.savePng(a[0])) return err = "cannot write " + a[0], false;
    log("sdl: wrote " + a[0]);
    return true;
}

}  // namespace

void registerSdlScenarioCommands(ScenarioRunner& runner) {
    runner.addCommand("screenshot", &screenshot);
}

bool runSdlScenarioCommand(ScenarioRunner& runner, std::string_view name,
                           const std::vector<std::string>& args, std::string& error) {
    if (name == "screenshot") return screenshot(runner, args, error);
    error = "the desktop front end has no command " + std::string(name);
    return false;
}

}  // namespace tl
