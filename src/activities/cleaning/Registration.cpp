#include "activities/cleaning/Registration.h"

#include "activities/cleaning/DustbinCleanup.h"
#include "platform/core/ClassInfo.h"

void registerCleaningTypes(tl::Registry& registry) {
    registry.add<DustbinCleanup>();
}
