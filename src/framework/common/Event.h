#pragma once
// Framework events: multicast callback lists.
//   IEvent<Args...>   what an interface exposes: subscribe, unsubscribe, subscribeOnce
//   Event<Args...>    the list itself, which its owner raises
// Raising calls the registrations present when the raise began, in subscription order; raising
// with no registration does nothing. A listener is a shared callback object: its identity is what
// unsubscribe removes, and the same listener may be registered more than once.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Velmora::Common::Api {

/// The subscribing side of an event; only its owner can raise it.
template <class... Args>
class IEvent {
  public:
    /// What a registration calls.
    using Callback = std::function<void(Args...)>;
    /// A registered callback; compared by identity.
    using Listener = std::shared_ptr<const Callback>;

    virtual ~IEvent() = default;

    /// Appends a registration of `listener` (an empty listener is ignored).
    virtual void subscribe(const Listener& listener) = 0;
    /// Removes the most recent registration of `listener`; does nothing when it has none.
    virtual void unsubscribe(const Listener& listener) = 0;

    /// Wraps `callback` in a new listener, registers it and returns it (keep it to unsubscribe).
    Listener subscribe(Callback callback) {
        auto listener = std::make_shared<const Callback>(std::move(callback));
        subscribe(listener);
        return listener;
    }

    /// Registers a one-shot listener: on its first call it runs `callback` and then detaches
    /// itself. Returns the listener, which can also be unsubscribed before it fires.
    Listener subscribeOnce(Callback callback) {
        auto holder = std::make_shared<Callback>();
        std::weak_ptr<Callback> self = holder;
        *holder = [this, self, callback = std::move(callback)](Args... args) {
            if (callback) callback(args...);
            if (auto me = self.lock()) unsubscribe(me);
        };
        Listener listener = holder;
        subscribe(listener);
        return listener;
    }
};

/// A multicast callback list owned by the object that raises it.
template <class... Args>
class Event : public IEvent<Args...> {
  public:
    using typename IEvent<Args...>::Callback;
    using typename IEvent<Args...>::Listener;
    using IEvent<Args...>::subscribe;

    Event() = default;
    /// A copy starts without registrations: listeners belong to the object they were given to.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    void subscribe(const Listener& listener) override {
        if (listener) listeners_.push_back(listener);
    }
    void unsubscribe(const Listener& listener) override {
        auto it = std::find(listeners_.rbegin(), listeners_.rend(), listener);
        if (it != listeners_.rend()) listeners_.erase(std::next(it).base());
    }

    /// Calls every registration present now, in order. Registrations added or removed by a
    /// callback take effect from the next raise. Exceptions pass to the caller.
    void raise(Args... args) const {
        if (listeners_.empty()) return;
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) (*listener)(args...);
    }

    /// Number of registrations.
    std::size_t subscriberCount() const { return listeners_.size(); }
    /// True when at least one registration exists.
    bool hasSubscribers() const { return !listeners_.empty(); }
    /// Drops every registration.
    void clear() { listeners_.clear(); }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace Velmora::Common::Api
