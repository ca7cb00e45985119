#pragma once
// Registration of the garden activity's component types with the scene reader's registry:
//   registerGardenTypes   every component and struct type of activities/garden
namespace tl {
class Registry;
}

/// Registers every component and struct type of activities/garden.
void registerGardenTypes(tl::Registry& registry);
