/*
 * Runs scene loads on the engine's scene manager and routes load requests to whichever loading
 * screen is installed. A request enters LoadingScreenHandler, which passes it to its current
 * screen; NullLoadingScreen then uses the services it got in Init to request an advert, log the
 * scene and load it. SetLoadingScreenInstance has to come before the first forwarded request,
 * since only Progress checks whether a screen is there. The factories at the end hand their class
 * lists to the shared factory base.
 */
#include "framework/loading/SceneLoading.h"

#include "platform/core/Engine.h"

namespace Velmora::LoadingScreen::Api {

namespace {
// Looked up afresh on every call, so SceneLoader holds no reference to an engine or its scenes.
tl::SceneManager& scenes() {
    return tl::engine().scenes();
}
}  // namespace

// ---- SceneLoader ----

std::string SceneLoader::LoadedLevelName() {
    return scenes().activeSceneName();
}
int SceneLoader::LoadedLevelIndex() {
    return scenes().activeSceneIndex();
}
int SceneLoader::LevelCount() {
    return scenes().sceneCount();
}

// Both modes are tested by name: a value such as 2 cast to LoadMode matches neither branch, and
// the call returns without loading.
void SceneLoader::LoadScene(const std::string& name, LoadMode loadMode) {
    if (loadMode == LoadMode::Additive)
        scenes().loadScene(name, tl::LoadSceneMode::Additive);
    else if (loadMode == LoadMode::Single)
        scenes().loadScene(name, tl::LoadSceneMode::Single);
}

void SceneLoader::LoadScene(int index, LoadMode loadMode) {
    if (loadMode == LoadMode::Additive)
        scenes().loadScene(index, tl::LoadSceneMode::Additive);
    else if (loadMode == LoadMode::Single)
        scenes().loadScene(index, tl::LoadSceneMode::Single);
}

// Only Single is tested, so 2 cast to LoadMode loads additively here, while LoadScene would do
// nothing with it.
AsyncLoad SceneLoader::LoadSceneAsync(const std::string& name, LoadMode loadMode) {
    return scenes().loadSceneAsync(
        name, loadMode == LoadMode::Single ? tl::LoadSceneMode::Single : tl::LoadSceneMode::Additive);
}

AsyncLoad SceneLoader::LoadSceneAsync(int index, LoadMode loadMode) {
    return scenes().loadSceneAsync(
        index, loadMode == LoadMode::Single ? tl::LoadSceneMode::Single : tl::LoadSceneMode::Additive);
}

// ---- NullLoadingScreen ----

void NullLoadingScreen::Init(ServiceRef<ISceneLoader> sceneLoader, ServiceRef<Ads::Api::IAdHandler> adHandler,
                             ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler) {
    _sceneLoader = std::move(sceneLoader);
    _adHandler = std::move(adHandler);
    _analyticsHandler = std::move(analyticsHandler);
}

void NullLoadingScreen::LoadSceneWithoutLoadingScreen(const std::string& name) {
    // Both callbacks are empty, so the load does not depend on how the advert request ends. All
    // three services come from Init, which must have run before this.
    _adHandler->ShowInterstitialAd([] {}, [] {});
    _analyticsHandler->LogScreen(name);
    _sceneLoader->LoadScene(name, LoadMode::Single);
}

void NullLoadingScreen::LoadSceneAndShowLoadingScreen(const std::string& name, bool) {
    LoadSceneWithoutLoadingScreen(name);
}

// ---- LoadingScreenHandler ----

LoadingScreenHandler::LoadingScreenHandler(ServiceRef<ISceneLoader> sceneLoader,
                                           ServiceRef<Ads::Api::IAdHandler> adHandler,
                                           ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler)
    : _sceneLoader(std::move(sceneLoader)),
      _adHandler(std::move(adHandler)),
      _analyticsHandler(std::move(analyticsHandler)) {}

float LoadingScreenHandler::Progress() const {
    return _loadingScreen ? _loadingScreen->Progress() : 0.0f;
}

// Init receives copies, so the handler keeps its services for the next screen. The screen being
// replaced gets no call here; a caller that wants it hidden calls HideLoadingScreen first.
void LoadingScreenHandler::SetLoadingScreenInstance(ServiceRef<ILoadingScreen> instance) {
    _loadingScreen = std::move(instance);
    _loadingScreen->Init(_sceneLoader, _adHandler, _analyticsHandler);
}

void LoadingScreenHandler::LoadSceneWithoutLoadingScreen(const std::string& name) {
    _loadingScreen->LoadSceneWithoutLoadingScreen(name);
}
void LoadingScreenHandler::LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) {
    _loadingScreen->LoadSceneAndShowLoadingScreen(name, showAd);
}
void LoadingScreenHandler::ShowFakeLoadingScreen(float duration, bool showAd) {
    _loadingScreen->ShowFakeLoadingScreen(duration, showAd);
}
void LoadingScreenHandler::ShowLoadingScreen() {
    _loadingScreen->ShowLoadingScreen();
}
void LoadingScreenHandler::HideLoadingScreen() {
    _loadingScreen->HideLoadingScreen();
}

// ---- registration lists ----

using Common::Api::ClassEntry;

std::vector<ClassEntry<ISceneLoader>> sceneLoaderClasses() {
    return {ClassEntry<ISceneLoader>::of<NullSceneLoader>(), ClassEntry<ISceneLoader>::of<SceneLoader>()};
}

}  // namespace Velmora::LoadingScreen::Api

// The base takes the class list first; the body then fills the identifier, so GetNullIdentifier
// has its value only once construction is done.
SceneLoaderFactory::SceneLoaderFactory()
    : DefaultFactoryBase(Velmora::LoadingScreen::Api::sceneLoaderClasses()) {
    _nullSceneLoader = Velmora::Common::Api::identifierOf<Velmora::LoadingScreen::Api::NullSceneLoader>();
}

// Linking this constructor also needs the source of the LoadingScreen component, where
// loadingScreenClasses is defined.
LoadingScreenFactory::LoadingScreenFactory()
    : DefaultFactoryBase(Velmora::LoadingScreen::Api::loadingScreenClasses()) {
    _nullLoadingScreen = Velmora::Common::Api::identifierOf<Velmora::LoadingScreen::Api::NullLoadingScreen>();
}
