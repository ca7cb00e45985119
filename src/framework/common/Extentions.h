#pragma once
// Helper operations of the framework (the first argument is the value they work on).
//   EnumExtentions         Count, RandomEnumValue, GetAllItems, GetAllSelectedItems, Contains,
//                          Has, Is, Add, Remove (the values of an enum come from tl::EnumNames<E>)
//   ActionExtentions       Raise: call a callback if there is one
//   EventExtentions        Raise: call an event handler (with or without a sender) if there is one
//   CollectionExtentions   GetRandomElement, PopRandomElement
//   BuilderExtentions      When: a conditional step on a builder
#include <algorithm>
#include <any>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/common/Conditions.h"
#include "framework/common/TypeNames.h"
#include "platform/core/ClassInfo.h"

namespace Velmora::Common::Extentions {

/// Flag and value operations on enums. An enum used here describes its values through
/// tl::EnumNames<E> (the same description the scene reader uses), in declaration order.
class EnumExtentions {
  public:
    /// Number of values declared in T; `value` is not used.
    template <class T, class E>
    static int Count(E value) {
        (void)value;
        return static_cast<int>(tl::EnumNames<T>::get().size());
    }

    /// One of T's declared values, picked uniformly by a new generator seeded from the clock.
    template <class T, class E>
    static T RandomEnumValue(E value) {
        (void)value;
        const auto& values = tl::EnumNames<T>::get();
        std::mt19937 gen(
            static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
        return static_cast<T>(values[pick(gen)].second);
    }

    /// Every declared value of T, in declaration order; `value` is not used.
    template <class T, class E>
    static std::vector<T> GetAllItems(E value) {
        (void)value;
        return GetAllItems<T>();
    }
    template <class T>
    static std::vector<T> GetAllItems() {
        std::vector<T> out;
        for (const auto& [name, v] : tl::EnumNames<T>::get()) out.push_back(static_cast<T>(v));
        return out;
    }

    /// Each declared value of T whose bits all lie in `value` (a zero value is always included).
    template <class T, class E>
    static std::vector<T> GetAllSelectedItems(E value) {
        const std::int64_t bits = static_cast<std::int64_t>(value);
        std::vector<T> out;
        for (const auto& [name, v] : tl::EnumNames<T>::get())
            if ((static_cast<std::int64_t>(v) & bits) == static_cast<std::int64_t>(v))
                out.push_back(static_cast<T>(v));
        return out;
    }

    /// True when every bit of `request` lies in `value`; both are converted to 32-bit integers
    /// (std::overflow_error when one does not fit).
    template <class T, class E>
    static bool Contains(E value, T request) {
        const std::int32_t v = toInt32(value);
        const std::int32_t r = toInt32(request);
        return (r & v) == r;
    }

    /// True when every bit of `value` lies in `type`; false unless both are stored as 32-bit integers.
    template <class T, class E>
    static bool Has(E type, T value) {
        if constexpr (isInt32<E> && isInt32<T>)
            return (static_cast<std::int32_t>(type) & static_cast<std::int32_t>(value)) ==
                   static_cast<std::int32_t>(value);
        else
            return false;
    }

    /// True when both are the same 32-bit integer; false unless both are stored as 32-bit integers.
    template <class T, class E>
    static bool Is(E type, T value) {
        if constexpr (isInt32<E> && isInt32<T>)
            return static_cast<std::int32_t>(type) == static_cast<std::int32_t>(value);
        else
            return false;
    }

    /// `type` with the bits of `value` set, as a T. Values not stored as 32-bit integers give an
    /// std::invalid_argument "Could not append value from enumerated type '<T>'." nesting the cause.
    template <class T, class E>
    static T Add(E type, T value) {
        if constexpr (isInt32<E> && isInt32<T>)
            return static_cast<T>(static_cast<std::int32_t>(type) | static_cast<std::int32_t>(value));
        else
            failNested<T>("Could not append value from enumerated type '");
    }

    /// `type` with the bits of `value` cleared, as a T. Values not stored as 32-bit integers give an
    /// std::invalid_argument "Could not remove value from enumerated type '<T>'." nesting the cause.
    template <class T, class E>
    static T Remove(E type, T value) {
        if constexpr (isInt32<E> && isInt32<T>)
            return static_cast<T>(static_cast<std::int32_t>(type) & ~static_cast<std::int32_t>(value));
        else
            failNested<T>("Could not remove value from enumerated type '");
    }

  private:
    template <class X>
    static constexpr bool isInt32Impl() {
        if constexpr (std::is_enum_v<X>)
            return std::is_same_v<std::underlying_type_t<X>, std::int32_t>;
        else
            return std::is_same_v<X, std::int32_t>;
    }
    template <class X>
    static constexpr bool isInt32 = isInt32Impl<X>();

    template <class X>
    static std::int32_t toInt32(X x) {
        static_assert(std::is_enum_v<X> || std::is_integral_v<X>, "an enum or integer value is required");
        using U = std::conditional_t<std::is_enum_v<X>, std::underlying_type<X>, std::type_identity<X>>;
        const auto raw = static_cast<typename U::type>(x);
        if (std::cmp_less(raw, std::numeric_limits<std::int32_t>::min()) ||
            std::cmp_greater(raw, std::numeric_limits<std::int32_t>::max()))
            throw std::overflow_error("value does not fit a 32-bit integer");
        return static_cast<std::int32_t>(raw);
    }

    template <class T>
    [[noreturn]] static void failNested(const char* prefix) {
        try {
            throw std::bad_cast();
        } catch (...) {
            std::throw_with_nested(std::invalid_argument(prefix + Api::simpleClassName<T>() + "'."));
        }
    }
};

/// Null-safe calls of callbacks.
class ActionExtentions {
  public:
    /// Calls `action` with `args` when it is set; otherwise does nothing.
    template <class... P, class... A>
    static void Raise(const std::function<void(P...)>& action, A&&... args) {
        if (action) action(std::forward<A>(args)...);
    }
};

/// Arguments of an event without data.
struct EventArgs {};
/// An event handler: sender (empty when none) and arguments.
template <class TArgs = EventArgs>
using EventHandler = std::function<void(const std::any& sender, const TArgs& args)>;

/// Null-safe raising of event handlers.
class EventExtentions {
  public:
    /// Calls `handler` with `sender` and `args` when it is set.
    template <class TArgs>
    static void Raise(const EventHandler<TArgs>& handler, const std::any& sender, const TArgs& args) {
        if (handler) handler(sender, args);
    }
    /// Calls `handler` with no sender and `args` when it is set.
    template <class TArgs>
    static void Raise(const EventHandler<TArgs>& handler, const TArgs& args) {
        if (handler) handler(std::any{}, args);
    }
};

/// Random picks from collections. Each pick makes a new generator seeded with the hash of a fresh
/// random 128-bit identifier. An empty collection gives std::out_of_range.
class CollectionExtentions {
  public:
    /// A uniformly chosen element of a list, an array or any other sequence (its count is found by
    /// walking it when it does not know its size).
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(R&& collection) {
        const auto count = std::ranges::distance(collection);
        if (count <= 0) throw std::out_of_range("GetRandomElement: the collection is empty");
        std::mt19937 gen(freshSeed());
        std::uniform_int_distribution<std::ptrdiff_t> pick(0, static_cast<std::ptrdiff_t>(count) - 1);
        return *std::ranges::next(std::ranges::begin(collection), pick(gen));
    }

    /// Picks as GetRandomElement does, removes the first element equal to the pick, returns the pick.
    template <class T>
    static T PopRandomElement(std::vector<T>& list) {
        T picked = GetRandomElement(list);
        auto it = std::find(list.begin(), list.end(), picked);
        if (it != list.end()) list.erase(it);
        return picked;
    }

  private:
    static std::uint32_t freshSeed();
};

/// Conditional steps on builders.
class BuilderExtentions {
  public:
    template <class TBuilder>
    using Step = std::type_identity_t<std::function<void(TBuilder&)>>;

    /// Calls `then` with the builder when `condition` holds, else `otherwise` when given. Returns
    /// the builder. `then` must be given (std::invalid_argument "then" when it is needed and empty).
    template <class TBuilder>
    static TBuilder& When(TBuilder& builder, bool condition, const Step<TBuilder>& then,
                          const Step<TBuilder>& otherwise = nullptr) {
        if (condition) {
            if (!then) throw std::invalid_argument("then");
            then(builder);
        } else if (otherwise) {
            otherwise(builder);
        }
        return builder;
    }
    /// The same, with `condition.Check()` as the condition.
    template <class TBuilder>
    static TBuilder& When(TBuilder& builder, Api::ICondition& condition, const Step<TBuilder>& then,
                          const Step<TBuilder>& otherwise = nullptr) {
        return When(builder, condition.Check(), then, otherwise);
    }
};

}  // namespace Velmora::Common::Extentions
