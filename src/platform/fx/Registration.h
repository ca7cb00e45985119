#pragma once
// Registration of the particle module's types with the scene reader's registry:
//   registerFxTypes   ParticleSystem and ParticleBurst
namespace tl {
class Registry;

/// Registers every component and struct type of platform/fx.
void registerFxTypes(Registry& registry);
}  // namespace tl
