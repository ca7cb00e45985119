/*
 * Adds four component types, one after another, to the caller's registry and keeps no state
 * itself.
 */
#include "activities/characters/Registration.h"

#include "activities/characters/Characters.h"
#include "platform/core/ClassInfo.h"

void registerCharacterTypes(tl::Registry& registry) {
    registry.add<EyeBlinkControl>();
    registry.add<LipControl>();
    registry.add<Typewritter>();
    registry.add<Popupchange>();
}
