#pragma once
// Internal to the toolkit: the objects and components an operation needs, or an exception that
// names the operation and what is missing (the engine logs it as one line).
#include <stdexcept>
#include <string>

#include "platform/core/Core.h"

namespace toolkit::detail {

/// Thrown when an operation's object or component is missing.
class Missing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The object behind `ref`; throws Missing ("<op>: <param> is missing") when it is empty.
inline tl::SceneObject& need(const tl::Ref<tl::SceneObject>& ref, const char* op, const char* param) {
    if (tl::SceneObject* o = ref.get()) return *o;
    throw Missing(std::string(op) + ": " + param + " is missing");
}

/// obj's component C; throws Missing ("<op>: "<path>" has no <Type>") when it has none.
template <class C>
C& needComponent(tl::SceneObject& obj, const char* op) {
    if (C* c = obj.getComponent<C>()) return *c;
    throw Missing(std::string(op) + ": \"" + obj.path() + "\" has no " + C::staticClassInfo().name());
}

}  // namespace toolkit::detail
