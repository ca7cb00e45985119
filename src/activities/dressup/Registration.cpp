/*
 * Adds the two dress-up managers to the registry the caller passes in.
 */
#include "activities/dressup/Registration.h"

#include "activities/dressup/Dressup.h"
#include "platform/core/ClassInfo.h"

void registerDressupTypes(tl::Registry& registry) {
    registry.add<DressupManager>();
    registry.add<SalonDressupManager>();
}
