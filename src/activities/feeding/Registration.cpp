#include "activities/feeding/Registration.h"

#include "activities/feeding/Feeding.h"
#include "platform/core/ClassInfo.h"

void registerFeedingTypes(tl::Registry& registry) {
    registry.add<Feeding>();
}
