#include "activities/bedroom/Registration.h"

#include "platform/core/ClassInfo.h"

void registerBedroomTypes(tl::Registry& registry) {
    (void)registry;  // the activity's types are added here as they are written
}
