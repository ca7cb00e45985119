/*
 * A scene object owns its components and borrows its transform from the engine's pool for as long
 * as it lives. Whether it is effectively active is cached on the object and its transform and
 * pushed down the tree when an input changes, so readers need no walk up the parents. Changes set
 * the flags first and then let the engine act on them. The helpers at the end let reference fields
 * and argument conversion accept either an object or one of its components.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tl {

// Members are initialised in declaration order, so acquireTransform gets this object before its
// scene, name and child list exist and must not read them.
SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine),
      serial_(engine.nextObjectSerial()),
      transform_(engine.acquireTransform(*this)),
      name_(std::move(name)) {}

SceneObject::~SceneObject() {
    engine_->releaseTransform(transform_);
}

void SceneObject::updateActiveInHierarchy() {
    const Transform* p = transform_.parent_;
    // Reads the parent's cached flag, so the parent must be current first; the recursion below
    // goes top down for that reason. Switching off Canvas makes Panel inactive while Panel's own
    // activeSelf_ stays true.
    const bool on = activeSelf_ && !destroyed_ && (!p || p->activeInHierarchy_);
    activeInHierarchy_ = on;
    transform_.activeInHierarchy_ = on;
    for (Transform* c : children_) c->owner_->updateActiveInHierarchy();
}

void SceneObject::markDestroyedFlags() {
    destroyed_ = true;
    activeInHierarchy_ = false;
    transform_.destroyed_ = true;
    transform_.activeInHierarchy_ = false;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on || isDestroyed()) return;
    activeSelf_ = on;
    updateActiveInHierarchy();
    // Comes after the flags of the whole subtree are final.
    engine_->refreshActivation(*this);
}

bool SceneObject::isPersistent() const {
    return scene_ && scene_->isPersistent();
}

std::string SceneObject::path() const {
    std::string p = name_;
    // Ancestors are put in front one by one: "girl", "Panel/girl", "Canvas/Panel/girl".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Owner and serial are set before componentAttached, so the engine receives a component that
    // already knows its object.
    c->object_ = this;
    c->serial_ = engine_->nextObjectSerial();
    components_.push_back(std::move(c));
    engine_->componentAttached(ref);
    return ref;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->classInfo().isA(typeName)) return c.get();
    return nullptr;
}

TypeDesc FieldTraits<Ref<SceneObject>>::make() {
    TypeDesc d{Kind::ObjectRef, "SceneObject"};
    d.refAssign = [](void* f, Object* o) {
        SceneObject* so = detail::asSceneObject(o);
        static_cast<Ref<SceneObject>*>(f)->set(so);
        // Assigning null succeeds and clears the reference; an object that is neither a scene
        // object nor a component also clears it but reports false.
        return so != nullptr || o == nullptr;
    };
    d.refGet = [](const void* f) -> Object* { return static_cast<const Ref<SceneObject>*>(f)->get(); };
    return d;
}

namespace detail {
std::span<const std::unique_ptr<Component>> componentsOf(Object* o) {
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so->components();
    return {};
}
SceneObject* asSceneObject(Object* o) {
    if (!o) return nullptr;
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
    if (auto* c = dynamic_cast<Component*>(o)) return &c->object();
    return nullptr;
}
void throwArgMismatch(const Arg& a, const char* expected) {
    throw std::invalid_argument(std::string("argument of kind ") + argKindName(a) +
                                " does not fit parameter " + expected);
}
}  // namespace detail

const char* argKindName(const Arg& a) {
    // The cases follow the order of Arg's alternatives and must change with it.
    switch (a.index()) {
        case 0:
            return "none";
        case 1:
            return "int";
        case 2:
            return "float";
        case 3:
            return "bool";
        case 4:
            return "string";
        default:
            return "object";
    }
}

}  // namespace tl
