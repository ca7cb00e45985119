#pragma once
// Registers the advert components (mediation, banner switch, interstitial button, rewarded
// unlocks) with the registry, so scene files can name them.
namespace tl {
class Registry;
}

/// Adds every component type of the game's advert code to `registry`.
void registerAdsTypes(tl::Registry& registry);
