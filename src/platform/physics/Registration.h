#pragma once
// Registration of the 2D physics module's types with the scene reader's registry:
//   registerPhysicsTypes   Body2D, BoxCollider2D, CircleCollider2D
namespace tl {
class Registry;

/// Registers every component type of platform/physics.
void registerPhysicsTypes(Registry& registry);
}  // namespace tl
