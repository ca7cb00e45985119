#ifdef __EMSCRIPTEN__
#include "platform/backend/sdl/Web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace {

// Hands a text to the page, which reads it from Module.tlAnswer right after its call.
EM_JS(void, tlWebAnswer, (const char* text), { Module["tlAnswer"] = UTF8ToString(text); });

EM_JS(void, tlWebNotify, (const char* hook), {
    var f = Module[UTF8ToString(hook)];
    if (typeof f == "function") f();
});

}  // namespace

namespace tl::sdl::web {

glm::ivec2 canvasSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return {0, 0};
    return {static_cast<int>(w), static_cast<int>(h)};
}

void firstFramePresented() {
    tlWebNotify("tlFirstFrame");
}

void persistData() {
    tlWebNotify("tlPersist");
}

void gameEnded() {
    tlWebNotify("tlEnded");
}

}  // namespace tl::sdl::web

extern "C" {

/// The active scene's name, into Module.tlAnswer.
EMSCRIPTEN_KEEPALIVE void tl_web_scene() {
    tl::Engine* engine = tl::Engine::currentOrNull();
    tlWebAnswer(engine ? engine->scenes().activeSceneName().c_str() : "");
}

/// "x y": the centre of the active object at `path` in canvas CSS pixels (its UI rectangle's
/// centre, else its position), into Module.tlAnswer; "" when there is no such active object.
EMSCRIPTEN_KEEPALIVE void tl_web_screen_point(const char* path) {
    tl::Engine* engine = tl::Engine::currentOrNull();
    tl::SceneObject* object = engine && path ? engine->find(path) : nullptr;
    if (!object) {
        tlWebAnswer("");
        return;
    }
    const auto* rect = object->getComponent<tl::RectTransform>();
    const glm::vec3 world = rect ? rect->worldCenter() : object->transform().position();
    const glm::vec3 screen = tl::Camera::mainView(*engine).worldToScreen(world);
    tlWebAnswer((std::to_string(screen.x) + " " + std::to_string(screen.y)).c_str());
}

/// The text of the label at `path`, into Module.tlAnswer; "" when there is none (the page
/// reads a prompt the way a grown-up does).
EMSCRIPTEN_KEEPALIVE void tl_web_text(const char* path) {
    tl::Engine* engine = tl::Engine::currentOrNull();
    tl::SceneObject* object = engine && path ? engine->find(path) : nullptr;
    const auto* label = object ? object->getComponent<tl::Text>() : nullptr;
    tlWebAnswer(label ? label->text.c_str() : "");
}

}  // extern "C"
#endif
