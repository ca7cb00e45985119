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

/// The number of a pick "@N" (N up to nine digits), or -1 when `s` is no pick.
long pickNumber(const std::string& s) {
    if (s.size() < 2 || s.size() > 10 || s[0] != '@') return -1;
    long n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

bool takesPointer(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->isDestroyedComponent() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && h->pointerEvents() != 0) return true;
    }
    return false;
}

/// Pick number n: the n-th, counting modulo their number, of the active objects that take pointer
/// input (of the active sliders when `sliders`), in object order; null when there are none.
SceneObject* pick(Engine& e, long n, bool sliders) {
    std::vector<SceneObject*> found;
    for (SceneObject* o : e.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Slider* s = sliders ? o->getComponent<Slider>() : nullptr;
        if (sliders ? (s && s->isActiveAndEnabled()) : takesPointer(*o)) found.push_back(o);
    }
    return found.empty() ? nullptr : found[static_cast<size_t>(n) % found.size()];
}

/// Where a gesture starts or ends, in world units: an object's centre (PATH), a world point
/// (X,Y) or a pick (@N). False with `err` set for a missing or inactive object; `none` is set
/// for a pick with nothing to pick (the gesture is then left out).
bool placeOf(ScenarioRunner& r, const std::string& what, glm::vec3& out, bool& none, std::string& err) {
    float x, y;
    if (parsePoint(what, x, y)) {
        out = {x, y, 0.0f};
        return true;
    }
    if (long n = pickNumber(what); n >= 0) {
        SceneObject* o = pick(r.engine(), n, false);
        none = none || !o;
        if (o) out = centreOf(*o);
        return true;
    }
    SceneObject* o = findActive(r, what, err);
    if (!o) return false;
    out = centreOf(*o);
    return true;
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
    if (a.size() != 1) return err = "usage: tap PATH|X,Y|@N", false;
    if (!fingerFree(r, err)) return false;
    glm::vec3 at;
    bool none = false;
    if (!placeOf(r, a[0], at, none, err)) return false;
    if (none) return r.frames(2), true;  // no input, the same time
    glm::vec2 p = toScreen(r.engine(), at);
    EventSystem& es = EventSystem::of(r.engine());
    es.pointerDown(p);
    r.frames(1);
    es.pointerUp(p);
    r.frames(1);
    return true;
}

bool dragCommand(ScenarioRunner& r, const Args& a, std::string& err) {
    const char* usage = "usage: drag PATH|X,Y|@N to PATH|X,Y|@N [then PATH|X,Y|@N ...] [steps N] [hold]";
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
    glm::vec3 from;
    bool none = false;
    if (!placeOf(r, a[0], from, none, err)) return false;
    std::vector<glm::vec3> points(targets.size());
    for (size_t i = 0; i < targets.size(); ++i)
        if (!placeOf(r, targets[i], points[i], none, err)) return false;
    // With nothing to pick, no input, the same time.
    if (none) return r.frames(static_cast<int>(targets.size()) * steps + 2), true;
    Engine& e = r.engine();
    std::vector<glm::vec2> path;
    for (const glm::vec3& p : points) path.push_back(toScreen(e, p));
    gesture(r, toScreen(e, from), path, steps, hold);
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
        return err = "usage: slider PATH|@N VALUE (VALUE 0..1)", false;
    SceneObject* o = nullptr;
    if (long n = pickNumber(a[0]); n >= 0) {
        o = pick(r.engine(), n, true);
        if (!o) return r.frames(12), true;  // no slider to move: the time a move takes
    } else {
        o = findActive(r, a[0], err);
        if (!o) return false;
    }
    // Held weakly: the gesture runs frames, and a scene load landing during them frees the slider.
    Ref<Slider> held = o->getComponent<Slider>();
    if (!held) return err = a[0] + " has no Slider", false;
    // Take the handle where it is and move it along the track by the change of value.
    glm::vec3 now = held->trackPoint(held->normalizedValue());
    glm::vec3 from = held->handleRect ? held->handleRect->worldCenter() : now;
    glm::vec3 to = from + (held->trackPoint(want) - now);
    Engine& e = r.engine();
    gesture(r, toScreen(e, from), toScreen(e, to), 10);
    Slider* s = held.get();
    if (!s) return err = "slider " + a[0] + " was destroyed during the drag (a scene load landed)", false;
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
    // Nothing is kept across a frame: the installed Gui is asked for again.
    g = GuiSystem::of(r.engine()).headless();
    if (!g) return err = "gui: the immediate-mode UI changed during the frame", false;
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
