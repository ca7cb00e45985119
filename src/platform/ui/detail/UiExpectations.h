#pragma once
// Internal to the UI module's scenario commands: what a label or a picture shows.
//   expect text PATH "TEXT"   the Text label of the object at PATH shows exactly TEXT ("" for empty)
//   expect sprite PATH ID     the object's UI image (or else its world sprite) shows sprite ID
//                             ("none" for no sprite); "off" when that image or sprite is switched off
namespace tl {
class ScenarioRunner;
}

namespace tl::detail {
/// Adds `expect text` and `expect sprite` to a runner.
void addUiExpectations(ScenarioRunner& runner);
}  // namespace tl::detail
