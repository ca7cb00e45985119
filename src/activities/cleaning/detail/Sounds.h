#pragma once
// Internal to the cleaning activities: their sounds go through the scene's settings manager.
//   settings   the settings manager, or null with one line per component when the scene has none
class SettingsManager;
namespace tl {
class Component;
}

namespace cleaning::detail {

/// SettingsManager::Instance, or null; the first miss of a component (`reported` false) writes
/// "<Class> <path>: no SettingsManager in the scene; its sounds are skipped" and sets `reported`.
SettingsManager* settings(const tl::Component& c, bool& reported);

}  // namespace cleaning::detail
