#pragma once
// ServiceRef<I>: how the framework holds a service through its interface. A plain service object
// is shared (the last holder frees it); a service that is a component belongs to its scene object
// and is only watched, so the reference reads as empty once the component is destroyed. An empty
// reference is the framework's "none"; using it throws tl::MissingReference naming the interface.
#include <concepts>
#include <cstddef>
#include <memory>

#include "platform/core/Object.h"

namespace Velmora::Common::Api {

template <class I>
class ServiceRef {
  public:
    /// None.
    ServiceRef() = default;
    ServiceRef(std::nullptr_t) {}
    /// Shares ownership of a plain service object.
    template <class U>
    requires std::convertible_to<U*, I*> ServiceRef(std::shared_ptr<U> p)
        : owned_(std::move(p)), raw_(owned_.get()) {}
    /// The same service seen through a base interface.
    template <class U>
    requires std::convertible_to<U*, I*> ServiceRef(const ServiceRef<U>& o)
        : owned_(o.owned_), live_(o.live_), raw_(o.raw_) {}

    /// Watches an engine-owned object (a component) that implements I; empty once it is gone.
    template <class C>
    requires std::derived_from<C, tl::Object> && std::convertible_to<C*, I*>
    static ServiceRef watching(C& object) {
        ServiceRef r;
        r.live_ = static_cast<tl::Object&>(object).liveness();
        r.raw_ = &object;
        return r;
    }

    /// The service, or null when none (or when a watched component is destroyed).
    I* get() const {
        if (live_ && !live_->target) return nullptr;
        return raw_;
    }
    /// The service; throws tl::MissingReference when there is none.
    I& operator*() const {
        if (I* p = get()) return *p;
        throw tl::MissingReference(tl::typeName<I>());
    }
    I* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }
    /// Same service object (two empty references are equal).
    template <class U>
    bool operator==(const ServiceRef<U>& o) const {
        return static_cast<const void*>(dynamicBase(get())) ==
               static_cast<const void*>(o.dynamicBase(o.get()));
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// The service as class U, or null when it is none or not a U.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }
    /// True when the service is a watched component rather than a shared object.
    bool isWatching() const { return live_ != nullptr; }

  private:
    template <class U>
    friend class ServiceRef;
    // Address of the most derived object, so references through different bases compare.
    static const void* dynamicBase(const I* p) {
        if constexpr (std::is_polymorphic_v<I>)
            return p ? dynamic_cast<const void*>(p) : nullptr;
        else
            return p;
    }

    std::shared_ptr<I> owned_;
    std::shared_ptr<tl::Liveness> live_;
    I* raw_ = nullptr;
};

}  // namespace Velmora::Common::Api
