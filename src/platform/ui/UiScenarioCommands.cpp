#include "platform/ui/UiScenarioCommands.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Layout.h"
#include "platform/ui/detail/UiExpectations.h"

namespace tl {
namespace {

using Args = std::vector<std::string>;

bool parseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}

SceneObject* findActive(ScenarioRunner& r, const std::string& path, std::string& err) {
    SceneObject* o = r.engine().find(path);
    if (!o)
        err =
            r.engine().findIncludingInactive(path) ? "object " + path + " is inactive" : "no object " + path;
    return o;
}

/// Centre of an object in world units: its UI rectangle's centre, or its position.
glm::vec3 centreOf(const SceneObject& o) {
    if (auto* rt = o.getComponent<RectTransform>()) return rt->worldCenter();
    return o.transform().position();
}

glm::vec2 toScreen(Engine& e, const glm::vec3& world) {
    glm::vec3 s = Camera::mainView(e).worldToScreen(world);
    return {s.x, s.y};
}

/// Press at `from`, `steps` moves to each point of `path` in turn, release (unless `hold`); a
/// frame after each.
void gesture(ScenarioRunner& r, const glm::vec2& from, const std::vector<glm::vec2>& path, int steps,
             bool hold = false) {
    EventSystem& es = EventSystem::of(r.engine());
    es.pointerDown(from);
    r.frames(1);
    glm::vec2 at = from;
    for (const glm::vec2& to : path) {
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            es.pointerMove(at + (to - at) * t);
            r.frames(1);
        }
        at = to;
    }
    if (hold) return;
    es.pointerUp(at);
    r.frames(1);
}

/// One line when a finger left down by `drag ... hold` would be pressed again.
bool fingerFree(ScenarioRunner& r, std::string& err) {
    if (!EventSystem::of(r.engine()).isPressed()) return true;
    err = "a finger is still down from a drag ... hold; release it first";
    return false;
}

void gesture(ScenarioRunner& r, const glm::vec2& from, const glm::vec2& to, int steps) {
    gesture(r, from, std::vector<glm::vec2>{to}, steps);
}

bool tapCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    if (a.size() != 1) return err = "usage: tap PATH|X,Y", false;
    if (!fingerFree(r, err)) return false;
    glm::vec3 at;
    float x, y;
    if (parsePoint(a[0], x, y)) {
        at = {x, y, 0.0f};
    } else {
        SceneObject* o = findActive(r, a[0], err);
        if (!o) return false;
        at = centreOf(*o);
    }
    glm::vec2 p = toScreen(r.engine(), at);
    EventSystem& es = EventSystem::of(r.engine());
    es.pointerDown(p);
    r.frames(1);
    es.pointerUp(p);
    r.frames(1);
    return true;
}

bool dragCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    const char* usage = "usage: drag PATH to PATH|X,Y [then PATH|X,Y ...] [steps N] [hold]";
    if (a.size() < 3 || a[1] != "to") return err = usage, false;
    if (!fingerFree(r, err)) return false;
    size_t end = a.size();
    const bool hold = a.back() == "hold";
    if (hold) --end;
    if (end < 3) return err = usage, false;
    int steps = 10;
    if (end >= 5 && a[end - 2] == "steps") {
        float n;
        if (!parseNumber(a[end - 1], n) || n < 1 || n > 10000 || n != std::floor(n))
            return err = usage, false;
        steps = static_cast<int>(n);
        end -= 2;
    }
    // Targets: a[2], then one after each "then".
    std::vector<std::string> targets{a[2]};
    for (size_t i = 3; i < end; i += 2) {
        if (a[i] != "then" || i + 1 >= end) return err = usage, false;
        targets.push_back(a[i + 1]);
    }
    SceneObject* from = findActive(r, a[0], err);
    if (!from) return false;
    Engine& e = r.engine();
    std::vector<glm::vec2> path;
    for (const std::string& t : targets) {
        float x, y;
        glm::vec3 target;
        if (parsePoint(t, x, y)) {
            target = {x, y, 0.0f};
        } else {
            SceneObject* to = findActive(r, t, err);
            if (!to) return false;
            target = centreOf(*to);
        }
        path.push_back(toScreen(e, target));
    }
    gesture(r, toScreen(e, centreOf(*from)), path, steps, hold);
    return true;
}

bool releaseCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    if (!a.empty()) return err = "usage: release", false;
    EventSystem& es = EventSystem::of(r.engine());
    if (!es.isPressed()) return err = "release: no finger is down (drag ... hold leaves one)", false;
    es.pointerUp(es.pointerScreen());
    r.frames(1);
    return true;
}

bool sliderCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    float want;
    if (a.size() != 2 || !parseNumber(a[1], want) || want < 0.0f || want > 1.0f)
        return err = "usage: slider PATH VALUE (VALUE 0..1)", false;
    SceneObject* o = findActive(r, a[0], err);
    if (!o) return false;
    Slider* s = o->getComponent<Slider>();
    if (!s) return err = a[0] + " has no Slider", false;
    // Take the handle where it is and move it along the track by the change of value.
    glm::vec3 now = s->trackPoint(s->normalizedValue());
    glm::vec3 from = s->handleRect ? s->handleRect->worldCenter() : now;
    glm::vec3 to = from + (s->trackPoint(want) - now);
    Engine& e = r.engine();
    gesture(r, toScreen(e, from), toScreen(e, to), 10);
    // What the slider can hold: whole-number sliders round.
    float v = s->minValue + want * (s->maxValue - s->minValue);
    if (s->wholeNumbers) v = std::round(v);
    float expected = s->maxValue == s->minValue ? 0.0f : (v - s->minValue) / (s->maxValue - s->minValue);
    float got = s->normalizedValue();
    if (std::abs(got - expected) > 0.01f)
        return err =
                   "slider " + a[0] + " is at " + num(got) + " after the drag (wanted " + num(expected) + ")",
               false;
    return true;
}

bool keyCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    if (a.size() != 1 || a[0] != "back") return err = "usage: key back", false;
    EventSystem::of(r.engine()).keyDown(Key::Back);
    r.frames(1);
    return true;
}

bool guiCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    if (a.size() != 1) return err = "usage: gui \"TEXT\"", false;
    HeadlessGui* g = GuiSystem::of(r.engine()).headless();
    if (!g) return err = "gui: the immediate-mode UI is not the headless one", false;
    g->pressButton(a[0]);
    r.frames(1);
    if (!g->lastPressMatched()) {
        std::string drawn;
        for (auto& en : g->lastPass())
            if (en.isButton) drawn += (drawn.empty() ? "" : ", ") + ("\"" + en.text + "\"");
        return err = "no Gui button \"" + a[0] + "\" was drawn" +
                     (drawn.empty() ? "" : " (buttons: " + drawn + ")"),
               false;
    }
    return true;
}

bool expectAlphaCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    float want;
    if (a.size() != 2 || !parseNumber(a[1], want)) return err = "usage: expect alpha PATH VALUE", false;
    SceneObject* o = r.engine().findIncludingInactive(a[0]);
    if (!o) return err = "no object " + a[0], false;
    float got = effectiveAlpha(*o);
    if (std::abs(got - want) > 0.01f)
        return err = "found " + num(got) + (o->activeInHierarchy() ? "" : " (inactive)"), false;
    return true;
}

}  // namespace

void registerUiScenarioCommands(ScenarioRunner& r) {
    detail::addUiExpectations(r);
    r.addCommand("tap", tapCommand);
    r.addCommand("drag", dragCommand);
    r.addCommand("release", releaseCommand);
    r.addCommand("slider", sliderCommand);
    r.addCommand("key", keyCommand);
    r.addCommand("gui", guiCommand);
    r.addCommand("expect alpha", expectAlphaCommand);
}

}  // namespace tl
