/*
 * Turns scene texts into group sizes, writes each item's group and index into its name, and reads
 * them back from the name. The sizes from parseGroupSizes feed nameItems, and splitItemName
 * accepts the form nameItems writes, so these two have to change together. A bad size entry costs
 * a log line and becomes an empty group; it does not stop the setup.
 */
#include "activities/cleaning/detail/DragGroups.h"

#include <charconv>
#include <numeric>

#include "toolkit/Names.h"

namespace cleaning::detail {

std::vector<int> parseGroupSizes(const std::vector<std::string>& texts, size_t groups, const tl::Component& c,
                                 std::string_view field) {
    // Sizes start at 0, so skipping a bad entry leaves its group empty while later groups keep
    // their own numbers.
    std::vector<int> sizes(groups, 0);
    for (size_t k = 0; k < groups; ++k) {
        if (k >= texts.size()) {
            tl::dataLog(c, std::string(field) + " has no entry " + std::to_string(k) + " (" +
                               std::to_string(texts.size()) + " entries); group " + std::to_string(k) +
                               " has no items");
            continue;
        }
        int n = 0;
        if (!parseDecimalInt(texts[k], n) || n < 1) {
            tl::dataLog(c, std::string(field) + "[" + std::to_string(k) + "] \"" + texts[k] +
                               "\" is not a group size of at least 1; group " + std::to_string(k) +
                               " has no items");
            continue;
        }
        sizes[k] = n;
    }
    return sizes;
}

void nameItems(const std::vector<tl::Ref<tl::SceneObject>>& items, const std::vector<int>& sizes,
               int& curStep, int& prevStep, const tl::Component& c, std::string_view field) {
    const int groups = static_cast<int>(sizes.size());
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    const int count = static_cast<int>(items.size());
    if (groups > 0 && total < count)
        tl::dataLog(c, std::string(field) + " gives " + std::to_string(total) + " items in all, there are " +
                           std::to_string(count) + "; the rest join the last group");
    // Trailing empty groups are passed over so that leftover items land in a group with a size:
    // for sizes 3, 2, 0 the last group is 1.
    int last = groups - 1;
    while (last > 0 && sizes[static_cast<size_t>(last)] == 0) --last;
    // The counters are not reset here; they must come in as 0 for item 0 to be counted from group
    // 0.
    for (int i = 0; i < count; ++i) {
        // Move on past every group the item is beyond (empty groups included), never past the last.
        while (curStep < last && i >= prevStep + sizes[static_cast<size_t>(curStep)]) {
            // With sizes 2, 0, 3, item 2 raises prevStep to 2 and curStep to 1, then passes the
            // empty group and lands in group 2.
            prevStep += sizes[static_cast<size_t>(curStep)];
            ++curStep;
        }
        if (tl::SceneObject* item = items[static_cast<size_t>(i)].get())
            item->setName(std::string(kItemPrefix) + std::to_string(curStep < 0 ? 0 : curStep) + "-" +
                          std::to_string(i));
    }
}

void nameTargets(const std::vector<tl::Ref<tl::SceneObject>>& targets) {
    for (size_t k = 0; k < targets.size(); ++k)
        if (tl::SceneObject* t = targets[k].get()) t->setName(std::to_string(k));
}

bool splitItemName(std::string_view name, int& group, int& index) {
    // "DragObjects-<group>-<index>": three pieces split at '-', the last two decimal numbers.
    const size_t first = name.find('-');
    if (first == std::string_view::npos) return false;
    const size_t second = name.find('-', first + 1);
    if (second == std::string_view::npos || name.find('-', second + 1) != std::string_view::npos)
        return false;
    // Parsed into locals, so a failure in the second number leaves the caller's values untouched.
    int g = 0, i = 0;
    if (!parseDecimalInt(name.substr(first + 1, second - first - 1), g) ||
        !parseDecimalInt(name.substr(second + 1), i))
        return false;
    if (g < 0 || i < 0) return false;
    group = g;
    index = i;
    return true;
}

std::string number(float v) {
    char buf[32];
    // to_chars writes no terminator, so the end of the text comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace cleaning::detail
