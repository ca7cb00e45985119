#pragma once
// Scene: a loaded scene (or the persistent holder of objects that survive scene loads) and its
// ordered root objects.
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

class Transform;

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene's name ("DontDestroyOnLoad" for the persistent holder).
    const std::string& name() const { return name_; }
    /// Index in the build list; -1 when the scene is not from it.
    int buildIndex() const { return buildIndex_; }
    /// Root objects in order.
    const std::vector<Transform*>& roots() const { return roots_; }
    /// True for the holder of persistent objects.
    bool isPersistent() const { return persistent_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class SceneObject;
    std::string name_;
    int buildIndex_;
    bool persistent_ = false;
    std::vector<Transform*> roots_;
};

}  // namespace tl
