#pragma once
// Arg: the one optional argument that a method called by name receives (scene events, delayed
// calls, tween callbacks, animation events, sendMessage).
#include <string>
#include <variant>

#include "platform/core/Object.h"

namespace tl {

/// No argument, an int, a float, a bool, a text, or an object or component.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

/// Short description of the argument's kind, for messages ("none", "int", ...).
const char* argKindName(const Arg& a);

}  // namespace tl
