#pragma once
// How a drawn item is filled and how a text sits in its box: shared by the draw list and the UI
// graphics that make its items.
//   TextAlign    alignment of a text in its rectangle
//   FillMethod   how an image is cut by its fill amount
// Scene data names both by their enumerator names (EnumNames).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace tl {

/// Alignment of text in its rectangle.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
/// Names of the alignments in scene data.
template <>
struct EnumNames<TextAlign> {
    static const std::vector<std::pair<std::string, int>>& get();
};

/// How an Image is filled. None draws the whole sprite (the fill amount is kept but unused).
enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Names of the fill methods in scene data.
template <>
struct EnumNames<FillMethod> {
    static const std::vector<std::pair<std::string, int>>& get();
};

}  // namespace tl
