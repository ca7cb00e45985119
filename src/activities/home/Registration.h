#pragma once
// registerHomeTypes: adds the home screen's and the hall's component types (HomeManager,
// HallManger) to a registry (the scene reader finds them there by class name).
namespace tl {
class Registry;
}

/// Registers HomeManager and HallManger. Registering twice is harmless.
void registerHomeTypes(tl::Registry& registry);
