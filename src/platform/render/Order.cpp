#include "platform/render/Order.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace tl {

std::vector<int> hierarchyKey(const SceneObject& obj, Engine& e) {
    std::vector<int> key;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) key.push_back(t->siblingIndex());
    int sceneIndex = 1 << 30;  // the persistent holder (not among the loaded scenes) draws last
    auto scenes = e.loadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == obj.scene()) sceneIndex = static_cast<int>(i);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace tl
