// CustomButton, Pulsate and ButtonNew.
#include <cmath>

#include "toolkit/PointerComponents.h"
#include "toolkit/detail/ShellSounds.h"

namespace {

// An object pulses unless its own UI group is enabled and not interactable.
bool pulseAllowed(const tl::SceneObject& obj) {
    // A missing group and a disabled one both allow the pulse.
    const tl::UiGroup* group = obj.getComponent<tl::UiGroup>();
    return !group || !group->enabled() || group->interactable();
}

// startScale + cos(t × speed) × amplitude on each axis, t the real time since the app started.
void pulse(tl::Component& c, const glm::vec3& startScale, float speed, float amplitude) {
    // The phase is computed in double, since a float would lose precision as the running time
    // grows and the pulse would turn jerky.
    const double t = c.engine().time().realTime;
    // With startScale 1 and amplitude 0.1 the scale runs between 0.9 and 1.1, starting from 1.1 at
    // t = 0, where the cosine is 1.
    const float offset = static_cast<float>(std::cos(t * static_cast<double>(speed))) * amplitude;
    c.transform().setLocalScale(startScale + glm::vec3(offset));
}

}  // namespace

void CustomButton::describe(tl::ClassInfo<CustomButton>& c) {
    c.field("Pulsate", &CustomButton::Pulsate)
        .field("speed", &CustomButton::speed)
        .field("startScale", &CustomButton::startScale)
        .field("OnClick", &CustomButton::OnClick);
}

void CustomButton::update() {
    // When the pulse is not allowed the scale stays where the last frame left it; nothing here
    // puts startScale back.
    if (Pulsate && pulseAllowed(object())) pulse(*this, startScale, speed, pulseScale);
}

void CustomButton::onPointerClick(tl::PointerData&) {
    if (OnClick.boundCount() > 0) OnClick.invoke();
}

void Pulsate::describe(tl::ClassInfo<Pulsate>& c) {
    c.field("Pulsating", &Pulsate::Pulsating)
        .field("speed", &Pulsate::speed)
        .field("startScale", &Pulsate::startScale)
        .method("StopPulsate", &Pulsate::StopPulsate);
}

void Pulsate::update() {
    if (Pulsating && pulseAllowed(object())) pulse(*this, startScale, speed, pulseScale);
}

void Pulsate::StopPulsate() {
    // Cleared as well as resetting the scale, because the next update would otherwise overwrite
    // it.
    Pulsating = false;
    transform().setLocalScale(startScale);
}

void ButtonNew::describe(tl::ClassInfo<ButtonNew>& c) {
    c.base<tl::Button>();
}

void ButtonNew::onPointerClick(tl::PointerData& d) {
    // The base class runs first, so the click's own handlers come before the sound.
    tl::Button::onPointerClick(d);
    toolkit::detail::playAudioControlButtonClick();
}
