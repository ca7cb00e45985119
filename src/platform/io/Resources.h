#pragma once
// Resources: object templates stored by path under assets/prefabs, for game code.
//   loadResource(engine, "Singleton/AudioManager")   the template of
//   assets/prefabs/Singleton/AudioManager.json
// A template is built once per engine and kept, inactive, in the persistent holder, so it never
// runs and survives scene loads; copy it into a scene with Engine::instantiate.
#include <string_view>

namespace tl {

class Engine;
class SceneObject;

/// The template at a resource path (no extension, relative to assets/prefabs), built on first use
/// and cached. Null without a log line when no such file exists; null after logging its errors
/// when the file is bad or the path leaves the assets folder.
SceneObject* loadResource(Engine& engine, std::string_view path);

}  // namespace tl
