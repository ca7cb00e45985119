#include "platform/io/SceneReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Core.h"
#include "platform/io/Files.h"

namespace tl {

namespace fs = std::filesystem;
using io::Doc;
using io::Json;
using io::kindOf;

namespace {

std::string inQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

std::string join(const std::string& parent, const std::string& step) {
    return parent.empty() ? step : parent + "/" + step;
}

std::string indexed(const std::string& slot, size_t i) {
    return slot + "[" + std::to_string(i) + "]";
}

std::string dotted(const std::string& slot, const std::string& key) {
    return slot.empty() ? key : slot + "." + key;
}

// "ns::Image" -> "Image": C++ type names as scene files write them.
std::string shortName(std::string_view n) {
    auto p = n.rfind("::");
    return std::string(p == std::string_view::npos ? n : n.substr(p + 2));
}

std::string classNameOf(const TypeDesc& t) {
    if (t.cls)
        if (const ClassInfoBase* c = t.cls()) return c->name();
    return shortName(t.name);
}

std::string expected(std::string_view what, Json found) {
    return "expected " + std::string(what) + ", found " + kindOf(found);
}

// Reads 'min'..'max' numbers from an array; false when v is no such array.
bool numbers(Json v, size_t min, size_t max, float* out) {
    if (!v.isArray() || v.size() < min || v.size() > max) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].isNumber()) return false;
        double d = v[i].number();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" to a colour with components 0..1.
bool hexColour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// One step of a reference path: "Dustbin" or "Dustbin[1]".
bool parseStep(std::string_view step, std::string_view& name, size_t& index) {
    index = 0;
    name = step;
    if (step.empty()) return false;
    if (step.back() != ']') return true;
    auto lb = step.rfind('[');
    if (lb == std::string_view::npos || lb + 2 > step.size() - 1) return false;
    std::string_view digits = step.substr(lb + 1, step.size() - lb - 2);
    if (digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    name = step.substr(0, lb);
    index = static_cast<size_t>(std::stoul(std::string(digits)));
    return !name.empty();
}

// Object keys of scene and prefab files.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",    "active",   "position",
                                                        "rotation", "scale",  "rect",     "components",
                                                        "children", "prefab", "overrides"};
// Object properties an override may set.
const std::set<std::string, std::less<>> kOverridableKeys = {"name",     "tag",      "active",
                                                             "position", "rotation", "scale"};

}  // namespace

// One build: a scene file or a prefab file with everything it uses, errors collected.
class SceneBuild {
  public:
    SceneBuild(SceneReader& reader, Engine& engine, Scene& scene) : r_(reader), e_(engine), scene_(scene) {
        r_.errors_.clear();
    }

    bool scene(std::string_view name);
    SceneObject* prefab(std::string_view name);

  private:
    using Counts = std::unordered_map<std::string, size_t>;
    // A reference or event binding read before its target exists; settled when the tree is whole.
    struct Pending {
        const TypeDesc* type = nullptr;  // a field reference
        void* addr = nullptr;
        std::string path;
        EventBinding* binding = nullptr;  // or an event binding
        Json entry;
        const std::string* file = nullptr;
        std::string object;
        std::string slot;
    };
    using PendingList = std::vector<Pending>;
    struct PrefabDoc {
        std::string display;
        Doc doc;
        bool ok = false;
        std::string error;  // why an instance cannot use it (missing file, bad path)
    };
    struct Where {
        const std::string& file;
        const std::string& object;
    };

    void fail(const std::string& file, std::string_view object, std::string_view slot,
              std::string_view message);
    void fail(const Where& w, std::string_view slot, std::string_view message) {
        fail(w.file, w.object, slot, message);
    }

    const PrefabDoc& loadPrefab(const std::string& name);
    SceneObject* object(Json j, Transform* parent, const std::string& file, const std::string& parentPath,
                        const std::string& slot, Counts& counts, PendingList& pend);
    SceneObject& create(const std::string& name, Transform* parent);
    void objectKeys(SceneObject& o, Json j, const Where& w, bool instance);
    bool objectKey(SceneObject& o, std::string_view key, Json v, const Where& w, const std::string& slot);
    void components(SceneObject& o, Json j, const Where& w, PendingList& pend);
    void component(SceneObject& o, const std::string& type, Json entry, const Where& w,
                   const std::string& typeSlot, const std::string& prefix, PendingList& pend);
    void children(SceneObject& o, Json j, const Where& w, PendingList& pend);
    void overrides(SceneObject& root, Json ov, const Where& w, PendingList& pend);
    void value(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot,
               PendingList& pend);
    SceneObject* resolve(const std::vector<Transform*>& roots, std::string_view path, std::string& error,
                         const Transform* start = nullptr) const;
    void settle(PendingList& pend, const std::vector<Transform*>& roots);
    void settleBinding(const Pending& p, const std::vector<Transform*>& roots);

    SceneReader& r_;
    Engine& e_;
    Scene& scene_;
    std::unordered_set<std::string> seen_;
    std::vector<std::string> prefabStack_;
    std::map<std::string, std::unique_ptr<PrefabDoc>, std::less<>> prefabs_;
    Doc sceneDoc_;
    std::string sceneFile_;
    // Objects missing a component that failed to be made, or standing in for a prefab that could not
    // be used: references into them would only repeat the first error.
    std::unordered_set<const SceneObject*> incomplete_;
    int depth_ = 0;
    static constexpr int kMaxDepth = 200;
};

void SceneBuild::fail(const std::string& file, std::string_view object, std::string_view slot,
                      std::string_view message) {
    std::string line = file;
    if (!object.empty()) line += ": " + std::string(object);
    if (!slot.empty()) line += ": " + std::string(slot);
    line += ": " + std::string(message);
    // A prefab used many times reports its problems once.
    if (seen_.insert(line).second) r_.errors_.push_back(std::move(line));
}

// ---------------------------------------------------------------- files

bool SceneBuild::scene(std::string_view name) {
    const std::string rel = "scenes/" + std::string(name) + ".json";
    sceneFile_ = io::displayName(rel);
    std::string err;
    fs::path file = io::assetFile(r_.root_, "scenes", name, err);
    std::string text;
    if (!err.empty() || !io::readFile(file, text, err)) {
        fail(sceneFile_, "", "", err);
        return false;
    }
    if (!io::parseJson(text, sceneFile_, sceneDoc_, r_.errors_)) return false;
    if (!sceneDoc_.root().isObject()) {
        fail(sceneFile_, "", "", expected("an object {\"objects\": [...]}", sceneDoc_.root()));
        return false;
    }
    for (auto [k, v] : sceneDoc_.root().members())
        if (k != "objects") fail(sceneFile_, "", k, "unknown key; a scene file holds \"objects\"");
    Json it = sceneDoc_.root().get("objects");
    if (!it) {
        fail(sceneFile_, "", "", "missing \"objects\"");
        return false;
    }
    if (!it.isArray()) {
        fail(sceneFile_, "", "objects", expected("an array", it));
        return false;
    }
    Counts counts;
    PendingList pend;
    for (size_t i = 0; i < it.size(); ++i)
        object(it[i], nullptr, sceneFile_, "", indexed("objects", i), counts, pend);
    settle(pend, scene_.roots());
    return r_.errors_.empty();
}

SceneObject* SceneBuild::prefab(std::string_view name) {
    const PrefabDoc& doc = loadPrefab(std::string(name));
    if (!doc.ok) {
        if (!doc.error.empty()) fail(doc.display, "", "", doc.error);
        return nullptr;
    }
    prefabStack_.emplace_back(name);
    Counts counts;
    PendingList pend;
    SceneObject* root = object(doc.doc.root(), nullptr, doc.display, "", "", counts, pend);
    if (root) settle(pend, {&root->transform()});
    prefabStack_.pop_back();
    return r_.errors_.empty() ? root : nullptr;
}

const SceneBuild::PrefabDoc& SceneBuild::loadPrefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return *it->second;
    auto doc = std::make_unique<PrefabDoc>();
    const std::string rel = "prefabs/" + name + ".json";
    doc->display = io::displayName(rel);
    std::string err;
    fs::path file = io::assetFile(r_.root_, "prefabs", name, err);
    std::string text;
    if (!err.empty()) {
        doc->error = err;
    } else if (!io::readFile(file, text, err)) {
        doc->error = err == "no such file"
                         ? "no prefab " + inQuotes(name) + " (" + doc->display + " does not exist)"
                         : doc->display + ": " + err;
    } else if (io::parseJson(text, doc->display, doc->doc, r_.errors_)) {
        if (doc->doc.root().isObject())
            doc->ok = true;
        else
            fail(doc->display, "", "", expected("one object", doc->doc.root()));
    }
    // Parse errors were reported against the prefab file itself; seen_ keeps them single.
    for (auto& e : r_.errors_) seen_.insert(e);
    return *prefabs_.emplace(name, std::move(doc)).first->second;
}

// ---------------------------------------------------------------- objects

SceneObject& SceneBuild::create(const std::string& name, Transform* parent) {
    return parent ? e_.createObject(name, parent) : e_.createObjectIn(scene_, name);
}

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
    struct Deeper {
        int& d;
        explicit Deeper(int& x) : d(++x) {}
        ~Deeper() { --d; }
    } deeper(depth_);
    // A prefab instance: find its file first, as the instance is named after the prefab's root.
    const PrefabDoc* doc = nullptr;
    std::string prefabName, prefabError;
    Json pit = j.get("prefab");
    const bool instance = static_cast<bool>(pit);
    if (instance) {
        if (!pit.isString() || pit.str().empty()) {
            prefabError = expected("a prefab name", pit);
        } else {
            prefabName = pit.str();
            auto cyc = std::find(prefabStack_.begin(), prefabStack_.end(), prefabName);
            if (cyc != prefabStack_.end()) {
                prefabError = "prefab cycle: ";
                for (auto s = cyc; s != prefabStack_.end(); ++s) prefabError += *s + " -> ";
                prefabError += prefabName;
            } else {
                const PrefabDoc& d = loadPrefab(prefabName);
                if (d.ok)
                    doc = &d;
                else
                    prefabError = d.error;
            }
        }
    }

    std::string name;
    bool named = false;
    Json nit = j.get("name");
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
        Counts inner;
        PendingList innerPend;
        o = object(doc->doc.root(), parent, doc->display, "", "", inner, innerPend);
        if (o) settle(innerPend, {&o->transform()});
        prefabStack_.pop_back();
        if (o) o->setName(name);
    }
    if (!o) {
        o = &create(name, parent);
        if (instance) incomplete_.insert(o);
    }
    objectKeys(*o, j, w, instance);
    components(*o, j, w, pend);
    children(*o, j, w, pend);
    if (doc) {
        Json oit = j.get("overrides");
        if (oit) overrides(*o, oit, w, pend);
    }
    return o;
}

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
        if (k == "overrides" && !instance) fail(w, k, "only a prefab instance takes overrides");
        // The name was read with the object; the rest have their own readers.
        if (k == "name" || !kOverridableKeys.count(k)) continue;
        objectKey(o, k, v, w, k);
    }
}

void SceneBuild::components(SceneObject& o, Json j, const Where& w, PendingList& pend) {
    Json rit = j.get("rect");
    Json cit = j.get("components");
    if (rit) {
        if (!rit.isObject()) {
            fail(w, "rect", expected("an object {\"pos\", \"size\", \"pivot\"}", rit));
        } else {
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

void SceneBuild::component(SceneObject& o, const std::string& type, Json entry, const Where& w,
                           const std::string& typeSlot, const std::string& prefix, PendingList& pend) {
    const ClassInfoBase* cls = r_.registry_.find(type);
    std::string problem;
    if (!cls)
        problem = "unknown component type " + inQuotes(type);
    else if (!cls->isComponent())
        problem = inQuotes(type) + " is not a component type";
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
        if (k == "type" && prefix != "rect") continue;
        const std::string slot = dotted(prefix, k);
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
    for (Transform* c : o.transform().children()) counts[c->object().name()]++;
    for (size_t i = 0; i < it.size(); ++i)
        object(it[i], &o.transform(), w.file, w.object, indexed("children", i), counts, pend);
}

void SceneBuild::overrides(SceneObject& root, Json ov, const Where& w, PendingList& pend) {
    if (!ov.isObject()) {
        fail(w, "overrides", expected("an object {\"Type.field\": value, ...}", ov));
        return;
    }
    // Each target once: a second write could move a list whose references are still pending.
    std::set<std::pair<const void*, std::string>> done;
    for (auto [key, v] : ov.members()) {
        const std::string slot = "overrides." + key;
        auto slash = key.rfind('/');
        std::string objPath = slash == std::string::npos ? "" : key.substr(0, slash);
        std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
        SceneObject* target = &root;
        if (!objPath.empty()) {
            std::string err;
            target = resolve({}, objPath, err, &root.transform());
            if (!target) {
                if (!err.empty()) fail(w, slot, err);
                continue;
            }
        }
        auto dot = last.find('.');
        if (dot == std::string::npos) {
            if (!kOverridableKeys.count(last)) {
                fail(w, slot,
                     "unknown override; use \"[path/]Type.field\" or one of name, tag, active, position, "
                     "rotation, scale");
                continue;
            }
            if (!done.insert({target, last}).second) {
                fail(w, slot, "overrides the same value as another key");
                continue;
            }
            objectKey(*target, last, v, w, slot);
            continue;
        }
        std::string_view typeStep(last.data(), dot);
        const std::string field = last.substr(dot + 1);
        std::string_view type;
        size_t nth = 0;
        if (!parseStep(typeStep, type, nth)) {
            fail(w, slot, "bad component step " + inQuotes(typeStep));
            continue;
        }
        Component* comp = nullptr;
        size_t seen = 0;
        for (auto& c : target->components())
            if (!c->isDestroyedComponent() && c->classInfo().isA(type) && seen++ == nth) {
                comp = c.get();
                break;
            }
        const std::string where = objPath.empty() ? "the prefab's root" : inQuotes(objPath);
        if (!comp) {
            if (!incomplete_.count(target))
                fail(w, slot, where + " has no " + std::string(typeStep) + " component");
            continue;
        }
        const ClassInfoBase& cls = comp->classInfo();
        const FieldInfo* f = cls.field(field);
        if (!f && field == "enabled") {
            if (!done.insert({comp, field}).second)
                fail(w, slot, "overrides the same value as another key");
            else if (v.isBool())
                comp->setEnabled(v.boolean());
            else
                fail(w, slot, expected("a boolean", v));
            continue;
        }
        if (!f) {
            fail(w, slot, "unknown field of " + cls.name());
            continue;
        }
        void* addr = f->addr(cls.self(*comp));
        if (!done.insert({addr, ""}).second) {
            fail(w, slot, "overrides the same value as another key");
            continue;
        }
        value(*f->type, addr, v, w, slot, pend);
    }
}

// ---------------------------------------------------------------- values

void SceneBuild::value(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot,
                       PendingList& pend) {
    switch (t.kind) {
        case Kind::Bool:
            if (!v.isBool()) return fail(w, slot, expected("a boolean", v));
            *static_cast<bool*>(addr) = v.boolean();
            return;
        case Kind::Int: {
            if (!v.isNumber()) return fail(w, slot, expected("an integer", v));
            double d = v.isFloat() ? v.number() : 0.0;
            if (v.isFloat() && d != std::floor(d))
                return fail(w, slot, "expected an integer, found " + v.text());
            const bool inRange = v.isFloat()
                                     ? d >= INT_MIN && d <= INT_MAX
                                     : !v.hugeInteger() && v.integer() >= INT_MIN && v.integer() <= INT_MAX;
            if (!inRange) return fail(w, slot, "integer " + v.text() + " is out of range");
            *static_cast<int*>(addr) = v.isFloat() ? static_cast<int>(d) : static_cast<int>(v.integer());
            return;
        }
        case Kind::Float: {
            if (!v.isNumber()) return fail(w, slot, expected("a number", v));
            double d = v.number();
            if (std::fabs(d) > FLT_MAX) return fail(w, slot, "number " + v.text() + " is out of range");
            *static_cast<float*>(addr) = static_cast<float>(d);
            return;
        }
        case Kind::String:
            if (!v.isString()) return fail(w, slot, expected("a string", v));
            *static_cast<std::string*>(addr) = v.str();
            return;
        case Kind::Vec2: {
            float f[2];
            if (!numbers(v, 2, 2, f)) return fail(w, slot, expected("[x, y] numbers", v));
            *static_cast<glm::vec2*>(addr) = {f[0], f[1]};
            return;
        }
        case Kind::Vec3: {
            float f[3] = {0, 0, 0};
            if (!numbers(v, 2, 3, f)) return fail(w, slot, expected("[x, y, z] or [x, y] numbers", v));
            *static_cast<glm::vec3*>(addr) = {f[0], f[1], f[2]};
            return;
        }
        case Kind::Vec4: {
            float f[4] = {0, 0, 0, 1};
            glm::vec4 c;
            if (v.isString() && hexColour(v.str(), c)) {
                *static_cast<glm::vec4*>(addr) = c;
            } else if (numbers(v, 3, 4, f)) {
                *static_cast<glm::vec4*>(addr) = {f[0], f[1], f[2], f[3]};
            } else {
                fail(w, slot,
                     v.isString() ? "bad colour " + v.text() + "; expected \"#RRGGBB\" or \"#RRGGBBAA\""
                                  : expected("[r, g, b, a] numbers or a \"#RRGGBB\" colour", v));
            }
            return;
        }
        case Kind::Enum: {
            const auto& values = *t.enumValues();
            std::string names;
            for (auto& [n, x] : values) names += (names.empty() ? "" : ", ") + n;
            const std::string type = shortName(t.name);
            if (v.isString()) {
                for (auto& [n, x] : values)
                    if (n == v.str()) return t.enumSet(addr, x);
                return fail(w, slot, "unknown " + type + " " + v.text() + " (one of: " + names + ")");
            }
            if (v.isInteger()) {
                for (auto& [n, x] : values)
                    if (!v.hugeInteger() && v.integer() == x) return t.enumSet(addr, x);
                return fail(w, slot, v.text() + " is not a value of " + type + " (one of: " + names + ")");
            }
            return fail(w, slot, expected("a name of " + type + " (" + names + ")", v));
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef:
            if (v.isNull()) {
                t.refAssign(addr, nullptr);
                return;
            }
            if (!v.isString()) return fail(w, slot, expected("a path or null", v));
            pend.push_back({&t, addr, v.str(), nullptr, Json(), &w.file, w.object, slot});
            return;
        case Kind::Asset: {
            if (v.isNull()) return;
            if (!v.isString()) return fail(w, slot, expected("an id or null", v));
            if (!t.assetSet) return fail(w, slot, shortName(t.name) + " cannot be read from scene data");
            std::string err;
            if (!t.assetSet(addr, v.str(), err))
                fail(w, slot, err.empty() ? "unknown " + shortName(t.name) + " " + v.text() : err);
            return;
        }
        case Kind::Event: {
            if (!v.isArray()) return fail(w, slot, expected("a list of bindings", v));
            auto& ev = *static_cast<SceneEvent*>(addr);
            ev.bindings.assign(v.size(), EventBinding{});
            for (size_t i = 0; i < v.size(); ++i)
                pend.push_back(
                    {nullptr, nullptr, {}, &ev.bindings[i], v[i], &w.file, w.object, indexed(slot, i)});
            return;
        }
        case Kind::List: {
            if (!v.isArray()) return fail(w, slot, expected("an array", v));
            t.listResize(addr, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                value(*t.elem, t.listAt(addr, i), v[i], w, indexed(slot, i), pend);
            return;
        }
        case Kind::Struct: {
            const ClassInfoBase& cls = *t.cls();
            if (!v.isObject()) return fail(w, slot, expected("an object", v));
            for (auto [k, x] : v.members()) {
                if (const FieldInfo* f = cls.field(k))
                    value(*f->type, f->addr(addr), x, w, dotted(slot, k), pend);
                else
                    fail(w, dotted(slot, k), "unknown field");
            }
            return;
        }
    }
}

// ---------------------------------------------------------------- references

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
        const auto& candidates = cur ? cur->children() : roots;
        const Transform* found = nullptr;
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
    return &cur->object();
}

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
        if (!p.type->refAssign(p.addr, o) && !incomplete_.count(o))
            fail(*p.file, p.object, p.slot,
                 inQuotes(p.path) + " has no " + classNameOf(*p.type) + " component");
    }
    pend.clear();
}

void SceneBuild::settleBinding(const Pending& p, const std::vector<Transform*>& scope) {
    Json s = p.entry;
    Where w{*p.file, p.object};
    const std::string& slot = p.slot;
    if (!s.isObject()) return fail(w, slot, expected("an object {\"target\", \"method\", ...}", s));
    bool ok = true;
    for (auto [k, v] : s.members())
        if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic") {
            fail(w, dotted(slot, k), "unknown key");
            ok = false;
        }
    Json tit = s.get("target"), cit = s.get("component"), mit = s.get("method"), ait = s.get("arg"),
         dit = s.get("dynamic");
    SceneObject* target = nullptr;
    if (!tit) {
        fail(w, slot, "missing \"target\"");
        ok = false;
    } else if (!tit.isString()) {
        fail(w, dotted(slot, "target"), expected("a path", tit));
        ok = false;
    } else {
        std::string err;
        target = resolve(scope, tit.str(), err);
        if (!target) {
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
    std::string component;
    if (cit) {
        if (!cit.isString()) {
            fail(w, dotted(slot, "component"), expected("a component type", cit));
            ok = false;
        } else if (cit.str() != kSceneObjectBinding && !r_.registry_.find(cit.str())) {
            fail(w, dotted(slot, "component"), "unknown component type " + cit.text());
            ok = false;
        } else {
            component = cit.str();
        }
    }
    bool dynamic = false;
    if (dit) {
        if (!dit.isBool()) {
            fail(w, dotted(slot, "dynamic"), expected("a boolean", dit));
            ok = false;
        } else {
            dynamic = dit.boolean();
        }
    }
    if (!ok) return;
    const std::string& method = mit.str();
    const std::string& targetPath = tit.str();
    const MethodInfo* m = nullptr;
    if (component == kSceneObjectBinding) {
        m = sceneObjectMethod(method);
        if (!m) return fail(w, dotted(slot, "method"), component + " has no method " + inQuotes(method));
    } else if (!component.empty()) {
        Component* c = target->getComponent(component);
        if (!c) {
            if (!incomplete_.count(target))
                fail(w, dotted(slot, "component"),
                     inQuotes(targetPath) + " has no " + component + " component");
            return;
        }
        m = c->classInfo().method(method);
        if (!m) return fail(w, dotted(slot, "method"), component + " has no method " + inQuotes(method));
    } else {
        for (auto& c : target->components())
            if ((m = c->classInfo().method(method))) break;
        if (!m) {
            if (!incomplete_.count(target))
                fail(w, dotted(slot, "method"),
                     "no component of " + inQuotes(targetPath) + " has a method " + inQuotes(method));
            return;
        }
    }
    EventBinding& b = *p.binding;
    b.target = target;
    b.component = component;
    b.method = method;
    b.dynamic = dynamic;
    const bool hasArg = static_cast<bool>(ait);
    if (dynamic) {
        if (m->param == ParamKind::None)
            return fail(w, dotted(slot, "dynamic"),
                        "method " + inQuotes(method) + " takes no argument to receive");
        if (hasArg)
            return fail(w, dotted(slot, "arg"), "a dynamic binding takes its argument from the event");
        return;
    }
    if (!hasArg) return;
    Json a = ait;
    const std::string aslot = dotted(slot, "arg");
    switch (m->param) {
        case ParamKind::None:
            return fail(w, aslot, "method " + inQuotes(method) + " takes no argument");
        case ParamKind::Int: {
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
            if (a.isNull()) return;
            if (!a.isString()) return fail(w, aslot, expected("a path or null", a));
            std::string err;
            SceneObject* o = resolve(scope, a.str(), err);
            if (!o) {
                if (!err.empty()) fail(w, aslot, err);
                return;
            }
            if (m->param == ParamKind::Object) {
                b.arg = Ref<Object>(o);
                return;
            }
            const std::string type = shortName(m->paramType);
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

// ---------------------------------------------------------------- reader

SceneReader::SceneReader(fs::path assetsRoot, const Registry& registry)
    : root_(std::move(assetsRoot)), registry_(registry) {}
SceneReader::SceneReader(fs::path assetsRoot) : SceneReader(std::move(assetsRoot), Registry::global()) {}
SceneReader::~SceneReader() = default;

bool SceneReader::buildScene(Engine& engine, Scene& scene, std::string_view name) {
    engine.beginBuild();
    SceneBuild b(*this, engine, scene);
    bool ok = b.scene(name);
    engine.endBuild();
    return ok;
}

SceneObject* SceneReader::buildPrefab(Engine& engine, Scene& scene, std::string_view name) {
    engine.beginBuild();
    SceneBuild b(*this, engine, scene);
    SceneObject* root = b.prefab(name);
    engine.endBuild();
    return root;
}

}  // namespace tl
