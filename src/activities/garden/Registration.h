#pragma once
// Registration of the garden activities' component types with the scene reader's registry:
//   registerGardenTypes   Garden, FlowerGarden, Flowerpick, FlowerPopup, FlowerParticle
namespace tl {
class Registry;
}

/// Registers every component type of activities/garden. Registering twice is harmless.
void registerGardenTypes(tl::Registry& registry);
