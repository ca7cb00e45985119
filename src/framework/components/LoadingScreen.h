#pragma once
// LoadingScreen: the loading screen the player sees during scene changes through the framework.
// One per app: the first one created persists across scene loads and installs itself in the
// shared loading-screen handler at its start; later copies destroy their own object. A screen
// sequence covers the screen (canvas, background, black overlay), loads the scene asynchronously
// (or waits, for the fake screen), optionally asks the game's mediation handler for an
// interstitial, and uncovers the screen after fixed pauses. Every pause is counted in frame time.
// While a sequence runs, further screen requests are dropped. A sequence always ends by
// uncovering the screen and clearing the running flag, also when one of its steps fails.
#include <string>

#include "framework/loading/SceneLoading.h"
#include "platform/core/Core.h"

namespace Velmora::LoadingScreen::Impl {

using Api::ServiceRef;

class LoadingScreen : public tl::Component, public Api::ILoadingScreen {
    TL_COMPONENT(LoadingScreen);

  public:
    /// Seconds after the load (or after the ad) before the screen is uncovered.
    static constexpr float _waitTime = 0.5f;
    /// Seconds the screen stays up after the interstitial was requested.
    static constexpr float _adTimeOut = 0.5f;

    /// The one live loading screen, or null.
    static LoadingScreen* Instance() { return _instance.get(); }

    /// Root of the screen's UI, shown while a sequence runs (may be unset).
    tl::Ref<tl::SceneObject> _canvas;
    /// Black cover over the screen during a sequence (may be unset).
    tl::Ref<tl::SceneObject> _blackOverlay;
    /// Background shown until the load (or fake wait) ends (may be unset).
    tl::Ref<tl::SceneObject> _background;

    /// A second loading screen destroys its object; the first becomes the instance and persists.
    void awake() override;
    /// Installs itself in VelmoraManager::LoadingScreenHandler().
    void start() override;

    /// 0..1 during a load, 0..100 during a fake wait, 100 at the end of either.
    float Progress() const override { return _currentProgress; }
    void Init(ServiceRef<Api::ISceneLoader> sceneLoader, ServiceRef<Ads::Api::IAdHandler> adHandler,
              ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler) override;
    /// Loads asynchronously without a screen; never blocked by a running sequence.
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    /// Runs the loading sequence unless one is running.
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    /// Runs the fake sequence (at least 1 s) unless one is running.
    void ShowFakeLoadingScreen(float duration, bool showAd) override;
    /// Shows the canvas, then the background.
    void ShowLoadingScreen() override;
    /// Hides the canvas only.
    void HideLoadingScreen() override;

    /// True while a screen sequence runs.
    bool IsLoading() const { return _isLoading; }

  private:
    tl::Routine Loading(std::string name, bool showAd);
    tl::Routine FakeLoading(float duration, bool showAd);
    tl::Routine LoadScene(std::string name);
    tl::Routine FakeWait(float duration);
    tl::Routine Wait(float waitTime);
    tl::Routine ShowAd();
    // The end of both sequences; also run when a sequence stops early.
    void finishSequence();
    // Runs finishSequence when a sequence's frame goes, however it ends.
    struct SequenceEnd {
        tl::Ref<LoadingScreen> screen;
        ~SequenceEnd();
    };

    void ShowBlackOverlay();
    void HideBlackOverlay();
    void ShowBackground();
    void HideBackground();

    static inline tl::Ref<LoadingScreen> _instance;

    float _currentProgress = 0.0f;
    ServiceRef<Api::ISceneLoader> _sceneLoader;
    ServiceRef<Ads::Api::IAdHandler> _adHandler;
    ServiceRef<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
    bool _isLoading = false;
};

}  // namespace Velmora::LoadingScreen::Impl
