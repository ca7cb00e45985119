/*
 * Schedules Raise by name on enabling and cancels it on disabling, so hiding the object early
 * raises nothing.
 */
#include "activities/playground/Playground.h"

void ShownEvent::describe(tl::ClassInfo<ShownEvent>& c) {
    c.field("delay", &ShownEvent::delay).field("onShown", &ShownEvent::onShown);
    c.method("Raise", &ShownEvent::Raise);
}

void ShownEvent::onEnable() {
    invoke("Raise", delay);
}

void ShownEvent::onDisable() {
    cancelInvoke("Raise");
}

void ShownEvent::Raise() {
    if (isActiveAndEnabled()) onShown.invoke();
}
