/*
 * Hands five demo component types to the caller's registry, one template call each, keeping no
 * state.
 */
#include "demo/Registration.h"

#include "demo/Demo.h"
#include "platform/core/ClassInfo.h"

void registerDemoTypes(tl::Registry& registry) {
    registry.add<demo::DragToPointer>();
    registry.add<demo::Scaler>();
    registry.add<demo::SpringPopUp>();
    registry.add<demo::Dropper>();
    registry.add<demo::SandboxHud>();
}
