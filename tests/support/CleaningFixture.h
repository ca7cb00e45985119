#pragma once
// A cleaning room built in code for the tests of activities/cleaning: the shell fixture's camera,
// canvas, audio manager and settings panel (sounds are heard once the panel has found the audio
// manager, after the fixture's first half second), plus helpers that build UI objects at world
// positions, bind pointer events to the activities' operations and drag as a child would.
// World units are canvas pixels / 100; the camera looks at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "support/ShellFixture.h"

namespace cleaningtest {

/// Records the calls it receives by name.
class Probe : public tl::Component {
    TL_COMPONENT(Probe);

  public:
    std::vector<std::string> calls;
    void Done() { calls.push_back("Done"); }
    void Again() { calls.push_back("Again"); }
};
inline void Probe::describe(tl::ClassInfo<Probe>& c) {
    c.method("Done", &Probe::Done).method("Again", &Probe::Again);
}

struct CleaningFixture : shelltest::ShellFixture {
    tl::LogCapture logs;
    AudioManager* audio = nullptr;
    SettingsManager* settings = nullptr;
    Probe* probe = nullptr;

    CleaningFixture() {
        audio = &makeAudio();
        // Particle sounds 0 to 14 ("part0" .. "part14"), as the shipped audio manager has them.
        audio->particleClips.clear();
        for (int i = 0; i < 15; ++i)
            audio->particleClips.push_back(shelltest::clip("part" + std::to_string(i)));
        settings = &makeSettings();
        probe = &engine.createObject("Probe").addComponent<Probe>();
        advance(0.5f);
        logs.clear();
    }

    /// A UI image of `size` canvas pixels whose pivot stands at the world point `world`.
    tl::SceneObject& item(const std::string& name, glm::vec2 world, tl::SceneObject* parent = nullptr,
                          glm::vec2 size = {150.0f, 150.0f}) {
        tl::SceneObject& o = box(name, {0.0f, 0.0f}, size, parent);
        o.transform().setPosition({world.x, world.y, 0.0f});
        return o;
    }
    /// As item, with a UI group of the given alpha (a patch of dirt, water...).
    tl::SceneObject& patch(const std::string& name, glm::vec2 world, float alpha,
                           tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = item(name, world, parent);
        o.addComponent<tl::UiGroup>([&](tl::UiGroup& g) { g.setAlpha(alpha); });
        return o;
    }
    /// A plain object (no picture) at a world point.
    tl::SceneObject& marker(const std::string& name, glm::vec2 world, tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = engine.createObject(name, parent ? &parent->transform() : &canvas->transform());
        o.transform().setPosition({world.x, world.y, 0.0f});
        return o;
    }

    /// A scene binding of `event` to `method` of `component` on `target`, with an optional argument.
    static void bind(tl::SceneEvent& event, tl::SceneObject& target, const std::string& component,
                     const std::string& method, tl::Arg arg = {}) {
        tl::EventBinding b;
        b.target = &target;
        b.component = component;
        b.method = method;
        b.arg = std::move(arg);
        event.bindings.push_back(std::move(b));
    }
    /// A binding of `event` to the probe's Done.
    void bindDone(tl::SceneEvent& event) { bind(event, probe->object(), "Probe", "Done"); }
    /// Pointer events on `o` bound to `begin` (with `o` itself when `withSelf`), `move` and each
    /// method of `end` in order, on `component` of `target`.
    tl::PointerEvents& dragEvents(tl::SceneObject& o, tl::SceneObject& target, const std::string& component,
                                  const std::string& begin, const std::string& move,
                                  const std::vector<std::string>& end, bool withSelf = true) {
        auto& pe = o.addComponent<tl::PointerEvents>();
        if (!begin.empty())
            bind(pe.beginDrag, target, component, begin,
                 withSelf ? tl::Arg(tl::Ref<tl::Object>(&o)) : tl::Arg{});
        if (!move.empty()) bind(pe.drag, target, component, move);
        for (const auto& m : end) bind(pe.endDrag, target, component, m);
        return pe;
    }

    /// Window pixel of a world point on the plane z = 0.
    static glm::vec2 screen(glm::vec2 w) { return {960.0f + w.x * 100.0f, 540.0f - w.y * 100.0f}; }
    /// World point of an object's rectangle centre (where a finger takes it).
    static glm::vec2 centre(const tl::SceneObject& o) {
        const auto* rt = o.getComponent<tl::RectTransform>();
        const glm::vec3 c = rt ? rt->worldCenter() : o.transform().position();
        return {c.x, c.y};
    }
    /// A finger put down on `o`'s centre (one frame).
    void press(const tl::SceneObject& o) {
        finger_ = centre(o);
        events().pointerDown(screen(finger_));
        frame();
    }
    /// The finger moved to `to` (world) in `steps` moves, a frame after each.
    void moveFinger(glm::vec2 to, int steps = 10) {
        const glm::vec2 from = finger_;
        for (int i = 1; i <= steps; ++i) {
            finger_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            events().pointerMove(screen(finger_));
            frame();
        }
    }
    /// The finger lifted where it is (one frame).
    void lift() {
        events().pointerUp(screen(finger_));
        frame();
    }
    /// A finger on `o`, moved through `points` (world) in `steps` moves each, lifted at the last.
    void dragThrough(const tl::SceneObject& o, const std::vector<glm::vec2>& points, int steps = 10) {
        press(o);
        for (glm::vec2 p : points) moveFinger(p, steps);
        lift();
    }
    /// A finger on `o` moved to `to` (world) and lifted.
    void drag(const tl::SceneObject& o, glm::vec2 to, int steps = 10) { dragThrough(o, {to}, steps); }
    /// A finger on `o` rubbing back and forth `times` times between `a` and `b` (world), one move a frame.
    void rub(const tl::SceneObject& o, glm::vec2 a, glm::vec2 b, int times, int steps = 10) {
        std::vector<glm::vec2> points{a};
        for (int i = 0; i < times; ++i) points.push_back(i % 2 == 0 ? b : a);
        dragThrough(o, points, steps);
    }
    /// A tap on `o`'s centre.
    void tapOn(const tl::SceneObject& o) { tap(screen(centre(o))); }

    static float alphaOf(const tl::SceneObject& o) {
        const auto* g = o.getComponent<tl::UiGroup>();
        return g ? g->alpha() : 1.0f;
    }
    static glm::vec2 at(const tl::SceneObject& o) {
        const glm::vec3 p = o.transform().position();
        return {p.x, p.y};
    }
    /// Lines containing `text`.
    int logged(const std::string& text) const { return logs.count(text); }
    /// True when some line is exactly `text`.
    bool loggedExactly(const std::string& text) const {
        for (const auto& l : logs.lines())
            if (l == text) return true;
        return false;
    }

    /// True when some line is a number within `tol` of `want` (the distance lines).
    bool loggedNumber(float want, float tol = 1e-3f) const {
        for (const auto& l : logs.lines()) {
            char* end = nullptr;
            const float v = std::strtof(l.c_str(), &end);
            if (!l.empty() && end && *end == '\0' && std::abs(v - want) < tol) return true;
        }
        return false;
    }

  private:
    glm::vec2 finger_{0.0f};
};

}  // namespace cleaningtest
