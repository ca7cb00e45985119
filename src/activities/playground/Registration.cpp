#include "activities/playground/Registration.h"

#include "platform/core/ClassInfo.h"

void registerPlaygroundTypes(tl::Registry& registry) {
    (void)registry;  // the activity's types are added here as they are written
}
