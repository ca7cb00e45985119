#pragma once
// Every module of the program in one list (Modules.cpp), engine modules first, each bottom-up:
//   registerAllTypes(registry)           each module's component and struct types, for scenes
//   registerAllScenarioCommands(runner)  each module's scenario commands
//   moduleNames()                        the modules in the order of the list
#include <string_view>
#include <vector>

namespace tl {
class Registry;
class ScenarioRunner;
}  // namespace tl

namespace app {

/// Registers every module's types with a registry (twice is harmless).
void registerAllTypes(tl::Registry& registry);
/// Adds every module's scenario commands to a runner.
void registerAllScenarioCommands(tl::ScenarioRunner& runner);
/// The modules' names, in the order of the list.
std::vector<std::string_view> moduleNames();

}  // namespace app
