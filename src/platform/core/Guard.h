#pragma once
// Fault containment: every hook, event handler, delayed call, routine step and tween callback
// runs inside guarded(); an escaping exception becomes one error line and the frame goes on.
#include <exception>
#include <string_view>

#include "platform/core/Log.h"

namespace tl {

/// Runs f; an exception that escapes is logged as "error: <who>.<method>: <what>".
/// Returns false when f threw.
template <class F>
bool guarded(std::string_view who, std::string_view method, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        logError(who, method, e.what());
    } catch (...) {
        logError(who, method, "unknown exception");
    }
    return false;
}

}  // namespace tl
