#pragma once
// Registration of the cleaning activity's component types with the scene reader's registry:
//   registerCleaningTypes   every component and struct type of activities/cleaning
namespace tl {
class Registry;
}

/// Registers every component and struct type of activities/cleaning.
void registerCleaningTypes(tl::Registry& registry);
