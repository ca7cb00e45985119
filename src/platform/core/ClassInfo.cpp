/*
 * Looks up class descriptions by name and calls described methods through them. Registry keeps
 * bare pointers, so a registered description must outlive it. sendMessage hands an object's
 * components one by one to callMethod, which finds the method by name and runs it inside guarded.
 */
#include "platform/core/ClassInfo.h"

#include "platform/core/Guard.h"
#include "platform/core/SceneObject.h"

namespace tl {

bool ClassInfoBase::isA(const ClassInfoBase& other) const {
    // Compares addresses, so it relies on one description object per class.
    for (const ClassInfoBase* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

bool ClassInfoBase::isA(std::string_view n) const {
    for (const ClassInfoBase* c = this; c; c = c->base_)
        if (c->name_ == n) return true;
    return false;
}

const FieldInfo* ClassInfoBase::field(std::string_view n) const {
    for (auto& f : fields_)
        if (f.name == n) return &f;
    return nullptr;
}

Registry& Registry::global() {
    static Registry r;
    return r;
}

void Registry::add(const ClassInfoBase& info) {
    auto [it, inserted] = types_.emplace(info.name(), &info);
    // The same description again passes; a different one under a taken name throws and the first
    // stays.
    if (!inserted && it->second != &info)
        throw std::logic_error("two classes registered under the name " + info.name());
}

const ClassInfoBase* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const ClassInfoBase*> Registry::all() const {
    std::vector<const ClassInfoBase*> out;
    for (auto& [n, c] : types_) out.push_back(c);
    return out;
}

void Registry::addSceneCheck(const std::string& name, SceneCheck check) {
    checks_[name] = std::move(check);
}

std::vector<const SceneCheck*> Registry::sceneChecks() const {
    std::vector<const SceneCheck*> out;
    // Points into the map: adding a known name again changes the function behind its pointer.
    for (auto& [n, c] : checks_) out.push_back(&c);
    return out;
}

bool callMethod(Component& c, std::string_view name, const Arg& arg) {
    const ClassInfoBase& info = c.classInfo();
    const MethodInfo* m = info.method(name);
    if (!m) return false;
    // The stored call casts from void*, so it needs the address as the described class, not as
    // Component.
    void* self = info.self(c);
    guarded(info.name(), name, [&] { m->call(self, arg); });
    // True means found, even when the method threw.
    return true;
}

int sendMessage(SceneObject& obj, std::string_view name, const Arg& arg) {
    // Messages reach the components of active objects only (disabled components included).
    if (!obj.activeInHierarchy()) return 0;
    int n = 0;
    auto& comps = obj.components();
    // Index loop: a called method may add components to the object.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->isDestroyedComponent()) continue;
        if (callMethod(*c, name, arg)) ++n;
    }
    return n;
}

}  // namespace tl
