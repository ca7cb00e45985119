#pragma once
// The shell's one scene-data step beyond the engine's checks (platform/core/SceneData.h), used by
// the shell and the activities:
//   playState(obj, state, who, field)  show obj, enable its Animator, play `state` from its start on layer 0
#include <string_view>

#include "platform/core/Core.h"

namespace shelldetail {

/// Shows `obj`, enables its Animator and plays `state` from its start on the first layer. Without an
/// Animator the object is only shown, with one log line naming `field`.
void playState(tl::SceneObject& obj, std::string_view state, const tl::Component& c, std::string_view field);

}  // namespace shelldetail
