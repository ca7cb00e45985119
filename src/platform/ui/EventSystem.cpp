#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/ui/Layout.h"
#include "platform/ui/UiTree.h"

namespace tl {
namespace {

using uitree::Affine2;

// Reverse drawing order below `obj` (children last to first, each subtree before its parent's
// own graphics). `world` maps obj's local space to world units.
SceneObject* hitNode(SceneObject& obj, const Affine2& world, const glm::vec2& p) {
    const uitree::NodeParts parts = uitree::partsOf(obj);
    if (!parts.blocksPointer) return nullptr;
    const auto& children = obj.transform().children();
    for (size_t i = children.size(); i-- > 0;) {
        Transform* ct = children[i];
        SceneObject& child = ct->object();
        if (!child.activeSelf() || child.isDestroyed()) continue;
        if (SceneObject* hit = hitNode(child, world.then(uitree::localAffine(*ct)), p)) return hit;
    }
    if (parts.graphicCount == 0) return nullptr;
    glm::vec2 local;
    if (!world.invert(p, local)) return nullptr;
    for (int i = parts.graphicCount; i-- > 0;) {
        const Graphic& g = *parts.graphics[i];
        if (!g.pointerTarget) continue;
        glm::vec2 lo, hi;
        uitree::graphicRect(parts, g, lo, hi);
        if (local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y) return &obj;
    }
    return nullptr;
}

bool live(const Component& c) { return !c.isDestroyedComponent() && c.isActiveAndEnabled(); }

}  // namespace

EventSystem& EventSystem::of(Engine& e) {
    EventSystem& es = e.system<EventSystem>(Phase::Input);
    es.engine_ = &e;
    return es;
}

bool EventSystem::keyPressed(Key k) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), k) != keysThisFrame_.end();
}

glm::vec3 EventSystem::screenToWorld(const glm::vec2& screen) const {
    Engine& e = engine_ ? *engine_ : Engine::current();
    CameraView v = Camera::mainView(e);
    glm::vec3 p0 = v.screenToWorld(screen.x, screen.y, 0.0f);
    glm::vec3 dir = v.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(dir.z) < 1e-6f) return p0;
    return p0 + dir * (-p0.z / dir.z);
}

SceneObject* EventSystem::raycast(const glm::vec2& screen) const {
    glm::vec3 w = screenToWorld(screen);
    return raycastWorld({w.x, w.y});
}

SceneObject* EventSystem::raycastWorld(const glm::vec2& p) const {
    Engine& e = engine_ ? *engine_ : Engine::current();
    auto canvases = Canvas::inDrawOrder(e);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (SceneObject* hit = hitNode(c->object(), uitree::worldAffine(c->transform()), p)) return hit;
    }
    return nullptr;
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
    for (const Input& in : inputs) {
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
                handleUp(lastScreen_, true);
                break;
            case InputKind::KeyDown:
                handleKey(in.key);
                break;
        }
    }
}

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
    for (auto& [ref, h] : handlers) {
        Component* c = ref.get();
        if (!c || !live(*c)) continue;
        guarded(c->typeName(), name, [&] { (h->*hook)(d); });
    }
}

void EventSystem::handleDown(const glm::vec2& screen) {
    if (down_) handleUp(lastScreen_, true);  // a press without its release: drop the old gesture
    lastScreen_ = screen;
    lastWorld_ = screenToWorld(screen);
    pressScreen_ = screen;
    down_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    PointerData d = makeData(screen);
    SceneObject* hit = d.hit.get();
    pressed_ = handlerFor(hit, kPressEvents);
    dragTarget_ = handlerFor(hit, kDragEvents);
    d.pressed = pressed_;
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
    if (!dragging_ && drag && drag->activeInHierarchy() && glm::length(screen - pressScreen_) >= dragThreshold) {
        dragging_ = true;
        eligibleForClick_ = false;
        // The drag takes over: a different pressed object is released now and gets no click.
        if (pressed_ && pressed_.get() != drag) {
            SceneObject* p = pressed_.get();
            pressed_ = {};
            d.pressed = {};
            send(p, kPointerUp, &PointerHandler::onPointerUp, d, "onPointerUp");
        }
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
    bool click = !cancelled && pressed && eligibleForClick_ &&
                 handlerFor(d.hit.get(), kPressEvents) == pressed;
    bool wasDragging = dragging_;
    Ref<SceneObject> drag = dragTarget_;
    reset();  // handlers may start a new gesture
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
    std::vector<std::pair<Ref<Component>, KeyHandler*>> handlers;
    for (SceneObject* o : e.allObjects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (live(*c))
                if (auto* h = dynamic_cast<KeyHandler*>(c.get())) handlers.emplace_back(Ref<Component>(c.get()), h);
    }
    for (auto& [ref, h] : handlers) {
        Component* c = ref.get();
        if (!c || !live(*c)) continue;
        guarded(c->typeName(), "onKeyDown", [&] { h->onKeyDown(k); });
    }
}

}  // namespace tl
