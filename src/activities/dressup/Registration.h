#pragma once
// Registration of the dressup activity's component types with the scene reader's registry:
//   registerDressupTypes   every component and struct type of activities/dressup
namespace tl {
class Registry;
}

/// Registers every component and struct type of activities/dressup.
void registerDressupTypes(tl::Registry& registry);
