#pragma once
// Scene files: the JSON scene reader and validator.
//   SceneReader             builds assets/scenes/NAME.json (or a prefab) into a Scene through the Registry
//   installSceneReader      sets an engine's build list from assets/build.json and its scene builder
//   checkAll                validates every scene and prefab of an assets folder; the list of errors
//   readBuildList           reads assets/build.json
//   confinedAssetPath       turns an assets-relative path into a file path that stays inside assets/
//   loadResource            templates by resource path (Resources.h)
//
// Every problem is one line:  FILE: OBJECT: FIELD: MESSAGE
//   FILE    the file as "assets/<path inside the assets folder>", e.g. assets/scenes/Feeding.json
//   OBJECT  the object's path from the root of its file, as a reference would name it
//           ("Canvas/Bins/Dustbin[1]"); left out for problems outside any object
//   FIELD   where in the object: an object key ("position", "children[2]", "prefab"), a component
//           field "Type.field" with "[i]" and ".sub" steps ("Feeding.AnimSec[2]",
//           "Button.onClick[0].method"), "rect.pos", or "overrides.KEY"; left out when the problem
//           is the object or file as a whole
//   MESSAGE what is wrong, e.g. "expected a number, found a string"
// Malformed JSON reads "FILE: line L, column C: MESSAGE".
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Resources.h"

namespace tl {

class Engine;
class Registry;
class Scene;
class SceneObject;

/// Resolves `relative` (a '/'-separated path inside the assets folder) to a file path. Refuses,
/// with a reason in `error` and an empty result, an empty or absolute path, a ".." step, and any
/// path that resolves outside the assets folder (through symbolic links too). The file need not
/// exist. The result lies under the root with its links resolved.
std::filesystem::path confinedAssetPath(const std::filesystem::path& assetsRoot, std::string_view relative,
                                        std::string& error);

/// Reads assets/build.json ({"scenes": ["Boot", "Home", ...]}). Null after appending errors
/// when the file is missing or malformed; names that do not fit are left out with an error each.
std::optional<std::vector<std::string>> readBuildList(const std::filesystem::path& assetsRoot,
                                                      std::vector<std::string>& errors);

/// Reads scene and prefab files and builds them into an engine. One build is all or nothing:
/// when a file has errors the build returns false and the caller discards what was made
/// (the SceneManager does so for scene loads). Components are made while the engine is in
/// build mode, so nothing awakes before the whole file is in place.
class SceneReader {
  public:
    /// A reader of the files under `assetsRoot`, making component types found in `registry`.
    explicit SceneReader(std::filesystem::path assetsRoot, const Registry& registry);
    /// Same, with the process-wide registry.
    explicit SceneReader(std::filesystem::path assetsRoot);
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    /// Builds assets/scenes/NAME.json into `scene`. False when it has errors (see errors()).
    bool buildScene(Engine& engine, Scene& scene, std::string_view name);
    /// Builds assets/prefabs/NAME.json as a new root object of `scene`; its root, or null when
    /// it has errors (see errors()).
    SceneObject* buildPrefab(Engine& engine, Scene& scene, std::string_view name);
    /// The errors of the last build, one line each, in file order.
    const std::vector<std::string>& errors() const { return errors_; }
    /// The assets folder this reader reads from.
    const std::filesystem::path& assetsRoot() const { return root_; }
    /// The registry the reader makes components from.
    const Registry& registry() const { return registry_; }

  private:
    friend class SceneBuild;
    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;  // root_ with its links resolved once, for every file
    const Registry& registry_;
    std::vector<std::string> errors_;
};

/// Sets the engine's build list from assets/build.json, installs a SceneReader over
/// `assetsRoot` as its scene builder (errors of a failed load are logged, one line each), and
/// makes loadResource read from the same folder. False, after logging, when the build list has
/// errors (the names that were fine are still set).
bool installSceneReader(Engine& engine, const std::filesystem::path& assetsRoot);
/// Same, making components from `registry` (which must outlive the engine).
bool installSceneReader(Engine& engine, const std::filesystem::path& assetsRoot, const Registry& registry);

/// Validates assets/build.json, every scene under assets/scenes and every prefab under
/// assets/prefabs (subfolders too), building each into a scratch engine that is thrown away.
/// Every error, once, in the documented format; empty when all is well.
std::vector<std::string> checkAll(const std::filesystem::path& assetsRoot);
std::vector<std::string> checkAll(const std::filesystem::path& assetsRoot, const Registry& registry);

}  // namespace tl
