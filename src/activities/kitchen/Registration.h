#pragma once
// Registration of the kitchen activity's component types with the scene reader's registry:
//   registerKitchenTypes   every component and struct type of activities/kitchen
namespace tl {
class Registry;
}

/// Registers every component and struct type of activities/kitchen.
void registerKitchenTypes(tl::Registry& registry);
