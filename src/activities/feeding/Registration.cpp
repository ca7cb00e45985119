/*
 * Adds the feeding activities' component classes to the registry in one call, so scene data can
 * refer to them.
 */
#include "activities/feeding/Registration.h"

#include "activities/feeding/BirdFeeding.h"
#include "activities/feeding/Feeding.h"
#include "activities/feeding/FishFeeding.h"
#include "platform/core/ClassInfo.h"

void registerFeedingTypes(tl::Registry& registry) {
    registry.add<Feeding>();
    registry.add<BirdFood>();
    registry.add<BirgFeeding>();
    registry.add<FishFeed>();
    registry.add<FishMove>();
}
