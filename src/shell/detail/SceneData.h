#pragma once
// Checks of scene-set data shared by the shell's components. Each failed check writes one log line
// naming the component, its object and the field, and the caller skips the step.
//   isSet(ref, who, field)          "<Class> <object path>: <field> is not set"
//   hasEntry(list, n, who, field)   "<Class> <object path>: <field> has no entry <n> (<size> entries)"
//   playState(obj, state, who, field)  show obj, enable its Animator, play `state` from its start on layer 0
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Core.h"

namespace shelldetail {

/// "<Class> <object path>" of a component, the start of every line written here.
std::string who(const tl::Component& c);

/// True when `r` is set; otherwise one log line naming `field`.
template <class T>
bool isSet(const tl::Ref<T>& r, const tl::Component& c, std::string_view field) {
    if (r) return true;
    tl::log(who(c) + ": " + std::string(field) + " is not set");
    return false;
}

/// True when `n` indexes `list`; otherwise one log line naming `field`, the index and the size.
template <class V>
bool hasEntry(const std::vector<V>& list, int n, const tl::Component& c, std::string_view field) {
    if (n >= 0 && static_cast<size_t>(n) < list.size()) return true;
    tl::log(who(c) + ": " + std::string(field) + " has no entry " + std::to_string(n) + " (" +
            std::to_string(list.size()) + " entries)");
    return false;
}

/// Shows `obj`, enables its Animator and plays `state` from its start on the first layer. Without an
/// Animator the object is only shown, with one log line naming `field`.
void playState(tl::SceneObject& obj, std::string_view state, const tl::Component& c, std::string_view field);

}  // namespace shelldetail
