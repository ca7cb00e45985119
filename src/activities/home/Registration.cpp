/*
 * Hands both home component types to the caller's registry.
 */
#include "activities/home/Registration.h"

#include "activities/home/Home.h"
#include "platform/core/ClassInfo.h"

void registerHomeTypes(tl::Registry& registry) {
    registry.add<HomeManager>();
    registry.add<HallManger>();
}
