// Objects of scene and prefab files: their keys, components, children and prefab overrides.
#include <algorithm>

#include "platform/io/detail/SceneBuild.h"

namespace tl {

namespace fs = std::filesystem;
using namespace scenetext;

namespace {

// Object keys of scene and prefab files.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",    "active",   "position",
                                                        "rotation", "scale",  "rect",     "components",
                                                        "children", "prefab", "overrides"};
// Object properties an override may set.
const std::set<std::string, std::less<>> kOverridableKeys = {"name",     "tag",      "active",
                                                             "position", "rotation", "scale"};

}  // namespace

// A null parent makes a root of the scene being built.
SceneObject& SceneBuild::create(const std::string& name, Transform* parent) {
    return parent ? e_.createObject(name, parent) : e_.createObjectIn(scene_, name);
}

// Builds one object and everything below it, calling itself for children and for the root of a
// prefab. Null comes back only for a value that is not an object or one nested too deep; other
// faults are recorded and building goes on, so later errors in the same file are still found.
SceneObject* SceneBuild::object(Json j, Transform* parent, const std::string& file,
                                const std::string& parentPath, const std::string& slot, Counts& counts,
                                PendingList& pend) {
    if (!j.isObject()) {
        fail(file, parentPath, slot, expected("an object", j));
        return nullptr;
    }
    // Nesting is data: bound it, so a runaway file cannot exhaust the stack.
    if (depth_ >= kMaxDepth) {
        fail(file, parentPath, slot, "objects nested deeper than " + std::to_string(kMaxDepth));
        return nullptr;
    }
    // Counts this level down again on whichever return is taken. A prefab's root is built by a
    // nested call, so each instance uses one level more than a plain object.
    struct Deeper {
        int& d;
        explicit Deeper(int& x) : d(++x) {}
        ~Deeper() { --d; }
    } deeper(depth_);
    // A prefab instance: find its file first, as the instance is named after the prefab's root.
    std::string prefabName, prefabError;
    Json pit = j.get("prefab");
    const bool instance = static_cast<bool>(pit);
    // Null both for a plain object and for a prefab that cannot be used; `instance` tells the two
    // apart below.
    const PrefabDoc* doc = instance ? instancePrefab(pit, prefabName, prefabError) : nullptr;

    std::string name;
    bool named = false;
    Json nit = j.get("name");
    // The instance's own name wins, then the name in the prefab's root, then the last step of the
    // prefab's path: "enemies/Bat" gives "Bat". The last case also gives errors a readable path
    // when the prefab file could not be loaded.
    if (nit && nit.isString()) {
        name = nit.str();
        named = true;
    } else if (doc && doc->doc.root().get("name").isString()) {
        name = doc->doc.root().get("name").str();
        named = true;
    } else if (instance && !prefabName.empty()) {
        name = fs::path(prefabName).filename().string();
        named = true;
    }
    std::string path;
    if (named) {
        // The first "Coin" under a parent has n = 0 and keeps its plain name as path step; the
        // second has n = 1 and takes that index. Unnamed objects fall back to their slot in the
        // file.
        size_t n = counts[name]++;
        path = join(parentPath, n == 0 ? name : indexed(name, n));
    } else {
        path = join(parentPath, slot);
    }
    Where w{file, path};
    if (nit && !nit.isString())
        fail(w, "name", expected("a string", nit));
    else if (!named)
        fail(w, "", "missing \"name\"");
    if (!prefabError.empty()) fail(w, "prefab", prefabError);

    SceneObject* o = nullptr;
    if (doc) {
        // The prefab's tree, with its inner references settled inside it, then the instance's own keys.
        prefabStack_.push_back(prefabName);
        // Fresh counts and an empty parent path make the paths in the prefab's errors start at its
        // own root, whatever object the instance is placed under.
        Counts inner;
        PendingList innerPend;
        o = object(doc->doc.root(), parent, doc->display, "", "", inner, innerPend);
        if (o) settle(innerPend, {&o->transform()});
        prefabStack_.pop_back();
        // Renamed only after settling, so the prefab's inner references were resolved while its
        // root still had the name from its own file.
        if (o) o->setName(name);
    }
    // An instance whose prefab failed still gets an object, so its own keys, components and
    // children are checked. Marking it incomplete keeps later look-ups from blaming it for parts
    // the prefab would have brought.
    if (!o) {
        o = &create(name, parent);
        if (instance) incomplete_.insert(o);
    }
    // Overrides come last so that they win over the instance's own keys and can also reach
    // components and children added here. They are skipped without a usable prefab, since their
    // targets would mostly be absent.
    objectKeys(*o, j, w, instance);
    components(*o, j, w, pend);
    children(*o, j, w, pend);
    if (doc) {
        Json oit = j.get("overrides");
        if (oit) overrides(*o, oit, w, pend);
    }
    return o;
}

// The prefab an instance's "prefab" key names, or null with `error` set (a bad name, a cycle, a
// file that cannot be used).
const SceneBuild::PrefabDoc* SceneBuild::instancePrefab(Json prefabKey, std::string& prefabName,
                                                        std::string& error) {
    if (!prefabKey.isString() || prefabKey.str().empty()) {
        error = expected("a prefab name", prefabKey);
        return nullptr;
    }
    prefabName = prefabKey.str();
    // With A, B, C on the stack and B asked for again, the message is "B -> C -> B": it starts at
    // the repeated prefab and leaves out A, which only leads to the cycle.
    auto cyc = std::find(prefabStack_.begin(), prefabStack_.end(), prefabName);
    if (cyc != prefabStack_.end()) {
        error = "prefab cycle: ";
        for (auto s = cyc; s != prefabStack_.end(); ++s) error += *s + " -> ";
        error += prefabName;
        return nullptr;
    }
    const PrefabDoc& d = loadPrefab(prefabName);
    if (d.ok) return &d;
    // May be empty when the file's own errors are already recorded; the caller then adds no line
    // for the instance.
    error = d.error;
    return nullptr;
}

// Serves both an object's own keys and overrides; `slot` is how the error names the key in either
// case. False means nothing was set. A key it does not know gives false without an error, so
// callers check against kOverridableKeys first.
bool SceneBuild::objectKey(SceneObject& o, std::string_view key, Json v, const Where& w,
                           const std::string& slot) {
    float f[3] = {0, 0, 0};
    if (key == "name") {
        if (!v.isString()) return fail(w, slot, expected("a string", v)), false;
        o.setName(v.str());
    } else if (key == "tag") {
        if (!v.isString()) return fail(w, slot, expected("a string", v)), false;
        o.setTag(v.str());
    } else if (key == "active") {
        if (!v.isBool()) return fail(w, slot, expected("a boolean", v)), false;
        o.setActive(v.boolean());
    } else if (key == "position" || key == "rotation") {
        if (!numbers(v, 2, 3, f)) return fail(w, slot, expected("[x, y, z] or [x, y] numbers", v)), false;
        if (key == "position")
            o.transform().setLocalPosition({f[0], f[1], f[2]});
        else
            o.transform().setLocalEulerAngles({f[0], f[1], f[2]});
    } else if (key == "scale") {
        // A two-number scale keeps z at 1, so [2, 3] becomes (2, 3, 1); the zero default that
        // suits position and rotation would flatten the object.
        f[2] = 1.0f;
        if (!numbers(v, 2, 3, f)) return fail(w, slot, expected("[x, y, z] or [x, y] numbers", v)), false;
        o.transform().setLocalScale({f[0], f[1], f[2]});
    } else {
        return false;
    }
    return true;
}

void SceneBuild::objectKeys(SceneObject& o, Json j, const Where& w, bool instance) {
    for (auto [k, v] : j.members()) {
        if (!kObjectKeys.count(k)) {
            fail(w, k, "unknown key");
            continue;
        }
        // Reported here because object() reads this key only for instances and would otherwise
        // ignore it silently.
        if (k == "overrides" && !instance) fail(w, k, "only a prefab instance takes overrides");
        // The name was read with the object; the rest have their own readers.
        if (k == "name" || !kOverridableKeys.count(k)) continue;
        objectKey(o, k, v, w, k);
    }
}

// The "rect" short form is built before the listed components, through the same component() call.
// A bad entry is reported and skipped, so the rest of the list is still built.
void SceneBuild::components(SceneObject& o, Json j, const Where& w, PendingList& pend) {
    Json rit = j.get("rect");
    Json cit = j.get("components");
    if (rit) {
        if (!rit.isObject()) {
            fail(w, "rect", expected("an object {\"pos\", \"size\", \"pivot\"}", rit));
        } else {
            // Looks ahead in the list before building anything: when both forms are present, only
            // the listed RectTransform is built, and the object does not end up with two.
            bool also = false;
            if (cit && cit.isArray())
                for (size_t i = 0; i < cit.size(); ++i)
                    if (cit[i].get("type").str() == "RectTransform") also = true;
            if (also)
                fail(w, "rect", "given twice: as \"rect\" and as a RectTransform component");
            else
                component(o, "RectTransform", rit, w, "rect", "rect", pend);
        }
    }
    if (!cit) return;
    if (!cit.isArray()) {
        fail(w, "components", expected("an array", cit));
        return;
    }
    for (size_t i = 0; i < cit.size(); ++i) {
        Json entry = cit[i];
        const std::string slot = indexed("components", i);
        if (!entry.isObject()) {
            fail(w, slot, expected("an object", entry));
            continue;
        }
        Json tit = entry.get("type");
        if (!tit) {
            fail(w, slot, "missing \"type\"");
            // The object now lacks a component its file meant to give it; the mark stops an
            // override of that component from being reported as a second error.
            incomplete_.insert(&o);
            continue;
        }
        if (!tit.isString()) {
            fail(w, dotted(slot, "type"), expected("a string", tit));
            incomplete_.insert(&o);
            continue;
        }
        const std::string& type = tit.str();
        component(o, type, entry, w, slot, type, pend);
    }
}

// Attaches the component first and then writes each field in place through its address. `typeSlot`
// names the entry when the type itself is at fault, while `prefix` starts the names of its fields.
void SceneBuild::component(SceneObject& o, const std::string& type, Json entry, const Where& w,
                           const std::string& typeSlot, const std::string& prefix, PendingList& pend) {
    const ClassInfoBase* cls = r_.registry_.find(type);
    std::string problem;
    if (!cls)
        problem = "unknown component type " + inQuotes(type);
    else if (!cls->isComponent())
        problem = inQuotes(type) + " is not a component type";
    // A registered component class that returns null here is abstract. Any type problem ends the
    // call before the entry's fields are looked at.
    std::unique_ptr<Component> made = problem.empty() ? cls->create() : nullptr;
    if (problem.empty() && !made)
        problem = "component type " + inQuotes(type) + " cannot be created (abstract)";
    if (!problem.empty()) {
        fail(w, typeSlot, problem);
        incomplete_.insert(&o);
        return;
    }
    Component& c = o.attach(std::move(made));
    void* self = cls->self(c);
    for (auto [k, v] : entry.members()) {
        // A list entry's "type" was used to choose the class. The "rect" form has no such key, so
        // a "type" in it goes through the field look-up like any other name.
        if (k == "type" && prefix != "rect") continue;
        const std::string slot = dotted(prefix, k);
        // Registered fields are tried first, so a class with its own "enabled" field receives the
        // value instead of the component's switch. overrideField keeps the same order.
        if (const FieldInfo* f = cls->field(k)) {
            value(*f->type, f->addr(self), v, w, slot, pend);
        } else if (k == "enabled") {
            if (v.isBool())
                c.setEnabled(v.boolean());
            else
                fail(w, slot, expected("a boolean", v));
        } else {
            fail(w, slot, "unknown field");
        }
    }
}

void SceneBuild::children(SceneObject& o, Json j, const Where& w, PendingList& pend) {
    Json it = j.get("children");
    if (!it) return;
    if (!it.isArray()) {
        fail(w, "children", expected("an array", it));
        return;
    }
    // Children a prefab brought count for the index steps of same-named ones added here.
    Counts counts;
    // If the prefab brought one "Slot", the count starts at 1, and a "Slot" added by the instance
    // gets index 1 in its path rather than sharing the first one's.
    for (Transform* c : o.transform().children()) counts[c->object().name()]++;
    for (size_t i = 0; i < it.size(); ++i)
        object(it[i], &o.transform(), w.file, w.object, indexed("children", i), counts, pend);
}

// Applies the keys in file order. Errors are placed at the instance, in the file that wrote the
// override, not in the prefab's file.
void SceneBuild::overrides(SceneObject& root, Json ov, const Where& w, PendingList& pend) {
    if (!ov.isObject()) {
        fail(w, "overrides", expected("an object {\"Type.field\": value, ...}", ov));
        return;
    }
    // Each target once: a second write could move a list whose references are still pending.
    Overridden done;
    for (auto [key, v] : ov.members()) overrideKey(root, std::string(key), v, w, done, pend);
}

// One key of "overrides": "[PATH/]name|tag|active|position|rotation|scale" or
// "[PATH/]Type[i].field".
void SceneBuild::overrideKey(SceneObject& root, const std::string& key, Json v, const Where& w,
                             Overridden& done, PendingList& pend) {
    const std::string slot = "overrides." + key;
    // "Panel/Icon/Image.color" splits at the last slash into the object path "Panel/Icon" and the
    // target "Image.color"; a key without a slash means the instance's root.
    auto slash = key.rfind('/');
    std::string objPath = slash == std::string::npos ? "" : key.substr(0, slash);
    std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
    SceneObject* target = &root;
    if (!objPath.empty()) {
        std::string err;
        // The path is looked up from the instance's root. A null result with no error text is
        // passed over without a line here.
        target = resolve({}, objPath, err, &root.transform());
        if (!target) {
            if (!err.empty()) fail(w, slot, err);
            return;
        }
    }
    // Only the part after the last slash is tested, so a dot in an object's name earlier in the
    // path does not turn a property into a component field.
    if (last.find('.') != std::string::npos) {
        overrideField(*target, objPath, last, v, w, slot, done, pend);
        return;
    }
    if (!kOverridableKeys.count(last)) {
        fail(w, slot,
             "unknown override; use \"[path/]Type.field\" or one of name, tag, active, position, "
             "rotation, scale");
        return;
    }
    // Keyed by the object found rather than by the text, so two different paths to one object
    // still count as the same target.
    if (!done.insert({target, last}).second) {
        fail(w, slot, "overrides the same value as another key");
        return;
    }
    objectKey(*target, last, v, w, slot);
}

// A component field override, "Type[i].field", on `target`.
void SceneBuild::overrideField(SceneObject& target, const std::string& objPath,
                               const std::string& typeAndField, Json v, const Where& w,
                               const std::string& slot, Overridden& done, PendingList& pend) {
    // Splits at the first dot; anything after it, further dots included, is looked up as one field
    // name. `typeStep` views the caller's string and copies nothing.
    const auto dot = typeAndField.find('.');
    std::string_view typeStep(typeAndField.data(), dot);
    const std::string field = typeAndField.substr(dot + 1);
    std::string_view type;
    size_t nth = 0;
    if (!parseStep(typeStep, type, nth)) {
        fail(w, slot, "bad component step " + inQuotes(typeStep));
        return;
    }
    Component* comp = nullptr;
    size_t seen = 0;
    // isA also accepts derived classes, and the index counts live matches only: for index 1, the
    // first match is compared as 0 and passed over, the second is taken. `seen` grows only on a
    // match because the tests before it cut the condition short.
    for (auto& c : target.components())
        if (!c->isDestroyedComponent() && c->classInfo().isA(type) && seen++ == nth) {
            comp = c.get();
            break;
        }
    const std::string where = objPath.empty() ? "the prefab's root" : inQuotes(objPath);
    if (!comp) {
        if (!incomplete_.count(&target))
            fail(w, slot, where + " has no " + std::string(typeStep) + " component");
        return;
    }
    // The component's actual class is used, not the type written in the key, so a key naming a
    // base type can still set a derived class's field.
    const ClassInfoBase& cls = comp->classInfo();
    const FieldInfo* f = cls.field(field);
    if (!f && field == "enabled") {
        if (!done.insert({comp, field}).second)
            fail(w, slot, "overrides the same value as another key");
        else if (v.isBool())
            comp->setEnabled(v.boolean());
        else
            fail(w, slot, expected("a boolean", v));
        return;
    }
    if (!f) {
        fail(w, slot, "unknown field of " + cls.name());
        return;
    }
    void* addr = f->addr(cls.self(*comp));
    // The field's address is the identity here, so a key with a base type and one with the exact
    // type collide when they reach the same field. The first key keeps its effect and the second
    // is reported.
    if (!done.insert({addr, ""}).second) {
        fail(w, slot, "overrides the same value as another key");
        return;
    }
    // References in the value join the pending list of the file that holds the instance, so they
    // are settled with that file's objects and not inside the prefab.
    value(*f->type, addr, v, w, slot, pend);
}

}  // namespace tl
