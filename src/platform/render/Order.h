#pragma once
// Drawing order of the hierarchy: scenes in load order (the persistent holder last), then
// parents before children and siblings in order.
#include <vector>

namespace tl {

class Engine;
class SceneObject;

/// A key whose lexicographic order is the hierarchy's drawing order: the scene's index, then
/// the sibling indices from the root down.
std::vector<int> hierarchyKey(const SceneObject& obj, Engine& e);

}  // namespace tl
