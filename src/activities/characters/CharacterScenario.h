#pragma once
// Scenario commands for dialogue scenes:
//   expect text PATH "TEXT"   the Text label of the object at PATH shows exactly TEXT ("" for empty)
//   expect sprite PATH ID     the object's UI image (or else its world sprite) shows sprite ID
//                             ("none" for no sprite); "off" when that image or sprite is switched off
namespace tl {
class ScenarioRunner;
}

/// Adds the dialogue commands to a runner.
void registerCharacterScenarioCommands(tl::ScenarioRunner& runner);
