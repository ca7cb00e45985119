#pragma once
// Scenario command of the animation module:
//   expect state PATH STATE [LAYER]   the Animator of PATH is in state STATE on LAYER (default 0)
namespace tl {
class ScenarioRunner;
/// Adds `expect state` to a runner.
void registerAnimScenarioCommands(ScenarioRunner& runner);
}  // namespace tl
