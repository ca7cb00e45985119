#pragma once
// Scenario command of the preference store:
//   expect pref KEY VALUE    the stored value, of whatever type, reads as VALUE
//   expect pref KEY none     the key is absent
namespace tl {
class ScenarioRunner;
/// Adds `expect pref` to a runner.
void registerPrefsScenarioCommands(ScenarioRunner& runner);
}  // namespace tl
