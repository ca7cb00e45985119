#pragma once
// registerShellTypes: adds every component type of the game shell (state holders, navigation,
// settings and audio) to a registry.
namespace tl {
class Registry;
}

/// Registers the shell's component types with `registry`.
void registerShellTypes(tl::Registry& registry);
