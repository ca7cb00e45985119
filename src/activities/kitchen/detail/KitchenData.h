#pragma once
// Scene-data steps shared by the kitchen's components, on top of platform/core/SceneData.h. Each
// check that fails writes one line naming the component, its object and the field, and the caller
// skips only that step:
//   show(c, ref, on, field)            shows or hides a set reference
//   showEntry(c, list, n, on, field)   shows or hides list[n]
//   spriteAt(c, list, n, field)        the picture at list[n], or null
//   guide(c, hand, from, to)           the hint hand sliding from one object to another in 1 s
//   hideHand(hand)                     stops and hides the hint hand when the scene gave one
#include <string_view>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"

namespace kitchendetail {

using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

/// Seconds of one slide of the hint hand.
inline constexpr float kHandSeconds = 1.0f;

/// Shows (on) or hides `r`; an unset reference is one line "<field> is not set".
void show(const tl::Component& c, const tl::Ref<tl::SceneObject>& r, bool on, std::string_view field);
/// Shows or hides list[n]; a short list or an unset entry is one line.
void showEntry(const tl::Component& c, const ObjList& list, int n, bool on, std::string_view field);
/// The picture at list[n], or null with one line when the list is short or the entry empty.
const tl::Sprite* spriteAt(const tl::Component& c, const std::vector<tl::Sprite>& list, int n,
                           std::string_view field);
/// The hint hand slides from `from` to `to` in kHandSeconds, again and again. An unset hand is one
/// line; a missing end (already reported by the caller's look-up) shows no guide.
void guide(const tl::Component& c, const tl::Ref<tl::SceneObject>& hand, tl::SceneObject* from,
           tl::SceneObject* to);
/// Stops the hand's slides and hides it; nothing when the scene gave no hand.
void hideHand(const tl::Ref<tl::SceneObject>& hand);

}  // namespace kitchendetail
