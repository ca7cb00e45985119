#pragma once
// Scene loads through the framework.
//   LoadMode                        Single (replace) or Additive
//   ISceneLoader, SceneLoader       the engine's scene manager behind an interface
//   NullSceneLoader                 loads nothing
//   ILoadingScreen                  what a loading screen offers
//   NullLoadingScreen               requests an interstitial, logs the screen and loads at once
//   ILoadingScreenHandler, LoadingScreenHandler   forwards every request to the installed screen
//   SceneLoaderFactory, LoadingScreenFactory      (global namespace) creation by identifier
// Level names are passed on unchecked: a name no scene has fails in the engine's scene manager
// (one error line) and the current scene stays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/AdInterfaces.h"
#include "framework/analytics/Analytics.h"
#include "framework/common/Factory.h"
#include "framework/common/ServiceRef.h"
#include "platform/core/SceneManager.h"

namespace Velmora::LoadingScreen::Api {

using Common::Api::ServiceRef;

/// How a scene load treats the scenes already loaded.
enum class LoadMode : std::int32_t { Single = 0, Additive = 1 };

/// Progress of an asynchronous load (progress 0..1, done flag).
using AsyncLoad = std::shared_ptr<tl::AsyncOperation>;

class ISceneLoader {
  public:
    virtual ~ISceneLoader() = default;
    /// Name of the active scene.
    virtual std::string LoadedLevelName() = 0;
    /// Build index of the active scene.
    virtual int LoadedLevelIndex() = 0;
    /// Number of scenes loaded now.
    virtual int LevelCount() = 0;
    virtual void LoadScene(const std::string& name, LoadMode loadMode) = 0;
    virtual void LoadScene(int index, LoadMode loadMode) = 0;
    virtual AsyncLoad LoadSceneAsync(const std::string& name, LoadMode loadMode) = 0;
    virtual AsyncLoad LoadSceneAsync(int index, LoadMode loadMode) = 0;
};

/// The running engine's scene manager. LoadScene ignores a mode outside the enum; LoadSceneAsync
/// loads additively for every mode but Single.
class SceneLoader : public ISceneLoader {
  public:
    std::string LoadedLevelName() override;
    int LoadedLevelIndex() override;
    int LevelCount() override;
    void LoadScene(const std::string& name, LoadMode loadMode) override;
    void LoadScene(int index, LoadMode loadMode) override;
    AsyncLoad LoadSceneAsync(const std::string& name, LoadMode loadMode) override;
    AsyncLoad LoadSceneAsync(int index, LoadMode loadMode) override;
};

/// Loads nothing: "NullSceneLoader", index 0, count 0; async loads give an operation tied to no load.
class NullSceneLoader : public ISceneLoader {
  public:
    std::string LoadedLevelName() override { return "NullSceneLoader"; }
    int LoadedLevelIndex() override { return 0; }
    int LevelCount() override { return 0; }
    void LoadScene(const std::string&, LoadMode) override {}
    void LoadScene(int, LoadMode) override {}
    AsyncLoad LoadSceneAsync(const std::string&, LoadMode) override {
        return std::make_shared<tl::AsyncOperation>();
    }
    AsyncLoad LoadSceneAsync(int, LoadMode) override { return std::make_shared<tl::AsyncOperation>(); }
};

class ILoadingScreen {
  public:
    virtual ~ILoadingScreen() = default;
    /// Progress of the running sequence.
    virtual float Progress() const = 0;
    /// The services the screen works with.
    virtual void Init(ServiceRef<ISceneLoader> sceneLoader, ServiceRef<Ads::Api::IAdHandler> adHandler,
                      ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler) = 0;
    virtual void LoadSceneWithoutLoadingScreen(const std::string& name) = 0;
    virtual void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) = 0;
    /// Shows the screen for `duration` seconds without loading anything.
    virtual void ShowFakeLoadingScreen(float duration, bool showAd) = 0;
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
};

/// The screen installed until the real loading screen starts: every load asks the ad handler for
/// an interstitial (without waiting for it), logs the scene to analytics and loads it at once.
class NullLoadingScreen : public ILoadingScreen {
  public:
    float Progress() const override { return 0.0f; }
    void Init(ServiceRef<ISceneLoader> sceneLoader, ServiceRef<Ads::Api::IAdHandler> adHandler,
              ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler) override;
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    /// The same as LoadSceneWithoutLoadingScreen; `showAd` is not looked at.
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    void ShowFakeLoadingScreen(float, bool) override {}
    void ShowLoadingScreen() override {}
    void HideLoadingScreen() override {}

    ServiceRef<ISceneLoader> SceneLoader() const { return _sceneLoader; }
    ServiceRef<Ads::Api::IAdHandler> AdHandler() const { return _adHandler; }
    ServiceRef<Analytics::Api::IAnalyticsHandler> AnalyticsHandler() const { return _analyticsHandler; }

  private:
    ServiceRef<ISceneLoader> _sceneLoader;
    ServiceRef<Ads::Api::IAdHandler> _adHandler;
    ServiceRef<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

class ILoadingScreenHandler {
  public:
    virtual ~ILoadingScreenHandler() = default;
    /// The installed loading screen.
    virtual ServiceRef<ILoadingScreen> LoadingScreen() const = 0;
    virtual float Progress() const = 0;
    /// Installs `instance` and gives it the handler's services.
    virtual void SetLoadingScreenInstance(ServiceRef<ILoadingScreen> instance) = 0;
    virtual void LoadSceneWithoutLoadingScreen(const std::string& name) = 0;
    virtual void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) = 0;
    virtual void ShowFakeLoadingScreen(float duration, bool showAd) = 0;
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
};

/// Holds the scene loader, ad handler and analytics handler and forwards every request to the
/// installed loading screen (the last one set wins).
class LoadingScreenHandler : public ILoadingScreenHandler {
  public:
    LoadingScreenHandler(ServiceRef<ISceneLoader> sceneLoader, ServiceRef<Ads::Api::IAdHandler> adHandler,
                         ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler);

    ServiceRef<ILoadingScreen> LoadingScreen() const override { return _loadingScreen; }
    /// The installed screen's progress (0 when none is installed).
    float Progress() const override;
    void SetLoadingScreenInstance(ServiceRef<ILoadingScreen> instance) override;
    void LoadSceneWithoutLoadingScreen(const std::string& name) override;
    void LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) override;
    void ShowFakeLoadingScreen(float duration, bool showAd) override;
    void ShowLoadingScreen() override;
    void HideLoadingScreen() override;

  private:
    ServiceRef<ILoadingScreen> _loadingScreen;
    ServiceRef<ISceneLoader> _sceneLoader;
    ServiceRef<Ads::Api::IAdHandler> _adHandler;
    ServiceRef<Analytics::Api::IAnalyticsHandler> _analyticsHandler;
};

/// Every class implementing ISceneLoader, in declaration order.
std::vector<Common::Api::ClassEntry<ISceneLoader>> sceneLoaderClasses();
/// Every class implementing ILoadingScreen, in declaration order. The list names the
/// LoadingScreen component, so it is defined with that component
/// (framework/components/LoadingScreen.cpp), above the bootstrap.
std::vector<Common::Api::ClassEntry<ILoadingScreen>> loadingScreenClasses();

}  // namespace Velmora::LoadingScreen::Api

/// Scene loaders by identifier: NullSceneLoader, SceneLoader ("default" gives SceneLoader).
class SceneLoaderFactory
    : public Velmora::Common::Impl::DefaultFactoryBase<Velmora::LoadingScreen::Api::ISceneLoader> {
  public:
    SceneLoaderFactory();
    /// The identifier of NullSceneLoader.
    std::string GetNullIdentifier() const override { return _nullSceneLoader; }

  private:
    std::string _nullSceneLoader;
};

/// Loading screens by identifier: LoadingScreen, NullLoadingScreen. LoadingScreen is a component:
/// creating it makes a new scene object named "LoadingScreen" that carries it.
class LoadingScreenFactory
    : public Velmora::Common::Impl::DefaultFactoryBase<Velmora::LoadingScreen::Api::ILoadingScreen> {
  public:
    LoadingScreenFactory();
    /// The identifier of NullLoadingScreen.
    std::string GetNullIdentifier() const override { return _nullLoadingScreen; }

  private:
    std::string _nullLoadingScreen;
};
