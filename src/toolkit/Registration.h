#pragma once
// registerToolkitTypes: adds the toolkit's component types to a registry (the scene reader finds
// them there by class name).
namespace tl {
class Registry;
}

/// Registers CustomButton, Pulsate, ButtonNew, CustomDrag, CustomDragHandler, ArrowAnimate and
/// Floating. Registering twice is harmless.
void registerToolkitTypes(tl::Registry& registry);
