#pragma once
// Internal to the cleaning activities: items dragged to drop targets by group. The tidy-up and
// the dustbin both carry an item's group and index in its name, "DragObjects-<group>-<index>",
// and name each drop target by its group number.
//   parseGroupSizes   the group sizes from their decimal texts, one line per bad or missing entry
//   nameItems         names the items by the group sizes (items past the sizes join the last group)
//   splitItemName     reads the group and the index back from an item's name
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Core.h"

namespace cleaning::detail {

/// The prefix of every item's name.
inline constexpr std::string_view kItemPrefix = "DragObjects-";

/// Sizes of `groups` groups from `texts` (entry k is group k's size as a decimal text). An entry
/// that is missing, not a number or below 1 gives size 0 with one line naming `field` and k.
std::vector<int> parseGroupSizes(const std::vector<std::string>& texts, size_t groups, const tl::Component& c,
                                 std::string_view field);

/// Names item i "DragObjects-<group>-<i>", groups following one another by their sizes (an empty
/// group is skipped). `curStep` ends as the last group used and `prevStep` as the number of items
/// before it. Items past the sum of the sizes join the last group, with one line naming `field`.
/// Unset items are skipped (their index still counts).
void nameItems(const std::vector<tl::Ref<tl::SceneObject>>& items, const std::vector<int>& sizes,
               int& curStep, int& prevStep, const tl::Component& c, std::string_view field);

/// Names every set entry of `targets` by its index ("0", "1", ...).
void nameTargets(const std::vector<tl::Ref<tl::SceneObject>>& targets);

/// Reads "DragObjects-<group>-<index>": false (and both left alone) for any other name.
bool splitItemName(std::string_view name, int& group, int& index);

/// The shortest text that reads back as the same float (for the distance log lines).
std::string number(float v);

}  // namespace cleaning::detail
