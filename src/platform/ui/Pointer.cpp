/*
 * Turns each pointer hook into the matching scene event, with all six going through raise(). The
 * PointerData is not passed on, so listeners learn which object was involved but not the position
 * or movement.
 */
#include "platform/ui/Pointer.h"

namespace tl {

void PointerEvents::describe(ClassInfo<PointerEvents>& c) {
    c.field("pointerDown", &PointerEvents::pointerDown)
        .field("pointerUp", &PointerEvents::pointerUp)
        .field("pointerClick", &PointerEvents::pointerClick)
        .field("beginDrag", &PointerEvents::beginDrag)
        .field("drag", &PointerEvents::drag)
        .field("endDrag", &PointerEvents::endDrag);
}

void PointerEvents::raise(const SceneEvent& e) {
    // The value is the object holding this component, not the pressed or hit object of the
    // PointerData.
    e.invoke(Arg(Ref<Object>(&object())));
}

void PointerEvents::onPointerDown(PointerData&) {
    raise(pointerDown);
}
void PointerEvents::onPointerUp(PointerData&) {
    raise(pointerUp);
}
void PointerEvents::onPointerClick(PointerData&) {
    raise(pointerClick);
}
void PointerEvents::onBeginDrag(PointerData&) {
    raise(beginDrag);
}
void PointerEvents::onDrag(PointerData&) {
    raise(drag);
}
void PointerEvents::onEndDrag(PointerData&) {
    raise(endDrag);
}

}  // namespace tl
