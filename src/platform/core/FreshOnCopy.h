#pragma once
// FreshOnCopy<T>: holds a component's run-time state so that a copied component (instantiate)
// starts from a default state instead of sharing the original's bindings, bodies or particles.
#include <utility>

namespace tl {

/// A value that copies as a default-constructed T; moves move it.
template <class T>
struct FreshOnCopy {
    T v = T();
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : v() {}
    FreshOnCopy(FreshOnCopy&& o) noexcept : v(std::move(o.v)) {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        v = T();
        return *this;
    }
    FreshOnCopy& operator=(FreshOnCopy&& o) noexcept {
        v = std::move(o.v);
        return *this;
    }
    T* operator->() { return &v; }
    const T* operator->() const { return &v; }
};

}  // namespace tl
