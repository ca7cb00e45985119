#include "platform/anim/Registration.h"

#include "platform/anim/Animator.h"
#include "platform/core/ClassInfo.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace tl {

void registerMotionTypes(Registry& registry) {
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
    registry.add<ParticleBurst>();
    registry.add<ParticleSystem>();
    // Collider2D is the abstract base; scene files name the concrete colliders.
    registry.add<Body2D>();
    registry.add<BoxCollider2D>();
    registry.add<CircleCollider2D>();
}

}  // namespace tl
