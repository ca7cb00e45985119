/*
 * Adds the pointer components, the hint component with its step and check types, and Wobble to the
 * registry passed in, with one call per type.
 */
#include "toolkit/Registration.h"

#include "platform/core/ClassInfo.h"
#include "toolkit/Hints.h"
#include "toolkit/PointerComponents.h"

void registerToolkitTypes(tl::Registry& registry) {
    registry.add<CustomButton>();
    registry.add<Pulsate>();
    registry.add<ButtonNew>();
    registry.add<CustomDrag>();
    registry.add<CustomDragHandler>();
    registry.add<ArrowAnimate>();
    registry.add<Floating>();
    registry.add<HintCheck>();
    registry.add<HintStep>();
    registry.add<IdleHint>();
    registry.add<Wobble>();
}
