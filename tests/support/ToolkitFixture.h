#pragma once
// A small scene for the toolkit tests, built in code: a main camera at (0, 0, -10) and a
// 1920 x 1080 canvas named "Canvas" at the origin (canvas pixel (x, y) is world (x, y) / 100 and
// window pixel (960 + x, 540 - y)); a receiver of callbacks by name; frame helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace tktest {

/// Records the calls it receives by name: "Done", "DoneWith:<n>", values of "OnValue".
class Receiver : public tl::Component {
    TL_COMPONENT(Receiver);

  public:
    std::vector<std::string> calls;
    std::vector<float> values;

    void Done() { calls.push_back("Done"); }
    void DoneWith(int n) { calls.push_back("DoneWith:" + std::to_string(n)); }
    void OnValue(float v) { values.push_back(v); }
};
inline void Receiver::describe(tl::ClassInfo<Receiver>& c) {
    c.method("Done", &Receiver::Done)
        .method("DoneWith", &Receiver::DoneWith)
        .method("OnValue", &Receiver::OnValue);
}

inline tl::Sprite makeSprite(const std::string& id, int w, int h, float ppu = 100.0f) {
    auto def = std::make_shared<tl::SpriteDef>();
    def->id = id;
    def->width = w;
    def->height = h;
    def->pixelsPerUnit = ppu;
    return tl::Sprite(def);
}

/// A scene binding of `event` to `method` on target's `component`.
inline void bind(tl::SceneEvent& event, tl::SceneObject& target, const std::string& component,
                 const std::string& method) {
    tl::EventBinding b;
    b.target = &target;
    b.component = component;
    b.method = method;
    event.bindings.push_back(b);
}

inline void expectVec3Near(const glm::vec3& got, const glm::vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct ToolkitFixture : ::testing::Test {
    static constexpr float kStep = 1.0f / 60.0f;

    tl::Engine engine;
    tl::SceneObject* camera = nullptr;
    tl::SceneObject* canvas = nullptr;

    ToolkitFixture() {
        tl::installUi(engine);
        camera = &engine.createObject("Main Camera");
        camera->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera->addComponent<tl::Camera>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<tl::RectTransform>([](tl::RectTransform& r) {
            r.pos = {0.0f, 0.0f};
            r.size = {1920.0f, 1080.0f};
        });
        canvas->addComponent<tl::Canvas>();
    }

    /// A plain object at a world position (a root, or below `parent`).
    tl::SceneObject& object(const std::string& name, glm::vec3 world = glm::vec3(0.0f),
                            tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = engine.createObject(name, parent ? &parent->transform() : nullptr);
        o.transform().setPosition(world);
        return o;
    }
    /// A UI image at a canvas-pixel position below `parent` (the canvas by default).
    tl::SceneObject& image(const std::string& name, glm::vec2 pos = {0.0f, 0.0f},
                           glm::vec2 size = {100.0f, 100.0f}, tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = engine.createObject(name, &(parent ? parent : canvas)->transform());
        o.addComponent<tl::RectTransform>([&](tl::RectTransform& r) {
            r.pos = pos;
            r.size = size;
        });
        o.addComponent<tl::Image>();
        return o;
    }
    /// An object carrying a Receiver.
    Receiver& receiver(const std::string& name = "Receiver") { return object(name).addComponent<Receiver>(); }

    tl::EventSystem& events() { return tl::EventSystem::of(engine); }
    tl::TweenSystem& tweens() { return tl::tweens(engine); }

    /// One frame of the fixed step.
    void frame() { engine.frame(kStep); }
    /// n frames of the fixed step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Frames of the fixed step covering `seconds` of real time (rounded to whole frames).
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kStep))); }

    /// Window pixel of a canvas pixel.
    static glm::vec2 px(float x, float y) { return {960.0f + x, 540.0f - y}; }
    /// Window pixel of a world point on the plane z = 0 (the camera looks at the origin).
    static glm::vec2 pxOfWorld(glm::vec3 w) { return px(w.x * 100.0f, w.y * 100.0f); }
};

}  // namespace tktest
