/*
 * Hands the four cleaning component classes to the caller's registry, one add per class, so that
 * whoever holds that registry can look them up.
 */
#include "activities/cleaning/Registration.h"

#include "activities/cleaning/CleanToolControl.h"
#include "activities/cleaning/CleaningManager.h"
#include "activities/cleaning/DragToolSetup.h"
#include "activities/cleaning/DustbinCleanup.h"
#include "platform/core/ClassInfo.h"

void registerCleaningTypes(tl::Registry& registry) {
    registry.add<CleaningManager>();
    registry.add<CleanToolControl>();
    registry.add<DragToolSetup>();
    registry.add<DustbinCleanup>();
}
