/*
 * Puts the kitchen's four component classes into the caller's registry; a further component class
 * needs its own add line.
 */
#include "activities/kitchen/Registration.h"

#include "activities/kitchen/JuiceMaker.h"
#include "activities/kitchen/KitchenSetUp.h"
#include "activities/kitchen/Salad.h"
#include "platform/core/ClassInfo.h"

void registerKitchenTypes(tl::Registry& registry) {
    registry.add<KitchenSetUp>();
    registry.add<KitchenManger>();
    registry.add<KitchenDishMake>();
    registry.add<JuiceMaker>();
}
