/*
 * Adds both bedroom component types to the registry the caller passes in.
 */
#include "activities/bedroom/Registration.h"

#include "activities/bedroom/Bedroom.h"
#include "platform/core/ClassInfo.h"

void registerBedroomTypes(tl::Registry& registry) {
    registry.add<BedRoom>();
    registry.add<BedRoomManger>();
}
