#pragma once
// Engine: the context that owns every scene object and runs the frame loop.
//   objects      createObject, instantiate, destroy, dontDestroyOnLoad, find, findWithTag,
//                findObjectsOfType<T>
//   frame        frame(dt) runs one frame in the fixed order:
//                pending scene load -> awake/onEnable of new objects -> start -> Input systems ->
//                update -> delayed calls and routines -> Tween -> Animation -> Particles ->
//                Physics -> destroy queue -> end of frame (preferences) -> Draw -> Gui
//   systems      engine-wide services attached by the modules (tweens, pointer, physics, ...)
//   time/random  time(), random()
//   scenes       scenes() (SceneManager.h)
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace tl {

class SceneManager;

/// Slots of the frame in which systems run.
enum class Phase { None, Input, Tween, Animation, Particles, Physics, EndOfFrame, Draw, Gui };

/// An engine-wide service run once per frame in its phase (or never, for Phase::None).
class System {
  public:
    virtual ~System() = default;
    /// Called once per frame in the system's phase.
    virtual void run(Engine&) {}
    /// Called for each object just before it is freed.
    virtual void objectFreed(SceneObject&) {}
    /// True while this system shows something over the whole game (a full-screen advert): the
    /// game then gets no pointer input and no back key (Engine::screenCovered).
    virtual bool coversScreen() const { return false; }
    /// The back key while this system covers the screen (it may close what it shows).
    virtual void coverBack() {}
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that is running now (the most recently constructed live one). Throws when none.
    static Engine& current();
    static Engine* currentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }

    // ---- objects ----
    /// Creates an object under `parent` (or as a root of the active scene).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Creates a root object in a given scene.
    SceneObject& createObjectIn(Scene& scene, std::string name);
    /// Deep copy of an object tree under `parent` (null: a root of the active scene). Fields and
    /// events that refer into the copied tree are remapped to the copy. The copy is awake when
    /// this returns. Components whose class cannot be copied are left out, with a log line.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    /// Destroys an object and its children at the end of the frame; from now on they are inactive
    /// and receive no calls but onDisable/onDestroy at the end of the frame.
    void destroy(SceneObject& obj);
    /// Destroys an object after `delay` seconds of game time.
    void destroy(SceneObject& obj, float delay);
    /// Destroys one component at the end of the frame.
    void destroy(Component& c);
    /// Moves a root object (or the root of its tree) to the persistent holder: it survives loads.
    void dontDestroyOnLoad(SceneObject& obj);

    /// First active object with this name; a name with '/' is a path from a root
    /// ("Canvas/Panel/girl", a step may be "Bins[1]"). Null when none.
    SceneObject* find(std::string_view nameOrPath) const;
    /// Like find, but also finds inactive objects.
    SceneObject* findIncludingInactive(std::string_view nameOrPath) const;
    /// Every active object with this tag, in creation order.
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    /// First active object with this tag, or null.
    SceneObject* findOneWithTag(std::string_view tag) const;
    /// Every live component of type T across the loaded scenes (active objects unless asked).
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* c : o->getComponents<T>()) out.push_back(c);
        }
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->getComponent<T>()) return c;
        }
        return nullptr;
    }
    /// Every live object, in creation order.
    std::vector<SceneObject*> allObjects() const;
    /// Number of live objects.
    size_t objectCount() const { return objects_.size(); }

    // ---- frame ----
    /// Runs one frame of `dt` real seconds (game time advances dt × timeScale).
    void frame(float dt);
    /// Runs n frames of the fixed step.
    void runFrames(int n);
    /// The step used by runFrames (headless default 1/60 s).
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float s) { fixedStep_ = s; }
    /// Runs the Draw and Gui phases alone (a back end redrawing without advancing time).
    void drawOnly();
    /// Asks the program to end after this frame.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // ---- systems ----
    /// The system of type S, created (default-constructed) on first use and placed in its phase:
    /// `phase` when given, else S::kPhase when S declares one, else Phase::None (never run).
    template <class S>
    S& system(Phase phase = Phase::None) {
        auto it = systems_.find(std::type_index(typeid(S)));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        if constexpr (requires { S::kPhase; })
            if (phase == Phase::None) phase = S::kPhase;
        auto s = std::make_unique<S>();
        S& ref = *s;
        addSystem(phase, std::move(s), typeid(S));
        return ref;
    }
    /// The system of type S, or null when none was made.
    /// True while a system covers the whole game (see System::coversScreen).
    bool screenCovered() const;
    /// Gives the back key to the systems covering the game; false when none does (the game then
    /// gets the key).
    bool backToCover();

    /// The system of type S when it exists, else null (never creates one).
    template <class S>
    S* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(S)));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    /// Installs a system instance (replacing one of the same type).
    template <class S>
    S& installSystem(Phase phase, std::unique_ptr<S> s) {
        S& ref = *s;
        addSystem(phase, std::move(s), typeid(S));
        return ref;
    }

    // ---- scene building (used by the scene manager and reader) ----
    /// While building, new components are not awoken; endBuild() leaves them for the next
    /// awake phase (or awakes them at once with awakeNow).
    void beginBuild() { ++building_; }
    void endBuild();
    bool building() const { return building_ > 0; }
    /// Runs awake/onEnable for every component waiting for it.
    void awakePending();
    /// Frees the objects of a scene at once, without hooks (a failed build).
    void discardScene(Scene& scene);
    /// Frees every non-persistent object of a scene, with onDisable/onDestroy, and the scene.
    void unloadScene(Scene& scene);
    Scene& addScene(std::string name, int buildIndex);
    /// Loaded scenes in load order (the persistent holder excluded).
    std::vector<Scene*> loadedScenes() const;
    Scene& persistentScene() { return *persistent_; }
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* s) { active_ = s; }

    // ---- delayed calls and routines (used through Component) ----
    void scheduleInvoke(Component& c, std::string_view method, float delay, float rate);
    void cancelInvoke(const Component& c, std::string_view method);      // empty: all
    bool isInvoking(const Component& c, std::string_view method) const;  // empty: any
    RoutineId startRoutine(Component& c, Routine r);
    void stopRoutine(const Component& c, RoutineId id);  // 0: all of c
    /// Number of running routines (all components).
    size_t routineCount() const { return routines_.size(); }

    // ---- hierarchy order ----
    /// Bumped on every change of the hierarchy's order: an object added, removed, re-parented or
    /// moved among its siblings, a scene added or removed. Caches of drawing order compare it.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// The place of `t` in the hierarchy's order (scenes in load order, the persistent holder
    /// last, parents before children, siblings in order): a number that sorts like Order.h's
    /// hierarchyKey. Recomputed in one walk of every tree after a change, else a read.
    std::uint32_t hierarchyRank(const Transform& t);
    /// Bumped on every change of a component's enabled or destroyed flag (setEnabled,
    /// destroy(component)): a cache of those flags is current while it has not moved.
    std::uint64_t componentFlagsVersion() const { return componentFlagsVersion_; }

    // ---- internal, for SceneObject/Component/Transform ----
    void refreshActivation(SceneObject& root);
    void componentAttached(Component& c);
    /// The next number of the engine-wide creation order (objects and components).
    std::uint64_t nextObjectSerial() { return nextSerial_++; }
    /// Records a change of the hierarchy's order (see hierarchyVersion).
    void hierarchyChanged() { ++hierarchyVersion_; }
    /// Records a change of a component's enabled or destroyed flag (see componentFlagsVersion).
    void componentFlagsChanged() { ++componentFlagsVersion_; }
    /// A transform from the engine's pool for a new object; released when the object is freed.
    Transform& acquireTransform(SceneObject& owner);
    void releaseTransform(Transform& t);

  private:
    struct Invocation {
        Ref<Component> target;
        std::string method;
        double due;
        float rate;  // < 0: once
        std::uint64_t order;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        RoutineId id;
        std::unique_ptr<Routine> routine;
    };
    struct DelayedDestroy {
        Ref<SceneObject> target;
        double due;
    };

    void addSystem(Phase phase, std::unique_ptr<System> s, const std::type_info& t);
    void runPhase(Phase p);
    void runStarts();
    void runUpdates();
    /// Puts an awoken, unstarted component into the start queue (once).
    void queueStart(Component& c);
    /// Adds a started component with an update to the update list.
    void listForUpdate(Component& c);
    /// Takes a component that is about to be freed out of the update list.
    void forgetComponent(Component& c);
    /// Puts the update list back into creation order, without the freed entries.
    void tidyUpdates();
    void runInvokes();
    void runRoutines();
    /// One step of a routine; true when it finished (or failed). Frames stopped meanwhile are freed
    /// after it.
    bool stepRoutine(const Component& owner, Routine& routine);
    void runDestroyQueue();
    /// Calls the teardown hooks of a tree and detaches it; compactObjects() then frees it.
    void freeObject(SceneObject& obj, bool callHooks);
    void compactObjects();
    void callEnable(Component& c);
    void callDisable(Component& c);
    void markDestroyed(SceneObject& obj);
    SceneObject* findImpl(std::string_view nameOrPath, bool includeInactive) const;

    Time time_;
    Random random_;
    float fixedStep_ = 1.0f / 60.0f;
    bool quit_ = false;
    int building_ = 0;
    // Transforms of every object, close together: chunks of kTransformChunk line-sized slots,
    // filled in order, freed slots reused (declared before the objects: they outlive them).
    struct alignas(Transform) TransformSlot {
        std::byte bytes[sizeof(Transform)];
    };
    static constexpr size_t kTransformChunk = 1024;
    std::vector<std::unique_ptr<TransformSlot[]>> transformChunks_;
    size_t transformsUsed_ = 0;  // slots handed out of the last chunk
    std::vector<Transform*> freeTransforms_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Scene>> sceneList_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t componentFlagsVersion_ = 1;
    std::uint64_t rankedVersion_ = 0;  // the version hierarchyRank's numbers were computed for
    // Components waiting for start: awoken, not started, queued at their onEnable. runStarts takes
    // them in creation order (object, then component), the order a walk of every object gives.
    struct StartEntry {
        std::uint64_t object;
        std::uint64_t component;
        Ref<Component> target;
    };
    std::vector<StartEntry> startQueue_;
    std::vector<StartEntry> startHeap_;  // the pass being run (a min-heap by creation order)
    bool inStartPass_ = false;
    std::uint64_t startLast_[2] = {0, 0};  // creation order of the component started last
    std::uint64_t startLimit_ = 0;         // objects made during the pass wait for the next one
    // Started components that have an update, in creation order; a freed one leaves a null entry
    // until tidyUpdates. Disabled or inactive ones stay in place and are skipped.
    struct UpdateEntry {
        Component* target;
        std::uint64_t object;
        std::uint64_t component;
    };
    std::vector<UpdateEntry> updates_;
    size_t deadUpdates_ = 0;
    bool updatesUnsorted_ = false;
    int updatePasses_ = 0;  // > 0 while runUpdates iterates the list
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Invocation> invokes_;
    std::vector<RunningRoutine> routines_;
    std::vector<std::unique_ptr<Routine>> stoppedRoutines_;  // freed once no routine is stepping
    int steppingRoutines_ = 0;
    std::uint64_t invokeOrder_ = 0;
    RoutineId nextRoutine_ = 1;
    std::map<std::type_index, std::unique_ptr<System>> systems_;
    std::multimap<Phase, System*> phases_;
    Engine* previous_ = nullptr;
};

/// Shorthands on the current engine.
inline Engine& engine() {
    return Engine::current();
}
inline void destroy(SceneObject& obj) {
    obj.engine().destroy(obj);
}
inline void destroy(SceneObject& obj, float delay) {
    obj.engine().destroy(obj, delay);
}

}  // namespace tl
