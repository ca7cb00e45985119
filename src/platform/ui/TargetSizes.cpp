#include "platform/ui/TargetSizes.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace tl {
namespace {

// The handler of an object that takes any pointer event, or null.
const PointerHandler* handlerOn(const SceneObject& o, std::string& type) {
    for (const auto& c : o.components())
        if (const auto* h = dynamic_cast<const PointerHandler*>(c.get()); h && h->pointerEvents() != 0) {
            type = c->typeName();
            return h;
        }
    return nullptr;
}

// The object's name as a reference path names it: "[i]" when siblings share the name.
std::string step(const Transform& t, const std::vector<Transform*>& siblings) {
    const std::string& name = t.object().name();
    int same = 0, index = 0;
    for (const Transform* s : siblings) {
        if (s->object().name() != name) continue;
        if (s == &t) index = same;
        ++same;
    }
    return same > 1 ? name + "[" + std::to_string(index) + "]" : name;
}

std::string pathIn(const Transform& t, const BuiltFile& file) {
    const Transform* parent = t.parent();
    if (!parent) return step(t, file.roots);
    return pathIn(*parent, file) + "/" + step(t, parent->children());
}

bool isCanvas(const SceneObject& o) {
    return o.getComponent<Canvas>() != nullptr;
}

// Width and height of a graphic in canvas pixels; false when no canvas holds it in a scene.
bool canvasSize(const Graphic& g, bool prefab, glm::vec2& size) {
    const RectTransform* rt = g.object().getComponent<RectTransform>();
    size = rt ? glm::max(rt->size, glm::vec2(0.0f)) : g.naturalSize();
    // The top canvas is the last canvas on the way up; its own scale turns pixels into units.
    const Transform* top = nullptr;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (isCanvas(t->object())) top = t;
    if (!top && !prefab) return false;
    for (const Transform* t = &g.transform(); t && t != top; t = t->parent()) {
        // A scale of 0 is an object that pops in (an animator grows it): its size is its own.
        const glm::vec3 s = t->localScale();
        size *= glm::vec2(s.x == 0.0f ? 1.0f : std::abs(s.x), s.y == 0.0f ? 1.0f : std::abs(s.y));
    }
    return true;
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::round(v * 10.0f) / 10.0f));
    return buf;
}

struct Target {
    std::string type;
    bool hasGraphic = false;
    bool big = false;
    glm::vec2 largest{0.0f};  // by area
};

void walk(const Transform& t, const BuiltFile& file, const Transform* owner,
          std::map<const Transform*, Target>& targets, std::vector<const Transform*>& order) {
    const SceneObject& o = t.object();
    std::string type;
    if (handlerOn(o, type)) {
        owner = &t;
        if (targets.emplace(&t, Target{type}).second) order.push_back(&t);
    }
    if (owner) {
        for (const Graphic* g : o.getComponents<Graphic>()) {
            glm::vec2 size;
            if (!g->pointerTarget || !canvasSize(*g, file.prefab, size)) continue;
            Target& target = targets[owner];
            target.hasGraphic = true;
            if (size.x >= kMinTargetSize && size.y >= kMinTargetSize) target.big = true;
            if (size.x * size.y > target.largest.x * target.largest.y) target.largest = size;
        }
    }
    for (const Transform* c : t.children()) walk(*c, file, owner, targets, order);
}

}  // namespace

void checkTargetSizes(const BuiltFile& file, std::vector<std::string>& problems) {
    std::map<const Transform*, Target> targets;
    std::vector<const Transform*> order;
    for (const Transform* root : file.roots) walk(*root, file, nullptr, targets, order);
    for (const Transform* t : order) {
        const Target& target = targets[t];
        if (!target.hasGraphic || target.big) continue;
        problems.push_back(file.name + ": " + pathIn(*t, file) + ": rect.size: takes the pointer (" +
                           target.type + ") on " + number(target.largest.x) + " x " +
                           number(target.largest.y) + " canvas pixels; a target needs at least " +
                           number(kMinTargetSize) + " x " + number(kMinTargetSize));
    }
}

}  // namespace tl
