#pragma once
// Registration of the playground activity's component types with the scene reader's registry:
//   registerPlaygroundTypes   every component and struct type of activities/playground
namespace tl {
class Registry;
}

/// Registers every component and struct type of activities/playground.
void registerPlaygroundTypes(tl::Registry& registry);
