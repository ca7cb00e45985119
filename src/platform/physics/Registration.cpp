#include "platform/physics/Registration.h"

#include "platform/core/ClassInfo.h"
#include "platform/physics/Physics.h"

namespace tl {

void registerPhysicsTypes(Registry& registry) {
    // Collider2D is the abstract base; scene files name the concrete colliders.
    registry.add<Body2D>();
    registry.add<BoxCollider2D>();
    registry.add<CircleCollider2D>();
}

}  // namespace tl
