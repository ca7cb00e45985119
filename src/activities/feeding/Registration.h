#pragma once
// registerFeedingTypes: adds the feeding room's component types to a registry (the scene reader
// finds them there by class name).
namespace tl {
class Registry;
}

/// Registers Feeding. Registering twice is harmless.
void registerFeedingTypes(tl::Registry& registry);
