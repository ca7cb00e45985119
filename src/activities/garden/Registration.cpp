#include "activities/garden/Registration.h"

#include "platform/core/ClassInfo.h"

void registerGardenTypes(tl::Registry& registry) {
    (void)registry;  // the activity's types are added here as they are written
}
