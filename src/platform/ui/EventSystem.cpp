/*
 * Turns queued pointer and key inputs into handler calls, once per Input phase. run() takes the
 * queue in order; during a gesture makeData() packs the positions with a fresh hit test,
 * handlerFor() climbs from the hit object to one that takes the event, and send() calls the
 * handlers there. A single gesture is tracked in down_, dragging_, pressed_ and dragTarget_:
 * handleDown() fills them, handleMove() may turn the press into a drag, and handleUp() clears them
 * before it calls handlers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/render/Order.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiTree.h"

namespace tl {
namespace {

// Where a graphic lies in the drawing order, for graphics the pointer can reach: the
// top-level canvas's sorting order, the hierarchy key, then -1 and the graphic's place on its
// object.
// False when the pointer cannot reach it (inactive, destroyed, under a group that blocks no
// pointer, or under no enabled canvas).
bool reachableKey(const Graphic& g, Engine& e, std::vector<int>& key) {
    const SceneObject& obj = g.object();
    if (obj.isDestroyed() || !obj.activeInHierarchy()) return false;
    const Canvas* top = nullptr;
    // The walk goes on to the root, so the last canvas found is the outermost one, and one enabled
    // group that does not block the pointer, at any height, rules the graphic out.
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        for (auto* grp : t->object().getComponents<UiGroup>())
            if (grp->enabled() && !grp->blocksPointer()) return false;
        if (auto* c = t->object().getComponent<Canvas>()) top = c;
    }
    if (!top || !top->enabled()) return false;
    key.clear();
    key.push_back(top->sortingOrder);
    for (int k : hierarchyKey(obj, e)) key.push_back(k);
    // An object's graphics draw before its children (whose keys go on with indices >= 0).
    int index = 0;
    for (const auto& c : obj.components()) {
        if (c.get() == &g) break;
        ++index;
    }
    // With sorting order 5 and hierarchy key 0, 2, a graphic that is its object's second component
    // gets 5, 0, 2, -1, 1. A graphic on that object's first child has 0 where this key has -1, so
    // it ranks above.
    key.push_back(-1);
    key.push_back(index);
    return true;
}

bool live(const Component& c) {
    return !c.isDestroyedComponent() && c.isActiveAndEnabled();
}

}  // namespace

EventSystem& EventSystem::of(Engine& e) {
    EventSystem& es = e.system<EventSystem>();
    es.engine_ = &e;
    return es;
}

bool EventSystem::keyPressed(Key k) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), k) != keysThisFrame_.end();
}

void EventSystem::useKey(Key k) {
    // Removes every copy recorded so far in this frame; a second press still waiting in the queue
    // is recorded anew. handleKey() does not consult this list, so the remaining key handlers
    // still get onKeyDown.
    keysThisFrame_.erase(std::remove(keysThisFrame_.begin(), keysThisFrame_.end(), k), keysThisFrame_.end());
}

glm::vec3 EventSystem::screenToWorld(const glm::vec2& screen) const {
    Engine& e = engine_ ? *engine_ : Engine::current();
    CameraView v = Camera::mainView(e);
    glm::vec3 p0 = v.screenToWorld(screen.x, screen.y, 0.0f);
    glm::vec3 dir = v.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // The point sought is p0 + s * dir with z = 0: p0.z = -10 and dir.z = 1 give s = 10. A view
    // direction parallel to the plane has no such point, so p0 is returned unchanged.
    if (std::abs(dir.z) < 1e-6f) return p0;
    return p0 + dir * (-p0.z / dir.z);
}

SceneObject* EventSystem::raycast(const glm::vec2& screen) const {
    glm::vec3 w = screenToWorld(screen);
    return raycastWorld({w.x, w.y});
}

SceneObject* EventSystem::raycastWorld(const glm::vec2& p) const {
    Engine& e = engine_ ? *engine_ : Engine::current();
    auto* targets = e.findSystem<uitree::PointerTargets>();
    if (!targets) return nullptr;
    // Test every enabled graphic against its rectangle (siblings share their parent's map);
    // only the few under the point are checked for reachability and drawing order.
    const Transform* memoParent = nullptr;
    Affine2 memo;
    const Graphic* best = nullptr;
    std::vector<int> bestKey, key;
    for (const Graphic* g : targets->list()) {
        if (!g->pointerTarget) continue;
        const Transform& t = g->transform();
        const Transform* parent = t.parent();
        Affine2 a = localAffine(t);
        if (parent) {
            if (parent != memoParent) {
                memo = worldAffine(*parent);
                memoParent = parent;
            }
            a = memo.then(a);
        }
        glm::vec2 lo, hi;
        if (const RectTransform* rt = g->rectTransform()) {
            // The pivot is the local origin: size 100 x 40 with pivot (0.5, 0) spans -50..50 in x
            // and 0..40 in y. Negative sizes count as zero.
            glm::vec2 size = glm::max(rt->size, glm::vec2(0.0f));
            lo = -rt->pivot * size;
            hi = lo + size;
        } else {
            glm::vec2 size = g->naturalSize();
            lo = -0.5f * size;
            hi = 0.5f * size;
        }
        glm::vec2 local;
        // The point is brought into the graphic's own space, so a rotated or scaled graphic needs
        // only a plain box test. Points on the edge are inside.
        if (!a.invert(p, local) || local.x < lo.x || local.x > hi.x || local.y < lo.y || local.y > hi.y)
            continue;
        if (!reachableKey(*g, e, key)) continue;
        // The larger key is drawn later and wins; on equal keys the graphic found first stays.
        // After the swap key holds old contents, which reachableKey() clears before filling it.
        if (!best || key > bestKey) {
            best = g;
            bestKey.swap(key);
        }
    }
    return best ? &best->object() : nullptr;
}

SceneObject* EventSystem::handlerFor(SceneObject* from, unsigned events) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (!live(*c)) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                if (h->pointerEvents() & events) return &t->object();
        }
    }
    return nullptr;
}

void EventSystem::run(Engine& e) {
    engine_ = &e;
    keysThisFrame_.clear();
    // Inputs queued while these are handled wait for the next frame.
    std::deque<Input> inputs;
    inputs.swap(queue_);
    // A full-screen cover (an advert) takes the pointer and the keys from the game: a gesture
    // under way is cancelled, new ones are dropped, and the back key goes to the cover.
    if (e.screenCovered()) {
        if (down_) handleUp(lastScreen_, true);
        for (const Input& in : inputs)
            if (in.kind == InputKind::KeyDown) e.backToCover();
        return;
    }
    for (const Input& in : inputs) {
        if (in.kind != InputKind::KeyDown) ++pointerInputs_;
        switch (in.kind) {
            case InputKind::Down:
                handleDown(in.screen);
                break;
            case InputKind::Move:
                handleMove(in.screen);
                break;
            case InputKind::Up:
                handleUp(in.screen, false);
                break;
            case InputKind::Cancel:
                // The position stored with a cancel dates from when it was queued. Moves handled
                // since then may have changed lastScreen_, and using that keeps the final delta at
                // zero.
                handleUp(lastScreen_, true);
                break;
            case InputKind::KeyDown:
                handleKey(in.key);
                break;
        }
    }
}

// Call this before lastScreen_ and lastWorld_ are updated, since both deltas are measured from
// them. The hit test runs anew on each call, so hit is what lies under the pointer now, not what
// was pressed.
PointerData EventSystem::makeData(const glm::vec2& screen) {
    PointerData d;
    d.screen = screen;
    d.pressScreen = pressScreen_;
    d.world = screenToWorld(screen);
    d.delta = screen - lastScreen_;
    d.worldDelta = d.world - lastWorld_;
    d.pressed = pressed_;
    if (dragging_) d.dragged = dragTarget_;
    d.hit = raycastWorld({d.world.x, d.world.y});
    d.dragging = dragging_;
    return d;
}

void EventSystem::send(SceneObject* target, unsigned event, Hook hook, PointerData& d, const char* name) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) return;
    // Snapshot: handlers added or removed by a handler take effect after this dispatch.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (const auto& c : target->components()) {
        if (!live(*c)) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
            if (h->pointerEvents() & event) handlers.emplace_back(Ref<Component>(c.get()), h);
    }
    for (auto& entry : handlers) {
        Component* c = entry.first.get();
        PointerHandler* h = entry.second;
        // An earlier handler may have destroyed or disabled this component. The Ref must be
        // checked before h is used, because h is a plain pointer into the same component.
        if (!c || !live(*c)) continue;
        guarded(c->typeName(), name, [&] { (h->*hook)(d); });
    }
}

void EventSystem::handleDown(const glm::vec2& screen) {
    if (down_) handleUp(lastScreen_, true);  // a press without its release: drop the old gesture
    // Set before makeData() so that a press reports zero movement, whatever the pointer's previous
    // position.
    lastScreen_ = screen;
    lastWorld_ = screenToWorld(screen);
    pressScreen_ = screen;
    down_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    PointerData d = makeData(screen);
    SceneObject* hit = d.hit.get();
    // The two searches can end on different objects: a button inside a draggable list takes the
    // press while the list becomes the drag target.
    pressed_ = handlerFor(hit, kPressEvents);
    dragTarget_ = handlerFor(hit, kDragEvents);
    d.pressed = pressed_;
    // Recorded before any handler runs, and also when nothing was hit, so the count changes with
    // each press.
    lastPress_.count += 1;
    lastPress_.world = d.world;
    lastPress_.pressed = pressed_;
    lastPress_.dragTarget = dragTarget_;
    send(pressed_.get(), kPointerDown, &PointerHandler::onPointerDown, d, "onPointerDown");
}

void EventSystem::handleMove(const glm::vec2& screen) {
    if (!down_) {
        lastScreen_ = screen;
        lastWorld_ = screenToWorld(screen);
        return;
    }
    PointerData d = makeData(screen);
    lastScreen_ = screen;
    lastWorld_ = d.world;
    SceneObject* drag = dragTarget_.get();
    // The distance is measured from the press, not the last move: with a threshold of 10, a press
    // at (100, 100) and a move to (106, 108) is exactly 10 and begins the drag.
    if (!dragging_ && drag && drag->activeInHierarchy() &&
        glm::length(screen - pressScreen_) >= dragThreshold) {
        dragging_ = true;
        eligibleForClick_ = false;
        // The drag takes over: a different pressed object is released now and gets no click.
        if (pressed_ && pressed_.get() != drag) {
            SceneObject* p = pressed_.get();
            // Cleared before the call, so the later handleUp() does not release this object a
            // second time.
            pressed_ = {};
            d.pressed = {};
            send(p, kPointerUp, &PointerHandler::onPointerUp, d, "onPointerUp");
        }
        // d was built while dragging_ was still false, so its drag fields are filled in here. The
        // same move then also sends onDrag.
        d.dragged = dragTarget_;
        d.dragging = true;
        send(drag, kBeginDrag, &PointerHandler::onBeginDrag, d, "onBeginDrag");
    }
    if (dragging_) send(dragTarget_.get(), kDrag, &PointerHandler::onDrag, d, "onDrag");
}

void EventSystem::handleUp(const glm::vec2& screen, bool cancelled) {
    if (!down_) return;
    PointerData d = makeData(screen);
    lastScreen_ = screen;
    lastWorld_ = d.world;
    SceneObject* pressed = pressed_.get();
    // A click needs the release to resolve to the same handler object, not the same graphic:
    // pressing a button's icon and releasing on its label still clicks the button. A drag that
    // began has already cleared eligibleForClick_.
    bool click =
        !cancelled && pressed && eligibleForClick_ && handlerFor(d.hit.get(), kPressEvents) == pressed;
    bool wasDragging = dragging_;
    Ref<SceneObject> drag = dragTarget_;
    reset();  // handlers may start a new gesture
    if (wasDragging) ++dragsEnded_;
    send(pressed, kPointerUp, &PointerHandler::onPointerUp, d, "onPointerUp");
    if (click) send(pressed, kPointerClick, &PointerHandler::onPointerClick, d, "onPointerClick");
    if (wasDragging) send(drag.get(), kEndDrag, &PointerHandler::onEndDrag, d, "onEndDrag");
}

void EventSystem::reset() {
    down_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    pressed_ = {};
    dragTarget_ = {};
}

void EventSystem::handleKey(Key k) {
    keysThisFrame_.push_back(k);
    Engine& e = engine_ ? *engine_ : Engine::current();
    // Handlers are gathered from all active objects before the first call, so objects created by a
    // handler do not receive this key.
    std::vector<std::pair<Ref<Component>, KeyHandler*>> handlers;
    for (SceneObject* o : e.allObjects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (live(*c))
                if (auto* h = dynamic_cast<KeyHandler*>(c.get()))
                    handlers.emplace_back(Ref<Component>(c.get()), h);
    }
    for (auto& entry : handlers) {
        Component* c = entry.first.get();
        KeyHandler* h = entry.second;
        if (!c || !live(*c)) continue;
        guarded(c->typeName(), "onKeyDown", [&] { h->onKeyDown(k); });
    }
}

}  // namespace tl
