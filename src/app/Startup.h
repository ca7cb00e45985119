#pragma once
// The game's start-up, shared by the program and the benchmark that plays the story headless:
//   prepareEngine     the UI, the asset tables, the scene reader and the one-instance templates
//   startFirstScene   the preference store, the adverts' mode and the first scene
// The program draws its icon between the two (the icon needs no store, adverts or scene).
#include <filesystem>
#include <string>

#include "platform/ads/Ads.h"

namespace tl {
class Engine;
class Registry;
}  // namespace tl

namespace app {

/// Installs the UI, sets the assets folder, loads the sprite and sound tables (logging one line
/// per bad entry, which is left out), installs the scene reader over `registry` and lets
/// one-instance components find their templates among the prefabs.
void prepareEngine(tl::Engine& engine, const std::filesystem::path& assets, tl::Registry& registry);

/// Opens the preference store in `dataDir` (in memory, with a line, when the folder cannot be
/// had), sets the adverts' mode and starts in `scene` (the build's first scene loaded before it
/// when it is a later one). False when the scene cannot be loaded.
bool startFirstScene(tl::Engine& engine, const std::filesystem::path& dataDir, tl::AdsMode ads,
                     const std::string& scene);

}  // namespace app
