#pragma once
// SceneManager: the build list (scene names in build order) and scene loads by name or index,
// replacing (Single) or additive, immediate-at-next-frame or asynchronous with progress.
// A load requested during a frame happens at the start of the next frame, so the frame that
// asked finishes in the old scene. An unknown name or index logs one error line and changes
// nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class Engine;
class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// Progress of an asynchronous load: progress 0..1 and a done flag.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// True when the load could not happen (unknown scene, bad scene data); done is true too.
    bool failed() const { return failed_; }
    /// Name of the scene being loaded (empty for an operation tied to no load).
    const std::string& sceneName() const { return scene_; }

  private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string scene_;
    int stage_ = 0;
};

/// Builds the objects of a named scene into `scene`; returns false (after logging) on bad data.
using SceneBuilder = std::function<bool(Engine&, Scene& scene, const std::string& name)>;

class SceneManager {
  public:
    explicit SceneManager(Engine& e) : engine_(e) {}

    /// Sets the scene names in build order.
    void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return build_; }
    /// Build index of a name, or -1.
    int buildIndex(std::string_view name) const;
    /// Sets what builds a scene's objects (the scene reader).
    void setBuilder(SceneBuilder b) { builder_ = std::move(b); }

    /// Queues a load for the start of the next frame. False (one error line) for an unknown scene.
    bool loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts an asynchronous load: progress rises over the next frames and the scene is in
    /// place, with done set, at the start of the second frame after the call. An unknown scene
    /// gives an operation that is done and failed at once (after one error line).
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at once (start-up and tests). False when unknown or the scene data is bad.
    bool loadNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts a run in `name` at once. When that is not the first scene of the build, the first
    /// scene is loaded (and awoken) before it, so whatever the first scene keeps across loads
    /// (its persistent objects) is there, made once, as in a run that began with it. False when
    /// `name` cannot be loaded (a first scene that fails is logged and passed over).
    bool startIn(std::string_view name);

    /// Name of the active scene ("" when none).
    std::string activeSceneName() const;
    /// Build index of the active scene (-1 when none).
    int activeSceneIndex() const;
    /// Name of the scene that the active one replaced by a single load ("" before the second
    /// scene). A scene loaded again over itself (a restart) keeps what it came from, so a scene
    /// can tell where the player opened it from however often it is restarted.
    const std::string& previousSceneName() const { return previous_; }
    /// Number of scenes loaded now (the persistent holder not counted).
    int sceneCount() const;
    /// True while a load is queued or in progress.
    bool loading() const { return !pending_.empty(); }

    /// Runs queued loads; called by the engine at the start of each frame.
    void processPending();

  private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;  // null for a plain load
    };
    bool known(std::string_view name, const char* method) const;
    std::string nameOf(int index, const char* method) const;
    bool perform(const std::string& name, LoadSceneMode mode);

    Engine& engine_;
    std::vector<std::string> build_;
    SceneBuilder builder_;
    std::vector<Pending> pending_;
    std::string previous_;
};

}  // namespace tl
