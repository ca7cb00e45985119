#include "activities/cleaning/Registration.h"

#include "platform/core/ClassInfo.h"

void registerCleaningTypes(tl::Registry& registry) {
    (void)registry;  // the activity's types are added here as they are written
}
