#pragma once
// SceneEvent: an event whose handlers come from scene data (target object, component type, method
// name, static argument) plus listeners added in code.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Arg.h"
#include "platform/core/ClassInfo.h"

namespace tl {

/// One handler bound in scene data.
struct EventBinding {
    Ref<SceneObject> target;
    std::string component;  // class name on the target; empty: every component with the method;
                            // "SceneObject": the object itself (see sceneObjectMethod)
    std::string method;
    Arg arg;               // static argument (read by the method's parameter type)
    bool dynamic = false;  // true: receives the value the event is raised with instead
};

class SceneEvent {
  public:
    using Listener = std::function<void(const Arg&)>;

    SceneEvent() = default;
    /// A copy (instantiate) keeps the scene bindings, not the listeners added in code.
    SceneEvent(const SceneEvent& o) : bindings(o.bindings) {}
    SceneEvent& operator=(const SceneEvent& o) {
        bindings = o.bindings;
        return *this;
    }

    /// Number of handlers bound in scene data.
    int boundCount() const { return static_cast<int>(bindings.size()); }
    /// Number of listeners added in code.
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    /// Calls every bound handler, then every listener. A binding whose target is gone is skipped.
    void invoke() const { invoke(Arg{}); }
    /// Same, passing `value` to dynamic bindings and listeners (sliders, toggles).
    void invoke(const Arg& value) const;
    /// Adds a listener; returns its id.
    int addListener(std::function<void()> f);
    int addListener(Listener f);
    /// Removes one listener.
    void removeListener(int id);
    /// Removes every listener added in code (bindings stay).
    void removeAllListeners() { listeners_.clear(); }

    std::vector<EventBinding> bindings;

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

/// Methods of the scene object itself that a binding can name with the component "SceneObject":
/// "SetActive" (bool) shows or hides the target. Null for any other name.
const MethodInfo* sceneObjectMethod(std::string_view name);
/// The component name that addresses the scene object itself in a binding.
inline constexpr std::string_view kSceneObjectBinding = "SceneObject";

template <>
struct FieldTraits<SceneEvent> {
    static TypeDesc make() { return {Kind::Event, "SceneEvent"}; }
};

}  // namespace tl
