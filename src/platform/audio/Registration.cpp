/*
 * Hands the audio component class to the registry it is given.
 */
#include "platform/audio/Registration.h"

#include "platform/audio/AudioSource.h"

namespace tl {
void registerAudioTypes(Registry& registry) {
    registry.add<AudioSource>();
}
}  // namespace tl
