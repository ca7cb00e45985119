// Fuzzes the scenario script reader: the input is played as a script, with every command of
// every module, on a small scene made in code (a canvas, a button, a slider, a scene to load).
// A frame limit keeps a script that asks for hours of play short.
#include <cstdint>
#include <string>

#include "FuzzAssets.h"
#include "app/Modules.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Registration.h"
#include "platform/ui/Ui.h"

namespace {

void buildScene(tl::Engine& e, tl::Scene& s) {
    tl::SceneObject& camera = e.createObjectIn(s, "Main Camera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<tl::Camera>();
    tl::SceneObject& canvas = e.createObjectIn(s, "Canvas");
    canvas.addComponent<tl::Canvas>();
    auto rect = [](tl::SceneObject& o, glm::vec2 pos, glm::vec2 size) {
        o.addComponent<tl::RectTransform>([&](tl::RectTransform& r) {
            r.pos = pos;
            r.size = size;
        });
        o.addComponent<tl::Image>();
    };
    rect(canvas, {0, 0}, {1920, 1080});
    tl::SceneObject& button = e.createObject("Button", &canvas.transform());
    rect(button, {-400, 0}, {200, 100});
    button.addComponent<tl::Button>();
    tl::SceneObject& slider = e.createObject("Slider", &canvas.transform());
    rect(slider, {0, 200}, {400, 40});
    slider.addComponent<tl::Slider>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool once = [] {
        tl::Log::toStdout(false);
        app::registerAllTypes(tl::Registry::global());
        return true;
    }();
    (void)once;
    tl::Engine engine;
    tl::installUi(engine);
    engine.scenes().setBuildList({"Play", "Other"});
    engine.scenes().setBuilder([](tl::Engine& e, tl::Scene& s, const std::string&) {
        buildScene(e, s);
        return true;
    });
    engine.scenes().loadNow("Play");
    tl::ScenarioRunner runner(engine);
    app::registerAllScenarioCommands(runner);
    runner.setFrameLimit(600);
    runner.runText(std::string(fuzzing::text(data, size)), "fuzz");
    return 0;
}
