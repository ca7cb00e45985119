// References of scene data: paths to objects and components, and event bindings, settled once
// the whole tree of a file is built.
#include "platform/io/detail/SceneBuild.h"

namespace tl {

using namespace scenetext;

// Finds the object at a reference path: the first step among `roots`, or among the children of
// `start` when given. Null with a reason (empty when an earlier error already covers it).
SceneObject* SceneBuild::resolve(const std::vector<Transform*>& roots, std::string_view path,
                                 std::string& error, const Transform* start) const {
    if (path.empty()) {
        error = "empty path";
        return nullptr;
    }
    const Transform* cur = start;
    size_t from = 0;
    // The bound is inclusive so that a trailing slash gives one last empty step, which parseStep
    // refuses: "Canvas/" is an error, not another spelling of "Canvas".
    while (from <= path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string_view::npos) slash = path.size();
        std::string_view step = path.substr(from, slash - from);
        from = slash + 1;
        std::string_view name;
        size_t index;
        if (!parseStep(step, name, index)) {
            error = "bad step " + inQuotes(step) + " in path " + inQuotes(path);
            return nullptr;
        }
        // Without a start, the first step searches the roots; later steps search the children of
        // the object just found.
        const auto& candidates = cur ? cur->children() : roots;
        const Transform* found = nullptr;
        // Counts live objects of this name in list order, so the index is among namesakes, not
        // among all children: for "Dustbin[1]" the first Dustbin is passed over and the second
        // taken. When the index is too high, the loop ends with seen holding the full number of
        // namesakes, which the message quotes.
        size_t seen = 0;
        for (const Transform* t : candidates) {
            if (t->object().name() != name || t->object().isDestroyed()) continue;
            if (seen++ == index) {
                found = t;
                break;
            }
        }
        if (!found) {
            // Inside a stand-in for a prefab that failed, the first error says it all.
            if (cur && incomplete_.count(&cur->object()))
                error.clear();
            else if (seen > 0)
                error = "no object at " + inQuotes(path) + ": " +
                        (cur ? inQuotes(cur->object().name()) + " has " : std::string("there are ")) +
                        std::to_string(seen) + (cur ? " children" : " root objects") + " named " +
                        inQuotes(name);
            else if (cur)
                error = "no object at " + inQuotes(path) + ": " + inQuotes(cur->object().name()) +
                        " has no child " + inQuotes(name);
            else
                error = "no object at " + inQuotes(path) + ": no root object " + inQuotes(name);
            return nullptr;
        }
        cur = found;
    }
    // cur is not null here: a non-empty path runs the loop at least once, and each pass either
    // sets cur or returns.
    return &cur->object();
}

// Must run after the objects are in place, as a reference may name one that comes later in the
// file. A failed entry is reported and skipped, so the rest are still checked. The addresses held
// by the entries must still be valid here.
void SceneBuild::settle(PendingList& pend, const std::vector<Transform*>& roots) {
    // Copy the roots: settling creates nothing, but the caller's list may be a live one.
    const std::vector<Transform*> scope = roots;
    for (const Pending& p : pend) {
        if (p.binding) {
            settleBinding(p, scope);
            continue;
        }
        std::string err;
        SceneObject* o = resolve(scope, p.path, err);
        if (!o) {
            if (!err.empty()) fail(*p.file, p.object, p.slot, err);
            continue;
        }
        // refAssign is the type check as well: its false is reported as a missing component. The
        // report is dropped for an object in incomplete_, since an earlier error already covers
        // it.
        if (!p.type->refAssign(p.addr, o) && !incomplete_.count(o))
            fail(*p.file, p.object, p.slot,
                 inQuotes(p.path) + " has no " + classNameOf(*p.type) + " component");
    }
    pend.clear();
}

// Nothing is written to the binding until its keys and its method have both passed. The argument
// comes last because the method's parameter kind decides how it is read.
void SceneBuild::settleBinding(const Pending& p, const std::vector<Transform*>& scope) {
    Where w{*p.file, p.object};
    const std::string& slot = p.slot;
    BindingKeys keys;
    if (!readBindingKeys(p.entry, w, slot, scope, keys)) return;
    const MethodInfo* m = bindingMethod(keys, w, slot);
    if (!m) return;
    EventBinding& b = *p.binding;
    b.target = keys.target;
    b.component = keys.component;
    b.method = keys.method;
    b.dynamic = keys.dynamic;
    bindingArg(b, *m, keys, w, slot, scope);
}

// Reads the keys of a binding {"target", "component", "method", "arg", "dynamic"}; false after
// reporting every faulty key.
bool SceneBuild::readBindingKeys(Json s, const Where& w, const std::string& slot,
                                 const std::vector<Transform*>& scope, BindingKeys& keys) {
    if (!s.isObject()) return fail(w, slot, expected("an object {\"target\", \"method\", ...}", s)), false;
    // ok gathers failures instead of returning at the first, so one pass reports each faulty key
    // of the binding.
    bool ok = true;
    for (auto [k, v] : s.members())
        if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic") {
            fail(w, dotted(slot, k), "unknown key");
            ok = false;
        }
    Json tit = s.get("target"), cit = s.get("component"), mit = s.get("method"), dit = s.get("dynamic");
    keys.arg = s.get("arg");
    if (!tit) {
        fail(w, slot, "missing \"target\"");
        ok = false;
    } else if (!tit.isString()) {
        fail(w, dotted(slot, "target"), expected("a path", tit));
        ok = false;
    } else {
        std::string err;
        keys.target = resolve(scope, tit.str(), err);
        if (!keys.target) {
            // An empty reason still fails the binding, but without a second message.
            if (!err.empty()) fail(w, dotted(slot, "target"), err);
            ok = false;
        }
    }
    if (!mit) {
        fail(w, slot, "missing \"method\"");
        ok = false;
    } else if (!mit.isString()) {
        fail(w, dotted(slot, "method"), expected("a string", mit));
        ok = false;
    }
    // The name kSceneObjectBinding stands for the target itself, so it passes without a registry
    // lookup; other names must be registered types. Whether the target really has the component is
    // checked later, in bindingMethod. Without this key keys.component stays empty, which makes
    // bindingMethod search the target's components.
    if (cit) {
        if (!cit.isString()) {
            fail(w, dotted(slot, "component"), expected("a component type", cit));
            ok = false;
        } else if (cit.str() != kSceneObjectBinding && !r_.registry_.find(cit.str())) {
            fail(w, dotted(slot, "component"), "unknown component type " + cit.text());
            ok = false;
        } else {
            keys.component = cit.str();
        }
    }
    if (dit) {
        if (!dit.isBool()) {
            fail(w, dotted(slot, "dynamic"), expected("a boolean", dit));
            ok = false;
        } else {
            keys.dynamic = dit.boolean();
        }
    }
    // Only past this point are mit and tit known to be present and strings, so their text is read
    // after it.
    if (!ok) return false;
    keys.method = mit.str();
    keys.targetPath = tit.str();
    return true;
}

// The method a binding calls: on the named component of its target, on the target itself
// ("SceneObject"), or on the first component of the target that has it; null after reporting.
const MethodInfo* SceneBuild::bindingMethod(const BindingKeys& keys, const Where& w,
                                            const std::string& slot) {
    const std::string& method = keys.method;
    const std::string& component = keys.component;
    const MethodInfo* m = nullptr;
    if (component == kSceneObjectBinding) {
        m = sceneObjectMethod(method);
        if (!m) fail(w, dotted(slot, "method"), component + " has no method " + inQuotes(method));
        return m;
    }
    // A named component is the only place searched: if it lacks the method, other components that
    // have it are not tried.
    if (!component.empty()) {
        Component* c = keys.target->getComponent(component);
        if (!c) {
            if (!incomplete_.count(keys.target))
                fail(w, dotted(slot, "component"),
                     inQuotes(keys.targetPath) + " has no " + component + " component");
            return nullptr;
        }
        m = c->classInfo().method(method);
        if (!m) fail(w, dotted(slot, "method"), component + " has no method " + inQuotes(method));
        return m;
    }
    // Component order decides when several have the method: the first one wins. The choice is not
    // recorded, as the binding keeps its empty component name.
    for (auto& c : keys.target->components())
        if ((m = c->classInfo().method(method))) break;
    // A miss on an incomplete object gives null without a message, and settleBinding then leaves
    // the binding as it was.
    if (!m && !incomplete_.count(keys.target))
        fail(w, dotted(slot, "method"),
             "no component of " + inQuotes(keys.targetPath) + " has a method " + inQuotes(method));
    return m;
}

// The binding's argument, read by the method's parameter; a dynamic binding takes none.
void SceneBuild::bindingArg(EventBinding& b, const MethodInfo& m, const BindingKeys& keys, const Where& w,
                            const std::string& slot, const std::vector<Transform*>& scope) {
    const std::string& method = keys.method;
    const bool hasArg = static_cast<bool>(keys.arg);
    // The event supplies the value of a dynamic binding, so the method must have a parameter and
    // the data must not carry an argument of its own.
    if (keys.dynamic) {
        if (m.param == ParamKind::None)
            return fail(w, dotted(slot, "dynamic"),
                        "method " + inQuotes(method) + " takes no argument to receive");
        if (hasArg)
            return fail(w, dotted(slot, "arg"), "a dynamic binding takes its argument from the event");
        return;
    }
    // Without an argument b.arg is left as it stands, whatever the parameter kind, and no error is
    // raised.
    if (!hasArg) return;
    Json a = keys.arg;
    const std::string aslot = dotted(slot, "arg");
    switch (m.param) {
        case ParamKind::None:
            return fail(w, aslot, "method " + inQuotes(method) + " takes no argument");
        case ParamKind::Int: {
            // Goes through value() to share the rules of Int fields: 2.0 is read as 2, while 2.5
            // and numbers beyond 32 bits are refused. An Int queues nothing, so the pending list
            // is a throwaway.
            int x = 0;
            static const TypeDesc intDesc{Kind::Int, "int"};
            size_t before = r_.errors_.size();
            PendingList none;
            value(intDesc, &x, a, w, aslot, none);
            if (r_.errors_.size() == before) b.arg = x;
            return;
        }
        case ParamKind::Float:
            if (!a.isNumber()) return fail(w, aslot, expected("a number", a));
            b.arg = static_cast<float>(a.number());
            return;
        case ParamKind::Bool:
            if (!a.isBool()) return fail(w, aslot, expected("a boolean", a));
            b.arg = a.boolean();
            return;
        case ParamKind::String:
            if (!a.isString()) return fail(w, aslot, expected("a string", a));
            b.arg = a.str();
            return;
        case ParamKind::Object:
        case ParamKind::Component: {
            // Null is accepted and leaves b.arg untouched, the same as leaving the key out.
            if (a.isNull()) return;
            if (!a.isString()) return fail(w, aslot, expected("a path or null", a));
            std::string err;
            SceneObject* o = resolve(scope, a.str(), err);
            if (!o) {
                if (!err.empty()) fail(w, aslot, err);
                return;
            }
            // Both kinds are stored as a Ref to Object; the parameter kind decides whether it
            // refers to the scene object or to one of its components.
            if (m.param == ParamKind::Object) {
                b.arg = Ref<Object>(o);
                return;
            }
            const std::string type = shortName(m.paramType);
            // Takes the first live component whose class passes isA for the parameter's type,
            // named without its namespaces.
            for (auto& c : o->components())
                if (!c->isDestroyedComponent() && c->classInfo().isA(type)) {
                    b.arg = Ref<Object>(c.get());
                    return;
                }
            if (!incomplete_.count(o)) fail(w, aslot, a.text() + " has no " + type + " component");
            return;
        }
    }
}

}  // namespace tl
