/*
 * Changes scenes through the shared loading-screen handler, on request or after a delay.
 * SwitchScene offers the load variants as bindable methods, and AutomaticSceneSwitch waits in a
 * coroutine and then calls the plain variant on a SwitchScene.
 */
#include "framework/components/SceneSwitch.h"

#include "framework/bootstrap/VelmoraManager.h"

namespace Velmora::HouseAds::Api {

void SwitchScene::describe(tl::ClassInfo<SwitchScene>& c) {
    c.method("LoadLevel", &SwitchScene::LoadLevel)
        .method("LoadLevelWithLoadingScreen", &SwitchScene::LoadLevelWithLoadingScreen)
        .method("LoadLevelWithLoadingScreenAndAd", &SwitchScene::LoadLevelWithLoadingScreenAndAd);
}

// Each load method calls this first, so the handler is looked up on the first load and then
// reused.
void SwitchScene::Check() {
    if (!_loadingScreenHandler) _loadingScreenHandler = VelmoraManager::LoadingScreenHandler();
}

void SwitchScene::LoadLevel(const std::string& levelName) {
    Check();
    _loadingScreenHandler->LoadSceneWithoutLoadingScreen(levelName);
}

void SwitchScene::LoadLevelWithLoadingScreen(const std::string& levelName) {
    Check();
    _loadingScreenHandler->LoadSceneAndShowLoadingScreen(levelName, false);
}

void SwitchScene::LoadLevelWithLoadingScreenAndAd(const std::string& levelName) {
    Check();
    _loadingScreenHandler->LoadSceneAndShowLoadingScreen(levelName, true);
}

void AutomaticSceneSwitch::describe(tl::ClassInfo<AutomaticSceneSwitch>& c) {
    c.field("_waitTime", &AutomaticSceneSwitch::_waitTime)
        .field("_levelToLoad", &AutomaticSceneSwitch::_levelToLoad)
        .field("_switchScene", &AutomaticSceneSwitch::_switchScene);
    c.method("Reset", &AutomaticSceneSwitch::Reset);
}

void AutomaticSceneSwitch::start() {
    startRoutine(Switch());
}

void AutomaticSceneSwitch::Reset() {
    GetSwitchScene();
}

void AutomaticSceneSwitch::GetSwitchScene() {
    // A reference set in the scene wins; the component lookup only fills an empty one.
    if (!_switchScene) _switchScene = getComponent<SwitchScene>();
}

tl::Routine AutomaticSceneSwitch::Switch() {
    co_await tl::wait(_waitTime);
    // Repeated after the wait, because Reset may not have run or found a component. If there is
    // still none, no scene is loaded.
    GetSwitchScene();
    if (SwitchScene* s = _switchScene.get()) s->LoadLevel(_levelToLoad);
}

}  // namespace Velmora::HouseAds::Api
