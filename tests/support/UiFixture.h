#pragma once
// A small UI scene built in code: a main camera at (0, 0, -10) and a 1920 x 1080 canvas at the
// origin, so canvas pixel (x, y) is at window pixel (960 + x, 540 - y).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace uitest {

/// Records the pointer events it takes as "<label>.<event>".
class Probe : public tl::Component, public tl::PointerHandler {
    TL_COMPONENT(Probe);

  public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    unsigned mask = tl::kAllPointerEvents;
    tl::PointerData last;

    unsigned pointerEvents() const override { return mask; }
    void note(const char* what, tl::PointerData& d) {
        last = d;
        if (journal) journal->push_back(label + "." + what);
    }
    void onPointerDown(tl::PointerData& d) override { note("down", d); }
    void onPointerUp(tl::PointerData& d) override { note("up", d); }
    void onPointerClick(tl::PointerData& d) override { note("click", d); }
    void onBeginDrag(tl::PointerData& d) override { note("begin", d); }
    void onDrag(tl::PointerData& d) override { note("drag", d); }
    void onEndDrag(tl::PointerData& d) override { note("end", d); }
};
inline void Probe::describe(tl::ClassInfo<Probe>&) {}

inline tl::Sprite makeSprite(const std::string& id, int w, int h, float ppu = 100.0f) {
    // Built whole and then shared: field by field through the shared pointer, GCC 12 at -O3 takes
    // the inlined stores for writes past the caller's temporary name (-Warray-bounds).
    tl::SpriteDef def;
    def.id = id;
    def.width = w;
    def.height = h;
    def.pixelsPerUnit = ppu;
    return tl::Sprite(std::make_shared<const tl::SpriteDef>(std::move(def)));
}

struct UiFixture : ::testing::Test {
    tl::Engine engine;
    tl::SceneObject* camera = nullptr;
    tl::SceneObject* canvas = nullptr;
    std::vector<std::string> journal;

    UiFixture() {
        tl::installUi(engine);
        camera = &engine.createObject("Main Camera");
        camera->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera->addComponent<tl::Camera>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<tl::Canvas>();
        rect(*canvas, {0, 0}, {1920, 1080});
    }

    tl::EventSystem& events() { return tl::EventSystem::of(engine); }

    static tl::RectTransform& rect(tl::SceneObject& o, glm::vec2 pos, glm::vec2 size,
                                   glm::vec2 pivot = {0.5f, 0.5f}) {
        return o.addComponent<tl::RectTransform>([&](tl::RectTransform& r) {
            r.pos = pos;
            r.size = size;
            r.pivot = pivot;
        });
    }
    /// An image object at a canvas-pixel position under `parent` (the canvas by default).
    tl::SceneObject& box(const std::string& name, glm::vec2 pos, glm::vec2 size,
                         tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = engine.createObject(name, &(parent ? parent : canvas)->transform());
        rect(o, pos, size);
        o.addComponent<tl::Image>();
        return o;
    }
    Probe& probe(tl::SceneObject& o, const std::string& label, unsigned mask = tl::kAllPointerEvents) {
        return o.addComponent<Probe>([&](Probe& p) {
            p.journal = &journal;
            p.label = label;
            p.mask = mask;
        });
    }
    /// Window pixel of a canvas pixel (canvas at the origin).
    static glm::vec2 px(float x, float y) { return {960.0f + x, 540.0f - y}; }

    void frame() { engine.frame(1.0f / 60.0f); }
    void down(glm::vec2 p) {
        events().pointerDown(p);
        frame();
    }
    void move(glm::vec2 p) {
        events().pointerMove(p);
        frame();
    }
    void up(glm::vec2 p) {
        events().pointerUp(p);
        frame();
    }
    void tap(glm::vec2 p) {
        down(p);
        up(p);
    }
    /// Press at a, move in `steps` steps to b, release at b.
    void swipe(glm::vec2 a, glm::vec2 b, int steps = 5) {
        down(a);
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (static_cast<float>(i) / steps));
        up(b);
    }
};

}  // namespace uitest
