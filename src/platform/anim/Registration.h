#pragma once
// Registration of the motion modules' types (anim, fx, physics) with the scene reader's registry:
//   registerMotionTypes   Animator and its clip/state records, ParticleSystem and ParticleBurst,
//                         Body2D, BoxCollider2D, CircleCollider2D
namespace tl {
class Registry;

/// Registers every component and struct type of platform/anim, platform/fx and platform/physics.
void registerMotionTypes(Registry& registry);
}  // namespace tl
