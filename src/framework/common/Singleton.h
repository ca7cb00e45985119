#pragma once
// Single-instance components.
//   Singleton<S>     base of a component class S of which one instance lives: GetInstance finds it
//                    in the loaded scenes, or copies the template "Singleton/<S>", or creates a
//                    new object named after S; later copies destroy their own object
//   TemplateSource   engine-wide slot (a tl::System) through which Singleton asks for templates by
//                    resource path; with no lookup installed there are no templates
// The instance is held weakly: once its object is destroyed, GetInstance finds or makes a new one.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "framework/common/TypeNames.h"
#include "platform/core/Core.h"

namespace Velmora::Common {

/// Where single-instance components find their templates. The program installs the lookup once
/// (`engine.system<TemplateSource>().lookup = ...`) over its resource store; a path is a resource
/// path such as "Singleton/AudioManager" and the answer is the template object, or null.
class TemplateSource : public tl::System {
  public:
    using Lookup = std::function<const tl::SceneObject*(std::string_view path)>;
    /// Unset: no templates.
    Lookup lookup;

    /// The template at `path` for the running engine, or null (no engine, no lookup, no template).
    static const tl::SceneObject* find(std::string_view path) {
        tl::Engine* e = tl::Engine::currentOrNull();
        if (!e) return nullptr;
        TemplateSource* source = e->findSystem<TemplateSource>();
        return (source && source->lookup) ? source->lookup(path) : nullptr;
    }
};

/// Base of a component class S that keeps one live instance. S derives as
/// `class S : public Velmora::Common::Singleton<S>`; an S that overrides awake() calls
/// Singleton<S>::awake() first, and puts its one-time set-up in Ini().
template <class S>
class Singleton : public tl::Component {
  public:
    /// The instance: the stored one if it lives; else (under the lock) the first live S found in
    /// the loaded scenes, whose other copies are destroyed; else a copy of the template
    /// "Singleton/<S>"; else a new object named after S carrying a new S. Null only when the
    /// template has no S. Ini() has run on the instance.
    static S* GetInstance() {
        if (S* s = instance.get()) return s;
        std::lock_guard<std::recursive_mutex> hold(instanceLock);
        tl::Engine& engine = tl::engine();
        std::vector<S*> found = engine.findObjectsOfType<S>();
        if (!found.empty()) {
            instance = found.front();
            for (std::size_t i = 1; i < found.size(); ++i) engine.destroy(found[i]->object());
        }
        if (!instance) {
            const std::string name = Api::simpleClassName<S>();
            if (const tl::SceneObject* templ = TemplateSource::find("Singleton/" + name)) {
                tl::SceneObject& copy = engine.instantiate(*templ);
                instance = copy.getComponent<S>();
            } else {
                instance = &engine.createObject(name).addComponent<S>();
            }
        }
        if (Singleton* s = instance.get(); s && !s->initialised) {
            s->initialised = true;
            s->Ini();
        }
        return instance.get();
    }
    /// Same as GetInstance().
    static S* Instance() { return GetInstance(); }
    /// The stored instance, without search or creation (null when none lives).
    static S* UnSafeInstance() { return instance.get(); }

    /// On creation: a copy made while an instance lives destroys its own object; otherwise it
    /// becomes the instance (running Ini() once). The instance's root object persists across scene
    /// loads while dontDestroyOnLoad is true.
    void awake() override {
        S* self = static_cast<S*>(this);
        if (S* current = instance.get(); current && current != self) {
            willDestroy = true;
            engine().destroy(object());
            return;
        }
        if (!instance) {
            instance = self;
            if (!initialised) {
                initialised = true;
                Ini();
            }
        }
        if (dontDestroyOnLoad)
            if (S* s = instance.get()) engine().dontDestroyOnLoad(s->transform().root().object());
    }

  protected:
    /// The one-time set-up of the instance (empty by default).
    virtual void Ini() {}
    /// True for a copy that is destroying itself because an instance already lives.
    bool WillBeDestroyed() const { return willDestroy; }

    /// When true (the default), the instance's root object persists across scene loads.
    static inline bool dontDestroyOnLoad = true;

  private:
    static inline tl::Ref<S> instance;
    static inline std::recursive_mutex instanceLock;

    bool initialised = false;
    bool willDestroy = false;
};

}  // namespace Velmora::Common
