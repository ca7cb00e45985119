#pragma once
// Internal to the scenario runner: its built-in expectations about where objects stand.
//   expect position PATH X,Y [within D]   the object's world x and y are X and Y within D world
//                                         units (default 0.01)
//   expect scale PATH X,Y,Z               the object's local scale is (X, Y, Z) within 0.001
//   expect rotation PATH DEGREES [within D]
//                                         the object's world rotation about z is DEGREES within D
//                                         degrees (default 0.5), compared on the circle (-40 = 320)
namespace tl {
class ScenarioRunner;
}

namespace tl::detail {
/// Adds the transform expectations to a runner (its constructor does).
void addTransformCommands(ScenarioRunner& runner);
}  // namespace tl::detail
