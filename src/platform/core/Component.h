#pragma once
// Component: base class of every behaviour attached to a scene object.
//   hooks            awake, onEnable, onDisable, start, update, onDestroy, onGui
//   delayed calls    invoke, invokeRepeating, cancelInvoke, isInvoking (by method name, game time)
//   routines         startRoutine, stopRoutine, stopAllRoutines (see Routine.h)
//   access           object(), transform(), getComponent<T>()
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Arg.h"
#include "platform/core/Object.h"

namespace tl {

class SceneObject;
class Transform;
class ClassInfoBase;
class Gui;
class Engine;
class Routine;

/// Identifies a running routine for stopRoutine; 0 is none.
using RoutineId = std::uint64_t;

class Component : public Object {
  public:
    Component() = default;
    /// A copy (instantiate) belongs to no object until attached.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    /// The reflection description of the concrete class (declared by TL_COMPONENT).
    virtual const ClassInfoBase& classInfo() const = 0;
    /// The concrete class name, as used in scene files.
    const std::string& typeName() const;

    // Hooks; all optional.
    /// Once, when the component first becomes part of an active object.
    virtual void awake() {}
    /// Each time it becomes active and enabled.
    virtual void onEnable() {}
    /// Each time it stops being active and enabled (also before onDestroy).
    virtual void onDisable() {}
    /// Once, before its first update.
    virtual void start() {}
    /// Every frame while active and enabled.
    virtual void update() {}
    /// When the component or its object is destroyed.
    virtual void onDestroy() {}
    /// On each immediate-mode UI pass while active and enabled.
    virtual void onGui(Gui&) {}

    /// The object this component is attached to.
    SceneObject& object() const { return *object_; }
    /// That object's transform.
    Transform& transform() const;
    /// That object's name.
    const std::string& name() const;
    /// The engine the component lives in.
    Engine& engine() const;

    /// Enabled flag of this component.
    bool enabled() const { return enabled_; }
    /// Enables or disables; calls onEnable/onDisable when that changes its active state.
    void setEnabled(bool on);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    /// First component of type T on the same object, or null.
    template <class T>
    T* getComponent() const;

    // Delayed calls by method name, in game time. They end with the component.
    /// Calls method `name` on this component after `delay` seconds.
    void invoke(std::string_view name, float delay);
    /// Calls method `name` after `delay` seconds, then every `rate` seconds.
    void invokeRepeating(std::string_view name, float delay, float rate);
    /// Cancels every pending delayed call of this component.
    void cancelInvoke();
    /// Cancels the pending delayed calls of this component to method `name`.
    void cancelInvoke(std::string_view name);
    /// True while a delayed call to `name` is pending.
    bool isInvoking(std::string_view name) const;
    /// True while any delayed call of this component is pending.
    bool isInvoking() const;

    // Routines (C++20 coroutines returning Routine).
    /// Starts a routine: it runs at once up to its first wait. Returns its id.
    RoutineId startRoutine(Routine routine);
    /// Stops one routine of this component.
    void stopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void stopAllRoutines();

    /// True once the component (or its object) is being destroyed.
    bool isDestroyedComponent() const { return destroyed_; }

    /// Calls method `name` on this component by reflection; false when it has no such method.
    bool call(std::string_view name, const Arg& arg = {});

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyed_ = false;
    bool startQueued_ = false;        // in the engine's start queue
    std::uint32_t updateSlot_ = ~0u;  // index in the engine's update list; ~0u: not in it
    std::uint64_t serial_ = 0;        // attach order (engine-wide): start and update order on an object
};

}  // namespace tl
