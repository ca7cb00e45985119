/*
 * Hands the caller's registry the garden's five component types in one call and keeps no state of
 * its own.
 */
#include "activities/garden/Registration.h"

#include "activities/garden/FlowerGarden.h"
#include "activities/garden/Garden.h"
#include "platform/core/ClassInfo.h"

void registerGardenTypes(tl::Registry& registry) {
    registry.add<Garden>();
    registry.add<FlowerGarden>();
    registry.add<Flowerpick>();
    registry.add<FlowerPopup>();
    registry.add<FlowerParticle>();
}
