/*
 * Supplies the name and number pairs for text alignments and fill methods, each number being the
 * enumerator's position in its enum, so a reordered or extended enum needs its table changed too.
 */
#include "platform/render/DrawStyle.h"

namespace tl {

const std::vector<std::pair<std::string, int>>& EnumNames<TextAlign>::get() {
    static const std::vector<std::pair<std::string, int>> v{
        {"UpperLeft", 0},   {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
        {"MiddleRight", 5}, {"LowerLeft", 6},   {"LowerCenter", 7}, {"LowerRight", 8}};
    return v;
}

const std::vector<std::pair<std::string, int>>& EnumNames<FillMethod>::get() {
    static const std::vector<std::pair<std::string, int>> v{
        {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};
    return v;
}

}  // namespace tl
