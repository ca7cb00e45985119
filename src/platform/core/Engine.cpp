/*
 * Runs the world of scene objects: it owns the scenes, objects, systems and pooled transforms,
 * calls the component hooks and advances it all in frame(). An attached component goes to
 * callEnable, or waits in pendingAwake_ while building_ is above zero. callEnable queues it for
 * runStarts, which lists it for runUpdates if its class has an update. destroy() only marks and
 * queues; runDestroyQueue later calls the last hooks and frees. Hooks may call back into the
 * engine at nearly any point, so the loops here work on copies, on indices, or on entries that are
 * blanked first and swept later.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneManager.h"

namespace tl {
namespace {
Engine* g_current = nullptr;

// Visits the object before its children, depth first. Callers rely on this order, for example to
// run a parent's hooks ahead of its children's.
void forEachInTree(SceneObject& root, const std::function<void(SceneObject&)>& f) {
    f(root);
    // Copy: a hook may re-parent children.
    auto children = root.transform().children();
    for (Transform* c : children) forEachInTree(c->object(), f);
}
}  // namespace

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
    sceneList_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    persistent_ = sceneList_.back().get();
    persistent_->persistent_ = true;
    // Engines may nest: the newest one is current, and its destructor puts the earlier one back.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Free every object without calling game hooks: the program (or test) is over.
    routines_.clear();
    invokes_.clear();
    // Update entries point straight at components, so the list goes before the objects do.
    updates_.clear();
    startQueue_.clear();
    // Systems hear of each object while it still exists, and they are released only after the
    // objects.
    for (auto& o : objects_) {
        for (auto& s : systems_) s.second->objectFreed(*o);
    }
    objects_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
    // Callers that can do without an engine use currentOrNull, which gives null instead of
    // throwing.
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::createObject(std::string name, Transform* parent) {
    // A child belongs to its parent's scene, whichever scene is active; only a root goes to the
    // active one.
    Scene* scene = parent ? parent->object().scene() : active_;
    // With no active scene, addScene also makes the new one active, so later roots land in it too.
    if (!scene) scene = &addScene("Untitled", -1);
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    ref.scene_ = scene;
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.transform_.parent_ = parent;
        ref.transform_.moved_ = true;
        ref.transform_.insertInto(parent->kids(), parent->kids().size());
    } else {
        ref.transform_.insertInto(scene->roots_, scene->roots_.size());
    }
    // Worked out after linking, because the result depends on the parent.
    ref.updateActiveInHierarchy();
    return ref;
}

// Makes a root in the given scene, whether or not that scene is the active one.
SceneObject& Engine::createObjectIn(Scene& scene, std::string name) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    ref.scene_ = &scene;
    objects_.push_back(std::move(obj));
    ref.transform_.insertInto(scene.roots_, scene.roots_.size());
    return ref;
}

Scene& Engine::addScene(std::string name, int buildIndex) {
    sceneList_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene& s = *sceneList_.back();
    // The first scene added while none is active becomes the active one; later ones leave it
    // alone.
    if (!active_) active_ = &s;
    hierarchyChanged();  // the scenes' order is part of the hierarchy's order
    return s;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : sceneList_)
        if (!s->persistent_) out.push_back(s.get());
    return out;
}

void Engine::componentAttached(Component& c) {
    // During a build, awake must wait until references between the new objects are in place. The
    // queue holds weak references, as a component can be gone before its turn.
    if (building_ > 0) {
        pendingAwake_.emplace_back(&c);
        return;
    }
    if (c.object().activeInHierarchy()) {
        callEnable(c);
    }
}

// Brings a component on an active object up to date: awake once, then onEnable if it is enabled,
// then a place in the start queue. Each flag is set before its hook runs, so a hook that leads
// back here cannot run twice. A disabled component still gets awake. If awake calls
// setEnabled(false), the check after it fails and onEnable is skipped.
void Engine::callEnable(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c.typeName(), "awake", [&] { c.awake(); });
    }
    // awake may have disabled it, deactivated the object or destroyed it.
    if (!c.enabledCalled_ && c.isActiveAndEnabled()) {
        c.enabledCalled_ = true;
        guarded(c.typeName(), "onEnable", [&] { c.onEnable(); });
    }
    // Queued even while disabled: runStarts drops such an entry, and the next callEnable queues it
    // again.
    if (!c.started_ && !c.destroyed_) queueStart(c);
}

void Engine::callDisable(Component& c) {
    // Keeps the hooks in pairs: no onDisable without an onEnable before it.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guarded(c.typeName(), "onDisable", [&] { c.onDisable(); });
}

void Engine::refreshActivation(SceneObject& root) {
    // Nothing wakes during a build; the components are in pendingAwake_ and get their hooks later.
    if (building_ > 0) return;
    forEachInTree(root, [&](SceneObject& o) {
        bool active = o.activeInHierarchy();
        auto& comps = o.components_;
        // By index, with the size read anew each time, because a hook may attach a component and
        // make the vector move its storage.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            if (c.destroyed_) continue;
            if (!active) {
                // An inactive object loses its routines for good. Disabling just the component, in
                // the last branch, leaves them running.
                stopRoutine(c, 0);
                callDisable(c);
            } else if (c.enabled_) {
                callEnable(c);
            } else {
                callDisable(c);
            }
        }
    });
}

// Closes one level of a build, which may be nested. It wakes nothing itself: that is left to
// awakePending, which frame() calls.
void Engine::endBuild() {
    if (building_ > 0) --building_;
}

void Engine::awakePending() {
    // Awake may create more objects; they join the queue only while building, so loop.
    while (!pendingAwake_.empty()) {
        // Taken out as a batch, since a hook that builds objects appends to pendingAwake_ while
        // this loop runs.
        auto batch = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->destroyed_) continue;
            // Components on inactive objects leave the queue here without awake; refreshActivation
            // gives it to them once their object becomes active.
            if (c->object().activeInHierarchy()) callEnable(*c);
        }
    }
}

namespace {
// Copies components and children of `src` onto `dst`, recording every pair in `map`. The copy
// (rooted at `copyRoot`) may be placed inside the tree being copied; it is not copied again.
void copyTree(Engine& e, const SceneObject& src, SceneObject& dst, const Transform& copyRoot,
              std::unordered_map<Object*, Object*>& map, std::vector<Component*>& copies) {
    // Objects and components share one map from original to copy, so remapValue can look up either
    // kind of reference.
    map[const_cast<SceneObject*>(&src)] = &dst;
    dst.setTag(src.tag());
    Transform& dt = dst.transform();
    const Transform& st = src.transform();
    dt.setLocalPosition(st.localPosition());
    dt.setLocalRotation(st.localRotation());
    dt.setLocalScale(st.localScale());
    for (auto& c : src.components()) {
        // A destroyed component stays in the list until runDestroyQueue removes it, so it has to
        // be passed over.
        if (c->isDestroyedComponent()) continue;
        auto copy = c->classInfo().clone(*c);
        if (!copy) {
            log("instantiate: " + src.path() + ": component " + c->typeName() +
                " cannot be copied; left out");
            continue;
        }
        Component& placed = dst.attach(std::move(copy));
        map[c.get()] = &placed;
        copies.push_back(&placed);
    }
    for (Transform* ch : st.children()) {
        // When the copy is placed inside its own original, the walk would otherwise reach the copy
        // and go on copying its own output.
        if (ch->object().isDestroyed() || ch->isChildOf(copyRoot)) continue;
        SceneObject& child = e.createObject(ch->object().name(), &dt);
        // Set while the child has no components yet, so the ones attached next find the right
        // state.
        child.setActive(ch->object().activeSelf());
        copyTree(e, ch->object(), child, copyRoot, map, copies);
    }
}

void remapValue(const TypeDesc& t, void* v, const std::unordered_map<Object*, Object*>& map);

void remapFields(const ClassInfoBase& info, void* self, const std::unordered_map<Object*, Object*>& map) {
    // Only fields known to reflection are visited; a pointer kept in any other member still leads
    // to the original.
    for (auto& f : info.fields()) remapValue(*f.type, f.addr(self), map);
}

// Redirects references from the copied tree to their copies and leaves all others alone. If a
// button refers to a label in the same tree and to a camera outside it, the copied button gets the
// copied label but shares the camera. Lists and structs are followed down to the references inside
// them.
void remapValue(const TypeDesc& t, void* v, const std::unordered_map<Object*, Object*>& map) {
    switch (t.kind) {
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            Object* o = t.refGet(v);
            auto it = o ? map.find(o) : map.end();
            if (it != map.end()) t.refAssign(v, it->second);
            break;
        }
        case Kind::Event: {
            auto* ev = static_cast<SceneEvent*>(v);
            // A binding can point into the tree twice, by its target and by an object passed as
            // argument, so each is looked up separately.
            for (auto& b : ev->bindings) {
                auto it = b.target ? map.find(b.target.get()) : map.end();
                if (it != map.end()) b.target = Ref<SceneObject>(static_cast<SceneObject*>(it->second));
                if (auto* r = std::get_if<Ref<Object>>(&b.arg)) {
                    auto jt = r->get() ? map.find(r->get()) : map.end();
                    if (jt != map.end()) b.arg = Ref<Object>(jt->second);
                }
            }
            break;
        }
        case Kind::List: {
            size_t n = t.listSize(v);
            for (size_t i = 0; i < n; ++i) remapValue(*t.elem, t.listAt(v, i), map);
            break;
        }
        case Kind::Struct:
            remapFields(*t.cls(), v, map);
            break;
        default:
            break;
    }
}
}  // namespace

SceneObject& Engine::instantiate(const SceneObject& original, Transform* parent) {
    // Build the copy with hooks held back, remap inner references, then wake it as a whole.
    ++building_;
    SceneObject& root = createObject(original.name() + "(Clone)", parent);
    if (!parent) {
        // A root copy goes to the active scene, even if the original is persistent.
        root.transform().setLocalPosition(original.transform().position());
    }
    std::unordered_map<Object*, Object*> map;
    std::vector<Component*> copies;
    // Written directly and followed by a recalculation, so the copy has its final active state
    // before children and components are added beneath it.
    root.activeSelf_ = original.activeSelf();
    root.updateActiveInHierarchy();
    copyTree(*this, original, root, root.transform(), map, copies);
    // copyTree copied local values, which mean something else without the original's parent. With
    // an original at local x 2 under a plain parent at x 10, the root copy must be put at 12, not
    // 2. Scale stays the local one.
    if (!parent) {
        root.transform().setPosition(original.transform().position());
        root.transform().setRotation(original.transform().rotation());
    }
    // Done after the whole tree is copied, because a field may refer to an object that comes later
    // in the walk.
    for (Component* c : copies) remapFields(c->classInfo(), c->classInfo().self(*c), map);
    --building_;
    // Wake only the components of the copy (not other pending ones of a scene being built).
    for (Component* c : copies) {
        // Attaching put the component in pendingAwake_. It is taken out so that awake is not tried
        // a second time. Inside an outer build it goes back at the end of the queue and wakes with
        // the rest.
        std::erase_if(pendingAwake_, [c](const Ref<Component>& r) { return r.get() == c; });
        if (building_ == 0 && c->object().activeInHierarchy())
            callEnable(*c);
        else if (building_ > 0)
            pendingAwake_.emplace_back(c);
    }
    return root;
}

void Engine::markDestroyed(SceneObject& obj) {
    forEachInTree(obj, [&](SceneObject& o) {
        // Leaves only this object; the walk still goes on to its children.
        if (o.isDestroyed()) return;
        o.markDestroyedFlags();
        for (auto& c : o.components_) {
            stopRoutine(*c, 0);
            cancelInvoke(*c, {});
        }
    });
}

// The object counts as destroyed at once, and its routines and delayed calls end here. Its
// onDisable and onDestroy, and the freeing, wait for runDestroyQueue. A second call does nothing.
void Engine::destroy(SceneObject& obj) {
    if (obj.isDestroyed()) return;
    markDestroyed(obj);
    destroyQueue_.emplace_back(&obj);
}

void Engine::destroy(SceneObject& obj, float delay) {
    if (delay <= 0.0f) {
        destroy(obj);
        return;
    }
    // Due in game time, so a time scale of 0 holds it back. The weak reference lets the entry
    // lapse if the object goes earlier.
    delayedDestroys_.push_back({Ref<SceneObject>(&obj), time_.time + delay});
}

void Engine::destroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    componentFlagsChanged();
    stopRoutine(c, 0);
    cancelInvoke(c, {});
    componentDestroyQueue_.emplace_back(&c);
}

void Engine::dontDestroyOnLoad(SceneObject& obj) {
    // The whole tree moves, from its topmost parent down, even when obj is a child deep inside it.
    Transform& root = obj.transform().root();
    SceneObject& r = root.object();
    if (r.scene_ == persistent_) return;
    root.removeFrom(r.scene_->roots_);
    root.insertInto(persistent_->roots_, persistent_->roots_.size());
    // discardScene picks objects by scene_, so every one in the tree must change, not only the
    // root.
    forEachInTree(r, [&](SceneObject& o) { o.scene_ = persistent_; });
}

SceneObject* Engine::findImpl(std::string_view path, bool includeInactive) const {
    auto ok = [&](const SceneObject& o) {
        return !o.isDestroyed() && (includeInactive || o.activeInHierarchy());
    };
    // A bare name is looked for among all objects at any depth, and the one created first wins.
    if (path.find('/') == std::string_view::npos && path.find('[') == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->name_ == path && ok(*o)) return o.get();
        return nullptr;
    }
    // Path: first step among roots of the loaded scenes, then children; "name[i]" picks the
    // i-th of several same-named siblings.
    auto parseStep = [](std::string_view step, std::string_view& name, int& index) {
        index = 0;
        name = step;
        auto lb = step.rfind('[');
        if (lb != std::string_view::npos && step.back() == ']') {
            name = step.substr(0, lb);
            // For "Slot[2]" the bracket is at 4 and the size is 7, so one character is read from
            // position 5, giving 2: the third sibling named Slot. Text that is not a number gives
            // 0.
            index = std::atoi(std::string(step.substr(lb + 1, step.size() - lb - 2)).c_str());
        }
    };
    std::vector<std::string_view> steps;
    size_t start = 0;
    // The limit includes path.size() so that a trailing slash yields a last, empty step. "A/B"
    // gives A, then B, and start becomes 4, which ends the loop.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        steps.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // The persistent scene is in sceneList_ as well, so its roots can start a path too.
    std::vector<Transform*> level;
    for (auto& s : sceneList_)
        for (Transform* r : s->roots_) level.push_back(r);
    Transform* cur = nullptr;
    for (auto step : steps) {
        std::string_view name;
        int index;
        parseStep(step, name, index);
        const auto& candidates = cur ? cur->children() : level;
        Transform* found = nullptr;
        int seen = 0;
        for (Transform* t : candidates) {
            if (t->object().name_ != name || t->object().isDestroyed()) continue;
            // Counts only living siblings of this name. An index beyond the last one finds
            // nothing.
            if (seen++ == index) {
                found = t;
                break;
            }
        }
        // The walk does not go back: if the first root named A has no child B, "A/B" gives null
        // even when a second A has one.
        if (!found) return nullptr;
        cur = found;
    }
    return cur && ok(cur->object()) ? &cur->object() : nullptr;
}

SceneObject* Engine::find(std::string_view p) const {
    return findImpl(p, false);
}
SceneObject* Engine::findIncludingInactive(std::string_view p) const {
    return findImpl(p, true);
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

SceneObject* Engine::findOneWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Includes inactive objects and those marked destroyed but not freed yet.
std::vector<SceneObject*> Engine::allObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_) out.push_back(o.get());
    return out;
}

// Drops a scene without calling onDisable or onDestroy, unlike unloadScene. Everything is marked
// first, then systems and the update list let go of the objects, and only then is their memory
// released.
void Engine::discardScene(Scene& scene) {
    for (auto& o : objects_)
        if (o->scene_ == &scene) {
            o->markDestroyedFlags();
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                stopRoutine(*c, 0);
                cancelInvoke(*c, {});
            }
        }
    componentFlagsChanged();
    std::erase_if(pendingAwake_, [](const Ref<Component>& r) { return !r || r->isDestroyedComponent(); });
    std::vector<std::unique_ptr<SceneObject>> keep;
    for (auto& o : objects_) {
        if (o->scene_ == &scene) {
            for (auto& s : systems_) s.second->objectFreed(*o);
            // The update list holds plain pointers, so its entries must be blanked before the
            // components go.
            for (auto& c : o->components_) forgetComponent(*c);
        } else {
            keep.push_back(std::move(o));
        }
    }
    // Replacing the list frees the objects left behind in it, while their scene still exists.
    objects_ = std::move(keep);
    std::erase_if(sceneList_, [&](auto& s) { return s.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    hierarchyChanged();
}

void Engine::unloadScene(Scene& scene) {
    // Every object of the scene goes, with its hooks, at once.
    std::vector<SceneObject*> roots;
    // Copied because freeObject takes each root out of scene.roots_.
    for (Transform* r : scene.roots_) roots.push_back(&r->object());
    for (SceneObject* r : roots) {
        // All roots are marked before any hook runs, so a hook of the first root already sees the
        // others as destroyed.
        markDestroyed(*r);
    }
    for (SceneObject* r : roots) freeObject(*r, true);
    compactObjects();
    std::erase_if(sceneList_, [&](auto& s) { return s.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    hierarchyChanged();
}

void Engine::freeObject(SceneObject& obj, bool callHooks) {
    // Children first in the hooks? Unity-like order: the object, then its children.
    std::vector<SceneObject*> tree;
    // Gathered before the hooks, so the set to free stays the same even if a hook moves children
    // elsewhere.
    forEachInTree(obj, [&](SceneObject& o) { tree.push_back(&o); });
    if (callHooks) {
        for (SceneObject* o : tree)
            for (auto& c : o->components_) {
                callDisable(*c);
                // A component that never had awake gets no onDestroy either.
                if (c->awoken_) guarded(c->typeName(), "onDestroy", [&] { c->onDestroy(); });
            }
    }
    // Detach from the hierarchy.
    Transform& t = obj.transform_;
    // Unlinked after the hooks, which can therefore still reach the parent. Only the top needs it,
    // as the rest of the tree goes with it.
    if (t.parent_) {
        t.removeFrom(t.parent_->kids());
        t.parent_ = nullptr;
        t.moved_ = true;
    } else if (obj.scene_) {
        t.removeFrom(obj.scene_->roots_);
    }
    // Weak references read as null from here on, but the memory stays until compactObjects runs.
    for (SceneObject* o : tree) {
        for (auto& s : systems_) s.second->objectFreed(*o);
        for (auto& c : o->components_) c->severRefs();
        o->severRefs();
    }
}

void Engine::compactObjects() {
    // Freed objects have their liveness cleared; drop them in one pass over the list.
    std::erase_if(objects_, [this](auto& o) {
        // A target that is still set means the object was not severed and stays.
        if (o->liveness()->target != nullptr) return false;
        for (auto& c : o->components_) forgetComponent(*c);
        return true;
    });
}

// ---------------------------------------------------------------- delayed calls and routines

void Engine::scheduleInvoke(Component& c, std::string_view method, float delay, float rate) {
    if (c.destroyed_) return;
    // A negative delay counts as 0. The order number settles ties between equal due times and also
    // identifies the entry in runInvokes.
    invokes_.push_back(
        {Ref<Component>(&c), std::string(method), time_.time + std::max(0.0f, delay), rate, invokeOrder_++});
}

void Engine::cancelInvoke(const Component& c, std::string_view method) {
    // An empty method name matches every call of the component.
    std::erase_if(invokes_, [&](const Invocation& i) {
        return i.target.get() == &c && (method.empty() || i.method == method);
    });
}

bool Engine::isInvoking(const Component& c, std::string_view method) const {
    for (auto& i : invokes_)
        if (i.target.get() == &c && (method.empty() || i.method == method)) return true;
    return false;
}

RoutineId Engine::startRoutine(Component& c, Routine r) {
    if (r.done()) return 0;
    // The object must be active, but the component may be disabled.
    if (c.destroyed_ || !c.object().activeInHierarchy()) {
        log("startRoutine: " + c.typeName() + " on " + c.object().path() +
            " is inactive; routine not started");
        return 0;
    }
    RoutineId id = nextRoutine_++;
    // Held by pointer so the routine keeps its address when routines_ grows during a step.
    auto routine = std::make_unique<Routine>(std::move(r));
    // The body runs at once up to its first wait.
    if (!stepRoutine(c, *routine)) routines_.push_back({Ref<Component>(&c), id, std::move(routine)});
    return id;
}

void Engine::stopRoutine(const Component& c, RoutineId id) {
    // A routine may stop itself or a sibling from inside its own step: the frames are set aside
    // and freed once no routine is stepping, never under a body that is still running.
    for (auto& r : routines_)
        if (r.routine && r.owner.get() == &c && (id == 0 || r.id == id))
            stoppedRoutines_.push_back(std::move(r.routine));
    // The entry left in routines_ is now empty; runRoutines skips it and sweeps it out at the end
    // of its pass.
    if (steppingRoutines_ == 0) stoppedRoutines_.clear();
}

bool Engine::stepRoutine(const Component& owner, Routine& routine) {
    bool finished = true;
    // Steps can nest: a routine that starts another makes the depth 2. When the inner step ends it
    // is 1 and stopped frames are kept; at 0 they are freed.
    ++steppingRoutines_;
    const bool ok = guarded(owner.typeName(), "routine",
                            [&] { finished = routine.step(time_.time, time_.realTime, time_.frameCount); });
    if (--steppingRoutines_ == 0) stoppedRoutines_.clear();
    // A routine whose step failed counts as finished, so it is not stepped again.
    return !ok || finished;
}

void Engine::runInvokes() {
    // Due calls in order of due time, then of scheduling. Calls scheduled now wait for the next frame.
    const double now = time_.time;
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (invokes_[i].due <= now + 1e-6) due.push_back(i);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
        return invokes_[a].order < invokes_[b].order;
    });
    // Copies, because a called method may schedule or cancel and so change invokes_.
    std::vector<Invocation> calls;
    for (size_t i : due) calls.push_back(invokes_[i]);
    // Repeating ones are rescheduled before running, so a call may cancel itself.
    for (size_t i : due) {
        auto& inv = invokes_[i];
        // Counted from the due time, not from now, so late frames cause no drift: due 2.0 with
        // rate 0.5 gives 2.5 even if it runs at 2.03. The floor of 0.0001 keeps a rate of 0 moving
        // forward. An entry runs at most once per pass.
        if (inv.rate >= 0.0f)
            inv.due = inv.due + std::max(inv.rate, 1e-4f);
        else
            inv.method.clear();  // mark for removal
    }
    // Erased after the loop, since the positions in due would shift otherwise.
    std::erase_if(invokes_, [](const Invocation& i) { return i.method.empty(); });
    for (auto& call : calls) {
        Component* c = call.target.get();
        if (!c || c->destroyed_) continue;
        // Cancelled by an earlier call of this frame?
        if (call.rate >= 0.0f) {
            // A repeating entry stays in invokes_ unless cancelled, so a missing order number
            // means it was cancelled.
            bool still = false;
            for (auto& i : invokes_)
                if (i.order == call.order) still = true;
            if (!still) continue;
        }
        if (!callMethod(*c, call.method))
            log("invoke: " + c->typeName() + " on " + c->object().path() + " has no method " + call.method);
    }
}

void Engine::runRoutines() {
    // Routines started during this pass first step at once (in startRoutine); the pass covers
    // those present at its start.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        auto& r = routines_[i];
        if (!r.routine) continue;
        Component* owner = r.owner.get();
        // Catches owners that went away or became inactive without a stopRoutine call.
        if (!owner || owner->destroyed_ || !owner->object().activeInHierarchy()) {
            r.routine.reset();
            continue;
        }
        // Taken before the step because r may dangle once the body starts another routine and the
        // vector grows.
        Routine* routine = r.routine.get();
        const bool finished = stepRoutine(*owner, *routine);
        // The vector may have grown; index again.
        if (finished) routines_[i].routine.reset();
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.routine; });
}

// ---------------------------------------------------------------- frame

bool Engine::screenCovered() const {
    for (const auto& [type, s] : systems_)
        if (s->coversScreen()) return true;
    return false;
}

bool Engine::backToCover() {
    bool covered = false;
    for (const auto& entry : systems_) {
        System* s =
            entry.second.get();  // a plain variable: lambdas cannot take structured bindings in clang 14
        // Every covering system is asked to go back, not just the first one found.
        if (s->coversScreen()) {
            covered = true;
            guarded("System", "coverBack", [&] { s->coverBack(); });
        }
    }
    return covered;
}

void Engine::addSystem(Phase phase, std::unique_ptr<System> s, const std::type_info& t) {
    System* raw = s.get();
    auto key = std::type_index(t);
    auto it = systems_.find(key);
    // One system per type: a second one replaces the first. The old one's phase entries are plain
    // pointers, so they are removed before the assignment destroys it.
    if (it != systems_.end()) {
        for (auto p = phases_.begin(); p != phases_.end();)
            p = (p->second == it->second.get()) ? phases_.erase(p) : std::next(p);
        it->second = std::move(s);
    } else {
        systems_.emplace(key, std::move(s));
    }
    // A system with Phase::None can be found by type but runs in no phase.
    if (phase != Phase::None) phases_.emplace(phase, raw);
}

void Engine::runPhase(Phase p) {
    auto range = phases_.equal_range(p);
    // Copied so that a system registered during the run does not disturb the loop; it joins the
    // next time the phase runs.
    std::vector<System*> list;
    for (auto it = range.first; it != range.second; ++it) list.push_back(it->second);
    for (System* s : list) guarded(typeid(*s).name(), "run", [&] { s->run(*this); });
}

namespace {
// Min-heap order of the start pass: earliest created first.
bool laterStart(const std::uint64_t a0, const std::uint64_t a1, const std::uint64_t b0,
                const std::uint64_t b1) {
    // The object's serial decides, and the component's only breaks ties: object 5 with component 2
    // is later than object 3 with component 9.
    return a0 != b0 ? a0 > b0 : a1 > b1;
}
}  // namespace

void Engine::queueStart(Component& c) {
    // The flag keeps a component from being queued twice before its turn.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    StartEntry e{c.object().serial_, c.serial_, Ref<Component>(&c)};
    // During the pass, one that a walk of every object would still reach this time joins it: on
    // an object made before the pass, after the component being started.
    const bool joinsPass = inStartPass_ && e.object < startLimit_ &&
                           laterStart(e.object, e.component, startLast_[0], startLast_[1]);
    auto later = [](const StartEntry& a, const StartEntry& b) {
        return laterStart(a.object, a.component, b.object, b.component);
    };
    // Say the pass began with a limit of 20 and is starting a component on object 5. One woken on
    // object 8 joins this pass. One on object 3 has been passed, and one on object 25 is too new,
    // so both wait for the next runStarts.
    if (joinsPass) {
        startHeap_.push_back(std::move(e));
        std::push_heap(startHeap_.begin(), startHeap_.end(), later);
    } else {
        startQueue_.push_back(std::move(e));
    }
}

void Engine::runStarts() {
    // Only the queued components are looked at: after everything has started this is a check
    // of an empty list, whatever the number of objects.
    if (startQueue_.empty() || inStartPass_) return;
    auto later = [](const StartEntry& a, const StartEntry& b) {
        return laterStart(a.object, a.component, b.object, b.component);
    };
    startHeap_ = std::move(startQueue_);
    startQueue_.clear();
    std::make_heap(startHeap_.begin(), startHeap_.end(), later);
    inStartPass_ = true;
    // Objects made by start hooks get serials from this value up, which keeps them out of the
    // current pass.
    startLimit_ = nextSerial_;
    startLast_[0] = startLast_[1] = 0;
    while (!startHeap_.empty()) {
        std::pop_heap(startHeap_.begin(), startHeap_.end(), later);
        StartEntry e = std::move(startHeap_.back());
        startHeap_.pop_back();
        Component* c = e.target.get();
        if (!c) continue;
        // Cleared before the checks, so a component dropped here can be queued again later.
        c->startQueued_ = false;
        // Disabled or inactive now: queued again by its next onEnable.
        if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        startLast_[0] = e.object;
        startLast_[1] = e.component;
        // Set before start runs, so disabling and enabling inside it does not queue the component
        // again.
        c->started_ = true;
        // Listed ahead of the hook; as frame() runs updates after starts, the first update comes
        // in the same frame.
        if (c->classInfo().hasUpdate()) listForUpdate(*c);
        guarded(c->typeName(), "start", [&] { c->start(); });
    }
    inStartPass_ = false;
}

void Engine::listForUpdate(Component& c) {
    if (c.updateSlot_ != ~0u) return;
    const UpdateEntry e{&c, c.object().serial_, c.serial_};
    if (!updates_.empty()) {
        const UpdateEntry& last = updates_.back();
        // Appending is cheap, and a sort is needed only when the new entry belongs before the last
        // one.
        if (laterStart(last.object, last.component, e.object, e.component)) updatesUnsorted_ = true;
    }
    c.updateSlot_ = static_cast<std::uint32_t>(updates_.size());
    updates_.push_back(e);
}

void Engine::forgetComponent(Component& c) {
    if (c.updateSlot_ == ~0u) return;
    // Blanked rather than erased: erasing would shift the slots stored in other components and the
    // index of a running update pass.
    updates_[c.updateSlot_].target = nullptr;
    c.updateSlot_ = ~0u;
    ++deadUpdates_;
}

void Engine::tidyUpdates() {
    if (deadUpdates_ > 0) {
        std::erase_if(updates_, [](const UpdateEntry& e) { return e.target == nullptr; });
        deadUpdates_ = 0;
    }
    if (updatesUnsorted_) {
        std::sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            // The arguments are swapped to turn "later" into "earlier", which gives ascending
            // order.
            return laterStart(b.object, b.component, a.object, a.component);
        });
        updatesUnsorted_ = false;
    }
    // Removing and sorting both move entries, so each component's stored slot is renewed. Blank
    // entries are gone by now, so every target is set.
    for (size_t i = 0; i < updates_.size(); ++i)
        updates_[i].target->updateSlot_ = static_cast<std::uint32_t>(i);
}

void Engine::runUpdates() {
    // The list holds only started components that have an update, so objects without one cost
    // nothing here. Components started during the pass are appended and wait for the next frame.
    if (updatePasses_ == 0 && (deadUpdates_ > 0 || updatesUnsorted_)) tidyUpdates();
    // Counts passes that are nested, as when an update calls frame(). tidyUpdates must not move
    // entries under an outer loop.
    ++updatePasses_;
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read through the index each time, because the list may grow and entries may go blank
        // during the pass.
        Component* c = updates_[i].target;
        if (!c || !c->isActiveAndEnabled()) continue;
        guarded(c->typeName(), "update", [c] { c->update(); });
    }
    --updatePasses_;
}

std::uint32_t Engine::hierarchyRank(const Transform& t) {
    // Ranks are kept until the hierarchy version changes, so asking for many in a row costs one
    // walk.
    if (rankedVersion_ != hierarchyVersion_) {
        // One depth-first walk: scenes in load order, the persistent holder last.
        std::uint32_t next = 0;
        std::vector<Transform*> stack;
        auto walk = [&](const Scene& scene) {
            // Pushed in reverse so the first root is popped first. Roots A, with child B, and C
            // get ranks 0, 1 and 2.
            for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it) stack.push_back(*it);
            while (!stack.empty()) {
                Transform* x = stack.back();
                stack.pop_back();
                x->owner_->hierarchyRank_ = next++;
                const auto& kids = x->owner_->children_;
                for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
            }
        };
        for (auto& s : sceneList_)
            if (!s->persistent_) walk(*s);
        walk(*persistent_);
        rankedVersion_ = hierarchyVersion_;
    }
    return t.owner_->hierarchyRank_;
}

// Takes a released transform if there is one, then the next slot of the last chunk, then a new
// chunk. Chunks are never moved, so a Transform& stays valid while other objects are created.
Transform& Engine::acquireTransform(SceneObject& owner) {
    static_assert(std::is_trivially_destructible_v<Transform>,
                  "pooled transforms are dropped with their chunk");
    if (!freeTransforms_.empty()) {
        Transform& t = *freeTransforms_.back();
        freeTransforms_.pop_back();
        t.reset(owner);
        return t;
    }
    if (transformChunks_.empty() || transformsUsed_ == kTransformChunk) {
        transformChunks_.push_back(std::make_unique<TransformSlot[]>(kTransformChunk));
        transformsUsed_ = 0;
    }
    TransformSlot& slot = transformChunks_.back()[transformsUsed_++];
    return *std::construct_at(reinterpret_cast<Transform*>(slot.bytes), owner);
}

void Engine::releaseTransform(Transform& t) {
    // The slot is not destroyed, only put aside; acquireTransform resets it for its next owner.
    t.owner_ = nullptr;
    freeTransforms_.push_back(&t);
}

void Engine::runDestroyQueue() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->target) {
            it = delayedDestroys_.erase(it);
        } else if (it->due <= time_.time + 1e-6) {
            // This only marks and queues, so no hook runs while the delayed list is being walked.
            destroy(*it->target);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Hooks may destroy more; loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Moved out first, so components destroyed by the hooks below go into a fresh queue for
        // the next round.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            callDisable(*c);
            if (c->awoken_) guarded(c->typeName(), "onDestroy", [&] { c->onDestroy(); });
            // Weak references and the update list must let go before the erase below frees the
            // component.
            c->severRefs();
            forgetComponent(*c);
            auto& list = c->object().components_;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyQueue_);
        // Objects follow the components, so a component destroyed on its own has left its object
        // before that object's hooks run.
        destroyQueue_.clear();
        for (auto& r : objs)
            if (SceneObject* o = r.get()) freeObject(*o, true);
        compactObjects();
    }
}

void Engine::frame(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    time_.timeScale = std::max(0.0f, time_.timeScale);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    time_.realTime += dt;
    // With dt 0.02 and a scale of 0.5, deltaTime is 0.01 while realTime moves by 0.02. At scale 0
    // game time stands still, but updates and systems still run.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;

    // The order matters: what a scene change queues can awake, start and have its first update
    // within this one frame.
    scenes_->processPending();
    awakePending();
    runStarts();
    runPhase(Phase::Input);
    runUpdates();
    runInvokes();
    runRoutines();
    runPhase(Phase::Tween);
    runPhase(Phase::Animation);
    runPhase(Phase::Particles);
    runPhase(Phase::Physics);
    // Runs after the game code, so objects destroyed earlier in this frame are gone before
    // anything is drawn.
    runDestroyQueue();
    runPhase(Phase::EndOfFrame);
    runPhase(Phase::Draw);
    runPhase(Phase::Gui);
}

// Repaints without moving time or running any update.
void Engine::drawOnly() {
    runPhase(Phase::Draw);
    runPhase(Phase::Gui);
}

void Engine::runFrames(int n) {
    // quit_ is checked before each frame, so a request made during one lets it finish and skips
    // the rest.
    for (int i = 0; i < n && !quit_; ++i) frame(fixedStep_);
}

}  // namespace tl
