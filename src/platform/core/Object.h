#pragma once
// Object: the identity shared by scene objects and components, and the liveness token that weak
// references (Ref<T>) watch. A copy gets an identity of its own.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace tl {

class Object;

/// Shared between an object and every Ref to it; cleared when the object dies.
struct Liveness {
    Object* target;
};

/// Base of everything a Ref can point at.
class Object {
  public:
    Object() : live_(std::make_shared<Liveness>(Liveness{this})) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { live_->target = nullptr; }

    /// The token that Refs hold.
    const std::shared_ptr<Liveness>& liveness() const { return live_; }

  protected:
    /// Makes every Ref to this object read as empty from now on.
    void severRefs() { live_->target = nullptr; }

  private:
    std::shared_ptr<Liveness> live_;
};

/// Readable name of a C++ type (demangled), used in messages.
std::string demangle(const char* mangled);
template <class T>
std::string typeName() {
    return demangle(typeid(T).name());
}

/// Thrown when an empty Ref is dereferenced; the message names the referenced type.
class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& type) : std::runtime_error("missing reference to " + type) {}
};

/// Untyped weak reference; Ref<T> adds the type.
class RefBase {
  public:
    RefBase() = default;
    /// The target, or null once it is destroyed or when unset.
    Object* object() const { return (h_ && h_->target) ? raw_ : nullptr; }
    /// True while the target lives.
    explicit operator bool() const { return object() != nullptr; }

  protected:
    void reset(Object* o = nullptr) {
        if (o) {
            h_ = o->liveness();
            raw_ = o;
        } else {
            h_.reset();
            raw_ = nullptr;
        }
    }
    std::shared_ptr<Liveness> h_;
    Object* raw_ = nullptr;
};

/// Weak reference to an object or component: empty once its target is destroyed.
/// Dereferencing an empty Ref throws MissingReference.
template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { set(p); }
    Ref(T& p) { set(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        set(o.get());
    }

    /// Points at p (null clears).
    void set(T* p) {
        reset(p ? static_cast<Object*>(p) : nullptr);
        typed_ = p;
    }
    /// The target or null.
    T* get() const { return object() ? typed_ : nullptr; }
    /// The target; throws MissingReference when empty.
    T& deref() const {
        if (T* p = get()) return *p;
        throw MissingReference(typeName<T>());
    }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* typed_ = nullptr;
};

}  // namespace tl
