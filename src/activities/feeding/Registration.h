#pragma once
// registerFeedingTypes: adds the feeding activities' component types to a registry (the scene
// reader finds them there by class name): the feeding room, the bird station and the fish tank.
namespace tl {
class Registry;
}

/// Registers Feeding, BirdFood, BirgFeeding, FishFeed and FishMove. Registering twice is harmless.
void registerFeedingTypes(tl::Registry& registry);
