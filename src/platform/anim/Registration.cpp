/*
 * Adds the animation types to the registry passed in, each record ahead of the types that hold it:
 * keys come first and Animator last.
 */
#include "platform/anim/Registration.h"

#include "platform/anim/Animator.h"
#include "platform/core/ClassInfo.h"

namespace tl {

void registerAnimTypes(Registry& registry) {
    registry.add<Vec3Key>();
    registry.add<FloatKey>();
    registry.add<SpriteKey>();
    registry.add<BoolKey>();
    registry.add<AnimTrack>();
    registry.add<AnimEvent>();
    registry.add<AnimClip>();
    registry.add<AnimState>();
    registry.add<AnimTransition>();
    registry.add<Animator>();
}

}  // namespace tl
