/*
 * Raising an event walks its scene-data bindings in order, resolves each to a live target and then
 * to the object itself, one named component or every component with the method, and only
 * afterwards runs the code listeners. A binding that cannot be resolved is passed over and the
 * rest still run. Listeners live under integer ids handed out on adding and used again for
 * removal.
 */
#include "platform/core/SceneEvent.h"

#include "platform/core/Guard.h"
#include "platform/core/SceneObject.h"

namespace tl {

void SceneEvent::invoke(const Arg& value) const {
    // Copies, so handlers may change this event while it is being raised.
    auto bindings = this->bindings;
    // A listener removed during the raise still runs this time; one added waits for the next.
    auto listeners = listeners_;
    for (auto& b : bindings) {
        // Looked up as the loop goes, since an earlier handler may have destroyed this target.
        SceneObject* target = b.target.get();
        if (!target || target->isDestroyed()) continue;
        const Arg& arg = b.dynamic ? value : b.arg;
        if (b.component.empty()) {
            sendMessage(*target, b.method, arg);
            continue;
        }
        if (b.component == kSceneObjectBinding) {
            if (const MethodInfo* m = sceneObjectMethod(b.method))
                guarded("SceneObject", b.method, [&] { m->call(target, arg); });
            else
                log("SceneEvent: SceneObject has no method " + b.method);
            continue;
        }
        Component* c = target->getComponent(b.component);
        if (!c) {
            log("SceneEvent: " + target->path() + " has no component " + b.component + " for " + b.method);
            continue;
        }
        if (!callMethod(*c, b.method, arg))
            log("SceneEvent: " + b.component + " on " + target->path() + " has no method " + b.method);
    }
    for (auto& entry : listeners) guarded("SceneEvent", "listener", [&] { entry.second(value); });
}

const MethodInfo* sceneObjectMethod(std::string_view name) {
    static const MethodInfo setActive{
        "SetActive", ParamKind::Bool, "bool", [](void* self, const Arg& a) {
            static_cast<SceneObject*>(self)->setActive(detail::ArgConv<bool>::get(a));
        }};
    return name == "SetActive" ? &setActive : nullptr;
}

int SceneEvent::addListener(std::function<void()> f) {
    // Naming the Listener type selects the other overload.
    return addListener(Listener([f = std::move(f)](const Arg&) { f(); }));
}

int SceneEvent::addListener(Listener f) {
    // Ids only rise, so an old id cannot remove a later listener.
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(f));
    return id;
}

void SceneEvent::removeListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace tl
