/*
 * Hands the registry the playground's two component types for the scene reader.
 */
#include "activities/playground/Registration.h"

#include "activities/playground/Playground.h"
#include "platform/core/ClassInfo.h"

void registerPlaygroundTypes(tl::Registry& registry) {
    registry.add<playground>();
    registry.add<ShownEvent>();
}
