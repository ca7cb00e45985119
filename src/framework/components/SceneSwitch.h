#pragma once
// Scene changes bound in the scenes, through the shared loading-screen handler.
//   SwitchScene           LoadLevel, LoadLevelWithLoadingScreen, LoadLevelWithLoadingScreenAndAd
//   AutomaticSceneSwitch  after _waitTime seconds of game time, LoadLevel(_levelToLoad) on its
//                         SwitchScene (the one set, else the one on its own object; none: nothing)
#include <string>

#include "framework/loading/SceneLoading.h"
#include "platform/core/Core.h"

namespace Velmora::HouseAds::Api {

class SwitchScene : public tl::Component {
    TL_COMPONENT(SwitchScene);

  public:
    /// Loads `levelName` without a loading screen.
    void LoadLevel(const std::string& levelName);
    /// Loads `levelName` behind the loading screen.
    void LoadLevelWithLoadingScreen(const std::string& levelName);
    /// Loads `levelName` behind the loading screen and shows an interstitial after the load.
    void LoadLevelWithLoadingScreenAndAd(const std::string& levelName);

  private:
    // Takes VelmoraManager::LoadingScreenHandler() on first use (building the framework if needed).
    void Check();

    Common::Api::ServiceRef<LoadingScreen::Api::ILoadingScreenHandler> _loadingScreenHandler;
};

class AutomaticSceneSwitch : public tl::Component {
    TL_COMPONENT(AutomaticSceneSwitch);

  public:
    /// Seconds of game time before the switch.
    float _waitTime = 1.0f;
    /// The scene to load.
    std::string _levelToLoad = "Home";
    /// The switch to use; unset: the SwitchScene on this object.
    tl::Ref<SwitchScene> _switchScene;

    /// Starts the wait.
    void start() override;
    /// Looks up the SwitchScene of its own object when none is set.
    void Reset();

  private:
    tl::Routine Switch();
    void GetSwitchScene();
};

}  // namespace Velmora::HouseAds::Api
