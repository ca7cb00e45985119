#pragma once
// Scenario commands of the game shell:
//   expect mode TEXT                 CommonManager::IsGameMode is TEXT
//   set static CLASS.FIELD VALUE     sets a shared static, e.g. CommonManager.kitchenId 2,
//                                    TempVars.playGroundValue[1] 3, CommonManager.IsGameMode LEVEL
//   expect static CLASS.FIELD VALUE  the shared static holds VALUE (bools as true/false)
//   expect settings open|closed      the buttons panel of SettingsManager::Instance is open or closed
//   expect settings spinning|still   its gear is (not) spinning
//   expect settings music|sound V    its music / effects slider holds V (within 0.01)
//   expect settings vibrate|tutorial true|false   its toggle is on or off
//   sound OPERATION [N]              calls a sound operation of SettingsManager::Instance by name,
//                                    as an activity would (sound SwingSnd, sound PlayAtOnce 2)
// The statics: CommonManager.IsGameMode, isCleanCompleted, isDishMake, kitchenId, IsHallCleanup;
// TempVars.playGroundValue[0], playGroundValue[1], playgroundCount, playgroundTemp, Checkvars,
// BallHit, popvar.
namespace tl {
class ScenarioRunner;
}

/// Adds the shell's commands to a runner.
void registerShellScenarioCommands(tl::ScenarioRunner& runner);
