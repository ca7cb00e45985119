#pragma once
// SceneObject: a named, tagged object of a scene with a transform and components in order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace tl {

class Engine;
class Scene;

class SceneObject : public Object {
  public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor, and not destroyed (kept up to date, not computed).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own active flag; components get onEnable/onDisable, routines stop on deactivation.
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    /// The scene holding the object (the persistent holder for persistent objects).
    Scene* scene() const { return scene_; }
    /// True when the object survives scene loads.
    bool isPersistent() const;
    /// True from the destroy call on.
    bool isDestroyed() const { return destroyed_; }
    Engine& engine() const { return *engine_; }
    /// Path of names from the scene root, e.g. "Canvas/Panel/girl".
    std::string path() const;

    /// Adds a component of type T; `init` runs before its awake/onEnable.
    template <class T, class Init>
    T& addComponent(Init&& init) {
        auto c = std::make_unique<T>();
        T& ref = *c;
        init(ref);
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T& addComponent() {
        return addComponent<T>([](T&) {});
    }
    /// Attaches a component made elsewhere (scene reader, instantiate).
    Component& attach(std::unique_ptr<Component> c);

    /// First component of type T (or derived), or null. Destroyed components are skipped.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type T.
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First component of type T on this object or a descendant (depth first, in order).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = getComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every component of type T on this object and its descendants.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// First component of type T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->object().getComponent<T>()) return c;
        return nullptr;
    }
    /// First component whose class is named `typeName` or derives from such a class.
    Component* getComponent(std::string_view typeName) const;
    /// All components in order (including ones pending destruction).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls method `name` on every component that has it (see tl::sendMessage).
    int sendMessage(std::string_view name, const Arg& arg = {}) { return tl::sendMessage(*this, name, arg); }

  private:
    friend class Engine;
    friend class Transform;
    /// Recomputes the active-in-hierarchy flag of this object and its descendants from their
    /// own flags and the parent's (after a change of active flag, parent or destroyed flag).
    void updateActiveInHierarchy();
    /// Marks the object destroyed (and so inactive), here and on its transform.
    void markDestroyedFlags();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto* c : getComponents<T>()) out.push_back(c);
        for (Transform* ch : transform_.children()) ch->object().collectInChildren(out, includeInactive);
    }

    Engine* engine_;
    // The flags are kept on the transform too, for loops that read only transforms.
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_ = true;    // active itself and every ancestor, none destroyed
    std::uint32_t hierarchyRank_ = 0;  // place in the hierarchy's order (Engine::hierarchyRank)
    std::uint64_t serial_;             // creation order: the engine's start and update order follows it
    Transform& transform_;             // in the engine's pool of transforms
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<Transform*> children_;  // the transform's children, in order
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace tl
