#pragma once
// The bedroom components' way to the scene's sounds:
//   sceneSound(c, reported)   SettingsManager::Instance, or null with one line per component
#include "platform/core/Core.h"

class SettingsManager;

namespace bedroomdetail {

/// The scene's settings manager, or null; the first miss of a component writes one line
/// ("<Class> <path>: no SettingsManager in the scene; its sounds are skipped") and sets `reported`.
SettingsManager* sceneSound(const tl::Component& c, bool& reported);

}  // namespace bedroomdetail
