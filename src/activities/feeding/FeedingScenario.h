#pragma once
// Scenario commands that the feeding room's scripts use to see where a dropped food went:
//   expect position PATH X,Y [within D]   the object's world x and y are X and Y within D world
//                                         units (default 0.01)
//   expect scale PATH X,Y,Z               the object's local scale is (X, Y, Z) within 0.001
namespace tl {
class ScenarioRunner;
}

/// Adds the commands above to a runner.
void registerFeedingScenarioCommands(tl::ScenarioRunner& runner);
