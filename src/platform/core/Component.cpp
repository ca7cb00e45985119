/*
 * Passes a component's calls on to its object and, through it, to the engine, which holds the
 * delayed calls and routines; only the enabled flag changes here.
 */
#include "platform/core/Component.h"

#include "platform/core/ClassInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace tl {

Component::~Component() = default;

const std::string& Component::typeName() const {
    return classInfo().name();
}
Transform& Component::transform() const {
    return object_->transform();
}
const std::string& Component::name() const {
    return object_->name();
}
Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Not attached yet: there is no engine to tell, so only the flag is stored.
    if (!object_) return;
    object_->engine().componentFlagsChanged();
    if (!object_->engine().building()) object_->engine().refreshActivation(*object_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view name, float delay) {
    // A rate of -1 marks a single call; Engine::runInvokes repeats entries whose rate is 0 or
    // more.
    engine().scheduleInvoke(*this, name, delay, -1.0f);
}
void Component::invokeRepeating(std::string_view name, float delay, float rate) {
    // Clamped, since a negative rate would make this a single call.
    engine().scheduleInvoke(*this, name, delay, rate < 0.0f ? 0.0f : rate);
}
void Component::cancelInvoke() {
    engine().cancelInvoke(*this, {});
}
void Component::cancelInvoke(std::string_view name) {
    // The engine reads an empty name as every call, so it must not get through here.
    if (!name.empty()) engine().cancelInvoke(*this, name);
}
bool Component::isInvoking(std::string_view name) const {
    return !name.empty() && engine().isInvoking(*this, name);
}
bool Component::isInvoking() const {
    return engine().isInvoking(*this, {});
}

RoutineId Component::startRoutine(Routine routine) {
    return engine().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    // The engine reads id 0 as every routine of the component.
    if (id != 0) engine().stopRoutine(*this, id);
}
void Component::stopAllRoutines() {
    engine().stopRoutine(*this, 0);
}

bool Component::call(std::string_view name, const Arg& arg) {
    return callMethod(*this, name, arg);
}

}  // namespace tl
