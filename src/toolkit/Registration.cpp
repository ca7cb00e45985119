#include "toolkit/Registration.h"

#include "platform/core/ClassInfo.h"
#include "toolkit/PointerComponents.h"

void registerToolkitTypes(tl::Registry& registry) {
    registry.add<CustomButton>();
    registry.add<Pulsate>();
    registry.add<ButtonNew>();
    registry.add<CustomDrag>();
    registry.add<CustomDragHandler>();
    registry.add<ArrowAnimate>();
    registry.add<Floating>();
}
