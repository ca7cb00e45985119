// Wobble.
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "toolkit/Hints.h"

void Wobble::describe(tl::ClassInfo<Wobble>& c) {
    c.field("shake", &Wobble::shake)
        .field("degrees", &Wobble::degrees)
        .field("seconds", &Wobble::seconds)
        .field("onWobble", &Wobble::onWobble);
    c.method("Shake", &Wobble::Shake);
}

void Wobble::start() {
    seenPresses_ = tl::EventSystem::of(engine()).lastPress().count;
    if (!object().getComponent<tl::RectTransform>())
        tl::dataLog(*this, "has no RectTransform, so no press lands on it");
}

bool Wobble::contains(const glm::vec3& world) const {
    const auto* rect = object().getComponent<tl::RectTransform>();
    if (!rect) return false;
    // Corners: lower left, upper left, upper right, lower right. The point is inside when its
    // coordinates along the two edges from the lower left corner are both within 0..1.
    const std::vector<glm::vec3> c = rect->worldCorners();
    const glm::vec2 o(c[0]), u = glm::vec2(c[3]) - o, v = glm::vec2(c[1]) - o, p = glm::vec2(world) - o;
    const float det = u.x * v.y - u.y * v.x;
    if (det == 0.0f) return false;
    const float a = (p.x * v.y - p.y * v.x) / det;
    const float b = (u.x * p.y - u.y * p.x) / det;
    return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f;
}

void Wobble::update() {
    const tl::EventSystem::Press& press = tl::EventSystem::of(engine()).lastPress();
    if (press.count == seenPresses_) return;
    seenPresses_ = press.count;
    // A press that some handler took is the game's; the wobble answers only a press that
    // nothing took, on a thing the child can see.
    if (press.pressed || press.dragTarget) return;
    const tl::SceneObject& target = shake ? *shake : object();
    if (!target.activeInHierarchy() || tl::uiGroupAlpha(target) <= 0.01f) return;
    if (contains(press.world)) Shake();
}

void Wobble::Shake() {
    tl::SceneObject& target = shake ? *shake : object();
    // A shake under way goes on: a new one would start from a tilted angle and end there.
    if (tl::isTweening(target, tl::TweenKind::Rotate)) return;
    glm::vec3 angles = target.transform().eulerAngles();
    angles.z += degrees;
    tl::rotateTo(target, angles, tl::TweenOptions(seconds).withEase(tl::Ease::Punch));
    onWobble.invoke();
}
