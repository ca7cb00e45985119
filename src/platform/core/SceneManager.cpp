/*
 * Scene requests are checked against the build list and queued, and processPending carries them
 * out at a frame boundary; loadNow and startIn skip the queue. Both routes end in perform, which
 * builds the new scene beside the old ones and unloads those only after the build succeeded. An
 * asynchronous request passes through the queue twice, and the operation shared with the caller
 * carries its outcome.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tl {

int SceneManager::buildIndex(std::string_view name) const {
    // With a name listed twice, the first index wins.
    auto it = std::find(build_.begin(), build_.end(), name);
    return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

bool SceneManager::known(std::string_view name, const char* method) const {
    if (buildIndex(name) >= 0) return true;
    logError("SceneManager", method, "no scene named \"" + std::string(name) + "\" in the build list");
    return false;
}

std::string SceneManager::nameOf(int index, const char* method) const {
    if (index >= 0 && index < static_cast<int>(build_.size())) return build_[static_cast<size_t>(index)];
    logError("SceneManager", method,
             "no scene with build index " + std::to_string(index) + " (the build has " +
                 std::to_string(build_.size()) + ")");
    // The empty name is the failure signal that both index overloads test for.
    return {};
}

bool SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    if (!known(name, "loadScene")) return false;
    pending_.push_back({std::string(name), mode, nullptr});
    return true;
}

bool SceneManager::loadScene(int index, LoadSceneMode mode) {
    std::string name = nameOf(index, "loadScene");
    if (name.empty()) return false;
    pending_.push_back({name, mode, nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // Set before the check, so a failed operation still tells which scene was asked for.
    op->scene_ = std::string(name);
    if (!known(name, "loadSceneAsync")) {
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    pending_.push_back({std::string(name), mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index, LoadSceneMode mode) {
    std::string name = nameOf(index, "loadSceneAsync");
    if (name.empty()) {
        auto op = std::make_shared<AsyncOperation>();
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    return loadSceneAsync(name, mode);
}

bool SceneManager::loadNow(std::string_view name, LoadSceneMode mode) {
    if (!known(name, "loadScene")) return false;
    bool ok = perform(std::string(name), mode);
    // perform does not do this itself. In startIn it means the first scene's objects are awake
    // before the second load begins.
    engine_.awakePending();
    return ok;
}

bool SceneManager::startIn(std::string_view name) {
    if (!known(name, "loadScene")) return false;
    // front() needs a non-empty list, which the successful known() check guarantees. With a build
    // of A, B, C, startIn("C") loads A, then C replaces it and previous_ becomes "A"; startIn("A")
    // loads once.
    if (build_.front() != name) loadNow(build_.front());
    return loadNow(name);
}

bool SceneManager::perform(const std::string& name, LoadSceneMode mode) {
    if (!builder_) {
        logError("SceneManager", "loadScene", "no scene reader is installed");
        return false;
    }
    const std::string leaving = activeSceneName();
    // Taken before the new scene is added: with no active scene, adding one makes it active, and a
    // failed build must not leave the discarded scene active.
    Scene* previousActive = engine_.activeScene();
    Scene& scene = engine_.addScene(name, buildIndex(name));
    engine_.beginBuild();
    bool ok = false;
    // A standard exception from the builder counts as a failed build, so endBuild and the discard
    // below still run.
    try {
        ok = builder_(engine_, scene, name);
    } catch (const std::exception& e) {
        logError("SceneManager", "loadScene", e.what());
    }
    engine_.endBuild();
    if (!ok) {
        logError("SceneManager", "loadScene",
                 "scene \"" + name + "\" was not loaded; the current scene stays");
        engine_.discardScene(scene);
        engine_.setActiveScene(previousActive);
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        // Going from menu to level stores "menu"; restarting level leaves it at "menu".
        if (leaving != name) previous_ = leaving;
        for (Scene* s : engine_.loadedScenes())
            if (s != &scene) engine_.unloadScene(*s);
        engine_.setActiveScene(&scene);
    } else if (!previousActive) {
        engine_.setActiveScene(&scene);
    } else {
        // An additive load keeps the scene that was active before it.
        engine_.setActiveScene(previousActive);
    }
    return true;
}

void SceneManager::processPending() {
    if (pending_.empty()) return;
    // The batch is taken out first, so requests made while it runs, and operations put back below,
    // wait for the next call.
    auto work = std::move(pending_);
    pending_.clear();
    for (auto& p : work) {
        // An operation queued in frame 1 is set to 0.5 at the start of frame 2 and performed at
        // the start of frame 3. A plain load queued behind it therefore runs one frame earlier
        // than it does.
        if (p.op && p.op->stage_ == 0) {
            // First frame boundary: the load is under way.
            p.op->stage_ = 1;
            p.op->progress_ = 0.5f;
            pending_.push_back(std::move(p));
            continue;
        }
        bool ok = perform(p.name, p.mode);
        if (p.op) {
            p.op->done_ = true;
            p.op->failed_ = !ok;
            // A failed load keeps its 0.5, so 1.0 means the scene is in place.
            p.op->progress_ = ok ? 1.0f : p.op->progress_;
        }
    }
}

std::string SceneManager::activeSceneName() const {
    Scene* s = engine_.activeScene();
    return s ? s->name() : std::string();
}

int SceneManager::activeSceneIndex() const {
    Scene* s = engine_.activeScene();
    return s ? s->buildIndex() : -1;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(engine_.loadedScenes().size());
}

}  // namespace tl
