#pragma once
// Scenario command of the preference store:
//   expect pref KEY VALUE    the stored value, of whatever type, reads as VALUE
//   expect pref KEY none     the key is absent
//   set pref KEY int|float|text VALUE   stores a value of that type (a stored state a player
//                                       cannot make, e.g. a value of a foreign type)
namespace tl {
class ScenarioRunner;
/// Adds `expect pref` and `set pref` to a runner.
void registerPrefsScenarioCommands(ScenarioRunner& runner);
}  // namespace tl
