#pragma once
// registerAudioTypes: adds the audio component types to a registry.
namespace tl {
class Registry;
/// Registers AudioSource.
void registerAudioTypes(Registry& registry);
}  // namespace tl
