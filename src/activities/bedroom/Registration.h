#pragma once
// Registration of the bedroom activity's component types with the scene reader's registry:
//   registerBedroomTypes   every component and struct type of activities/bedroom
namespace tl {
class Registry;
}

/// Registers every component and struct type of activities/bedroom.
void registerBedroomTypes(tl::Registry& registry);
