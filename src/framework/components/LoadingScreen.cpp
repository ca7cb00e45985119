/*
 * Runs the loading screen's sequences as coroutines that advance frame by frame. A request starts
 * Loading or FakeLoading, which put up the cover, await smaller routines for the load, the pauses
 * and the advert, and leave the uncovering to a guard object in their frame. _isLoading turns away
 * overlapping sequences, and _currentProgress is shared by real and fake loads. Init must supply
 * the scene loader and the analytics handler before a scene is loaded, because LoadScene calls
 * both.
 */
#include "framework/components/LoadingScreen.h"

#include "framework/bootstrap/VelmoraManager.h"
#include "framework/loading/MediationSeam.h"

namespace Velmora::LoadingScreen::Impl {

namespace {
float frameTime() {
    return tl::engine().time().deltaTime;
}
// An unset reference is skipped, so a scene may leave out parts of the screen's UI.
void setActive(const tl::Ref<tl::SceneObject>& obj, bool on) {
    if (tl::SceneObject* o = obj.get()) o->setActive(on);
}
}  // namespace

void LoadingScreen::describe(tl::ClassInfo<LoadingScreen>& c) {
    c.field("_canvas", &LoadingScreen::_canvas)
        .field("_blackOverlay", &LoadingScreen::_blackOverlay)
        .field("_background", &LoadingScreen::_background);
    c.method("LoadSceneWithoutLoadingScreen", &LoadingScreen::LoadSceneWithoutLoadingScreen)
        .method("ShowLoadingScreen", &LoadingScreen::ShowLoadingScreen)
        .method("HideLoadingScreen", &LoadingScreen::HideLoadingScreen);
}

void LoadingScreen::awake() {
    if (_instance && _instance.get() != this) {
        // A later copy returns here before it can replace the instance or be made persistent.
        engine().destroy(object());
        return;
    }
    _instance = this;
    engine().dontDestroyOnLoad(object());
}

void LoadingScreen::start() {
    VelmoraManager::LoadingScreenHandler()->SetLoadingScreenInstance(
        ServiceRef<Api::ILoadingScreen>::watching(*this));
}

void LoadingScreen::Init(ServiceRef<Api::ISceneLoader> sceneLoader,
                         ServiceRef<Ads::Api::IAdHandler> adHandler,
                         ServiceRef<Analytics::Api::IAnalyticsHandler> analyticsHandler) {
    _sceneLoader = std::move(sceneLoader);
    _adHandler = std::move(adHandler);
    _analyticsHandler = std::move(analyticsHandler);
}

void LoadingScreen::LoadSceneWithoutLoadingScreen(const std::string& name) {
    startRoutine(LoadScene(name));
}

void LoadingScreen::LoadSceneAndShowLoadingScreen(const std::string& name, bool showAd) {
    if (_isLoading) return;
    startRoutine(Loading(name, showAd));
}

void LoadingScreen::ShowFakeLoadingScreen(float duration, bool showAd) {
    if (_isLoading) return;
    startRoutine(FakeLoading(duration, showAd));
}

void LoadingScreen::ShowLoadingScreen() {
    setActive(_canvas, true);
    // A finished sequence leaves the background switched off, so it has to be turned on again
    // along with the canvas.
    ShowBackground();
}

void LoadingScreen::HideLoadingScreen() {
    setActive(_canvas, false);
}

void LoadingScreen::ShowBlackOverlay() {
    setActive(_blackOverlay, true);
}
void LoadingScreen::HideBlackOverlay() {
    setActive(_blackOverlay, false);
}
void LoadingScreen::ShowBackground() {
    setActive(_background, true);
}
void LoadingScreen::HideBackground() {
    setActive(_background, false);
}

void LoadingScreen::finishSequence() {
    HideBlackOverlay();
    HideLoadingScreen();
    _isLoading = false;
}

LoadingScreen::SequenceEnd::~SequenceEnd() {
    // The coroutine's frame may go after the screen or its object; then there is no UI left to
    // restore.
    LoadingScreen* s = screen.get();
    if (s && !s->object().isDestroyed()) s->finishSequence();
}

tl::Routine LoadingScreen::Loading(std::string name, bool showAd) {
    // Declared before the other steps so that leaving at a later one, also by an exception, still
    // runs finishSequence.
    SequenceEnd end{tl::Ref<LoadingScreen>(this)};
    _isLoading = true;
    ShowLoadingScreen();
    ShowBlackOverlay();
    _currentProgress = 0.0f;
    co_await Wait(1.0f);
    co_await LoadScene(std::move(name));
    HideBackground();
    if (showAd) co_await ShowAd();
    // With an ad the fixed pauses add up to 1 + 0.5 + 0.5 = 2 seconds on top of the load; without
    // one, to 1.5.
    co_await Wait(_waitTime);
}

tl::Routine LoadingScreen::FakeLoading(float duration, bool showAd) {
    SequenceEnd end{tl::Ref<LoadingScreen>(this)};
    _isLoading = true;
    ShowLoadingScreen();
    ShowBlackOverlay();
    _currentProgress = 0.0f;
    co_await FakeWait(duration);
    HideBackground();
    if (showAd) co_await ShowAd();
    co_await Wait(_waitTime);
}

// The name is taken by value because the coroutine must own it across frames; the caller's string
// may be gone by then.
tl::Routine LoadingScreen::LoadScene(std::string name) {
    _analyticsHandler->LogScreen(name);
    Api::AsyncLoad handle = _sceneLoader->LoadSceneAsync(name, Api::LoadMode::Single);
    // An operation that can never finish (none, or one tied to no load) must not hold the screen up.
    while (handle && !handle->isDone() && !handle->sceneName().empty()) {
        _currentProgress = handle->progress();
        co_await tl::nextFrame();
    }
    _currentProgress = 100.0f;
}

tl::Routine LoadingScreen::FakeWait(float duration) {
    float counter = 0.0f;
    bool done = false;
    // The minimum also keeps zero out of the division below. With a duration of 2, half a second
    // counted gives 0.5 / 2 * 100 = 25.
    if (duration < 1.0f) duration = 1.0f;
    for (;;) {
        counter += frameTime();
        _currentProgress = counter / duration * 100.0f;
        if (counter > duration) done = true;
        co_await tl::nextFrame();
        if (done) {
            _currentProgress = 100.0f;
            co_return;
        }
    }
}

tl::Routine LoadingScreen::Wait(float waitTime) {
    float counter = 0.0f;
    while (counter < waitTime) {
        counter += frameTime();
        co_await tl::nextFrame();
    }
}

tl::Routine LoadingScreen::ShowAd() {
    float counter = 0.0f;
    // The ad is requested once and its outcome is not awaited; the loop holds the sequence for
    // _adTimeOut, also when there is no source.
    if (IInterstitialSource* mediation = MediationSeam::currentSource()) mediation->ShowInterstitial();
    while (counter < _adTimeOut) {
        counter += frameTime();
        co_await tl::nextFrame();
    }
}

}  // namespace Velmora::LoadingScreen::Impl

namespace Velmora::LoadingScreen::Api {

std::vector<Common::Api::ClassEntry<ILoadingScreen>> loadingScreenClasses() {
    using Common::Api::ClassEntry;
    return {ClassEntry<ILoadingScreen>::of<Impl::LoadingScreen>(),
            ClassEntry<ILoadingScreen>::of<NullLoadingScreen>()};
}

}  // namespace Velmora::LoadingScreen::Api
