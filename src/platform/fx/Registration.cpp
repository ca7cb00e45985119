/*
 * Adds the particle burst struct and the particle component to the given registry.
 */
#include "platform/fx/Registration.h"

#include "platform/core/ClassInfo.h"
#include "platform/fx/ParticleSystem.h"

namespace tl {

void registerFxTypes(Registry& registry) {
    registry.add<ParticleBurst>();
    registry.add<ParticleSystem>();
}

}  // namespace tl
