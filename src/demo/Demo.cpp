/*
 * Gives scene objects small behaviours run by engine callbacks: pointer events, timed calls, a
 * per-frame update and a Gui pass. The describe() functions publish fields and methods by name,
 * and the timed calls use those same method names, so a renamed method must change in both places.
 * DragToPointer, Scaler and Dropper remember a starting scale or position and work from it, so
 * repeated calls do not add up. The components stand alone, except that the overlay's button calls
 * Dropper::drop().
 */
#include "demo/Demo.h"

#include <algorithm>
#include <cstdio>

#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"

namespace demo {

using namespace tl;

// ---------------------------------------------------------------- DragToPointer

void DragToPointer::describe(ClassInfo<DragToPointer>& c) {
    c.field("liftScale", &DragToPointer::liftScale);
}

void DragToPointer::onPointerDown(PointerData&) {
    // A second press while held keeps the first rest scale; otherwise two presses at 1.15 would
    // lift to about 1.32 and release to 1.15.
    if (!lifted_) restScale_ = transform().localScale();
    lifted_ = true;
    scaleTo(object(), restScale_ * liftScale, TweenOptions(0.15f).withEase(Ease::OutBack));
}

void DragToPointer::onPointerUp(PointerData&) {
    if (!lifted_) return;
    lifted_ = false;
    scaleTo(object(), restScale_, TweenOptions(0.5f).withEase(Ease::Spring));
}

void DragToPointer::onBeginDrag(PointerData& d) {
    glm::vec3 p = transform().position();
    // With the object at x 5 and the pointer at 4 the offset is 1, so a pointer at 7 puts the
    // object at 8 and the grabbed point does not jump.
    offset_ = glm::vec3(p.x - d.world.x, p.y - d.world.y, 0.0f);
}

void DragToPointer::onDrag(PointerData& d) {
    glm::vec3 p = transform().position();
    transform().setPosition({d.world.x + offset_.x, d.world.y + offset_.y, p.z});
}

// ---------------------------------------------------------------- Scaler

void Scaler::describe(ClassInfo<Scaler>& c) {
    c.field("target", &Scaler::target);
    c.method("setScale", &Scaler::setScale);
}

void Scaler::awake() {
    SceneObject& t = target ? *target : object();
    base_ = t.transform().localScale();
}

void Scaler::setScale(float factor) {
    SceneObject& t = target ? *target : object();
    // Multiplies the scale stored at awake, not the current one: base 2 with factor 3 gives 6
    // however often it is called. The lower limit keeps a factor of 0 from flattening the target.
    t.transform().setLocalScale(base_ * std::clamp(factor, 0.05f, 20.0f));
}

// ---------------------------------------------------------------- SpringPopUp

void SpringPopUp::describe(ClassInfo<SpringPopUp>& c) {
    c.field("panel", &SpringPopUp::panel)
        .field("showAfter", &SpringPopUp::showAfter)
        .field("stayFor", &SpringPopUp::stayFor)
        .field("duration", &SpringPopUp::duration);
    c.method("show", &SpringPopUp::show).method("hide", &SpringPopUp::hide);
}

void SpringPopUp::awake() {
    if (panel) panel->setActive(false);
}

void SpringPopUp::start() {
    // Zero still schedules a showing; only a negative value leaves it to show().
    if (showAfter >= 0.0f) invoke("show", showAfter);
}

void SpringPopUp::show() {
    if (!panel) return;
    SceneObject& p = *panel;
    p.setActive(true);
    p.transform().setLocalScale(glm::vec3(0.01f));
    scaleTo(p, glm::vec3(1.0f), TweenOptions(duration).withEase(Ease::Spring));
    // Drops the hide left from an earlier show, so reopening gets its full stay. The stay counts
    // from this call, spring included: stayFor 2 with duration 0.8 leaves 1.2 seconds at rest.
    cancelInvoke("hide");
    if (stayFor > 0.0f) invoke("hide", stayFor);
}

void SpringPopUp::hide() {
    if (!panel || !panel->activeSelf()) return;
    Ref<SceneObject> p = panel;
    // The callback holds its own reference to the panel, not this component, and tests it before
    // use. The panel stays active until the shrink ends, so the tween is seen.
    scaleTo(*p, glm::vec3(0.01f), TweenOptions(0.25f).withEase(Ease::InBack).withCompletionFn([p] {
        if (p) p->setActive(false);
    }));
}

// ---------------------------------------------------------------- Dropper

void Dropper::describe(ClassInfo<Dropper>& c) {
    c.field("interval", &Dropper::interval).field("spread", &Dropper::spread);
    c.method("drop", &Dropper::drop);
}

void Dropper::start() {
    home_ = transform().position();
    started_ = true;
    if (interval > 0.0f) invokeRepeating("drop", interval, interval);
}

void Dropper::drop() {
    // Before start() home_ is still the origin, and a drop would send the object there.
    if (!started_) return;
    Random& rnd = engine().random();
    glm::vec3 at = home_;
    // Offsets the stored start, so drops do not drift: start x 2 with spread 1.5 lands within 0.5
    // to 3.5.
    if (spread > 0.0f) at.x += rnd.range(-spread, spread);
    transform().setPosition(at);
    transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    if (auto* body = getComponent<Body2D>()) {
        // Without this the body would fall on with the speed of its last drop.
        body->setVelocity({0.0f, 0.0f});
        body->setAngularVelocity(rnd.range(-240.0f, 240.0f));
    }
}

// ---------------------------------------------------------------- SandboxHud

void SandboxHud::describe(ClassInfo<SandboxHud>& c) {
    c.field("dropper", &SandboxHud::dropper);
}

void SandboxHud::update() {
    const float dt = engine().time().unscaledDeltaTime;
    // The first frame sets the rate outright, later ones move it a twentieth of the way: at 60,
    // one frame of 0.05 seconds (20 a second) gives 58. A zero step is skipped to avoid dividing
    // by it.
    if (dt > 0.0f) fps_ = fps_ <= 0.0f ? 1.0f / dt : fps_ + (1.0f / dt - fps_) * 0.05f;
}

void SandboxHud::onGui(Gui& gui) {
    GuiStyle text;
    text.fontSize = 30;
    text.color = {1.0f, 1.0f, 1.0f, 0.95f};
    gui.label({20, 14, 1200, 34},
              "Sandbox: drag the teddy, press the button, move the slider, flip the switch", text);
    GuiStyle small = text;
    small.fontSize = 24;
    small.color = {1.0f, 1.0f, 1.0f, 0.8f};
    char fps[48];
    std::snprintf(fps, sizeof fps, "%.0f frames a second", static_cast<double>(fps_));
    gui.label({20, 56, 900, 30}, std::string("F11 full screen, Esc quits   ") + fps, small);
    if (dropper) {
        GuiStyle b = text;
        b.align = TextAlign::MiddleCenter;
        const float w = gui.screenWidth();
        if (gui.button({w - 270, 16, 250, 56}, "Drop the ball", b)) dropper->drop();
    }
}

void SandboxHud::onKeyDown(Key key) {
    if (key == Key::Back) engine().requestQuit();
}

}  // namespace demo
