#pragma once
// The size check of pointer targets, run on every scene and prefab by `teddylane --check`.
//   kMinTargetSize     the smallest width and height of a target, canvas pixels at 1920 x 1080
//   checkTargetSizes   one problem per object that takes the pointer on less than that
//
// An object takes the pointer when it has a PointerHandler (Button, Toggle, Slider, ScrollView,
// PointerEvents, and every handler of the game); its target is each pointer-target graphic on it
// or below it whose presses reach it (no nearer handler in between). It passes when one of those
// graphics is at least kMinTargetSize wide and high: the hit area may be larger than the picture
// (a transparent graphic), never smaller. Sizes are the rectangles' sizes times the scales below
// the top canvas (rotations are left out; a scale of 0, an object an animator pops in, counts as
// 1); in a prefab without a canvas, the scales up to its root. Graphics outside every canvas (in a scene) are
// never hit and are left out.
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace tl {

/// Smallest width and height of a pointer target, canvas pixels at the 1920 x 1080 reference.
inline constexpr float kMinTargetSize = 120.0f;

/// Appends "FILE: OBJECT: rect.size: ..." for each object of the file whose largest pointer
/// target is smaller than kMinTargetSize x kMinTargetSize.
void checkTargetSizes(const BuiltFile& file, std::vector<std::string>& problems);

}  // namespace tl
