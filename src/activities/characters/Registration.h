#pragma once
// registerCharacterTypes: adds the character animation types (EyeBlinkControl, LipControl,
// Typewritter, Popupchange) to a registry (the scene reader finds them there by class name).
namespace tl {
class Registry;
}

/// Registers EyeBlinkControl, LipControl, Typewritter and Popupchange. Registering twice is harmless.
void registerCharacterTypes(tl::Registry& registry);
