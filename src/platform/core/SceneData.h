#pragma once
// Checks of what a scene sets on a component. A failed check writes one log line that names the
// component's class, its object's path and the field, and the caller skips only that step:
//   who(c)                          "<Class> <object path>", the start of every such line
//   dataLog(c, what)                logs "<Class> <object path>: <what>"
//   isSet(ref, c, field)            "<field> is not set" when the reference is empty
//   hasEntry(list, n, c, field)     "<field> has no entry <n> (<size> entries)" past the end
//   entry(list, n, c, field)        the object or component at list[n], or null after one of the
//                                   lines above ("<field>[<n>] is not set" for an empty entry)
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace tl {

/// "<Class> <object path>" of a component.
std::string who(const Component& c);

/// Logs "<Class> <object path>: <what>".
void dataLog(const Component& c, std::string_view what);

/// True when `r` is set; otherwise one line "<field> is not set".
template <class T>
bool isSet(const Ref<T>& r, const Component& c, std::string_view field) {
    if (r) return true;
    dataLog(c, std::string(field) + " is not set");
    return false;
}

/// True when `n` indexes `list`; otherwise one line naming the field, the index and the size.
template <class V>
bool hasEntry(const std::vector<V>& list, int n, const Component& c, std::string_view field) {
    if (n >= 0 && static_cast<size_t>(n) < list.size()) return true;
    dataLog(c, std::string(field) + " has no entry " + std::to_string(n) + " (" +
                   std::to_string(list.size()) + " entries)");
    return false;
}

/// The target of list[n], or null with one line when the list is too short or the entry empty.
template <class T>
T* entry(const std::vector<Ref<T>>& list, int n, const Component& c, std::string_view field) {
    if (!hasEntry(list, n, c, field)) return nullptr;
    T* target = list[static_cast<size_t>(n)].get();
    if (!target) dataLog(c, std::string(field) + "[" + std::to_string(n) + "] is not set");
    return target;
}

}  // namespace tl
