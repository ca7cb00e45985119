#include "activities/dressup/Registration.h"

#include "platform/core/ClassInfo.h"

void registerDressupTypes(tl::Registry& registry) {
    (void)registry;  // the activity's types are added here as they are written
}
