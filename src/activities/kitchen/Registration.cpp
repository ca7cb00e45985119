#include "activities/kitchen/Registration.h"

#include "platform/core/ClassInfo.h"

void registerKitchenTypes(tl::Registry& registry) {
    (void)registry;  // the activity's types are added here as they are written
}
