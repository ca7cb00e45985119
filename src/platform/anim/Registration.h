#pragma once
// Registration of the animation module's types with the scene reader's registry:
//   registerAnimTypes   Animator and its clip, track, key, event, state and transition records
// Its scenario commands: AnimScenarioCommands.h.
namespace tl {
class Registry;

/// Registers every component and struct type of platform/anim.
void registerAnimTypes(Registry& registry);
}  // namespace tl
