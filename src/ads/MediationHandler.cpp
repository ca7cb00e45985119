/*
 * Runs the game's adverts: one banner, one interstitial and the shared reward video, each
 * requested from the advert SDK and shown on demand. One MediationHandler outlives scene changes
 * and is reached through Instance; start initialises the SDK, subscribes to the video and requests
 * the first video and interstitial. SDK events come back through forward to the Handle methods,
 * which log them and, for the interstitial, also request the next one. BannerActivate and
 * ShowInAds are small scene components that pass their wishes on to that one handler.
 */
#include "ads/MediationHandler.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/prefs/Prefs.h"
#include "platform/ui/Gui.h"
#include "shell/GameState.h"

// ---------------------------------------------------------------- MediationHandler

void MediationHandler::describe(tl::ClassInfo<MediationHandler>& c) {
    // The ids and the overlay switch come from scene data; the methods below are registered by
    // name. The Handle methods are not listed, since they are reached through forward.
    c.field("ShowTestSuite", &MediationHandler::ShowTestSuite)
        .field("Android_App_id", &MediationHandler::Android_App_id)
        .field("Android_Banner_id", &MediationHandler::Android_Banner_id)
        .field("Android_Interstitial_id", &MediationHandler::Android_Interstitial_id)
        .field("Android_RewardVideo_id", &MediationHandler::Android_RewardVideo_id);
    c.method("RequestBanner", &MediationHandler::RequestBanner)
        .method("DestroyBanner", &MediationHandler::DestroyBanner)
        .method("RequestInterstitial", &MediationHandler::RequestInterstitial)
        .method("RequestRewardBasedVideo", &MediationHandler::RequestRewardBasedVideo)
        .method("ShowInterstitial", &MediationHandler::ShowInterstitial)
        .method("ShowRewardBasedVideo", &MediationHandler::ShowRewardBasedVideo)
        .method("DestroyInterstitial", &MediationHandler::DestroyInterstitial);
}

// Copies the scene fields alone. The adverts, listener ids and retry count are left to their own
// initialisers, so a copy does not take over the original's subscriptions and remove them in its
// onDestroy.
MediationHandler::MediationHandler(const MediationHandler& o)
    : tl::Component(o),
      ShowTestSuite(o.ShowTestSuite),
      Android_App_id(o.Android_App_id),
      Android_Banner_id(o.Android_Banner_id),
      Android_Interstitial_id(o.Android_Interstitial_id),
      Android_RewardVideo_id(o.Android_RewardVideo_id) {}

// Turns a member function into a listener. The argument types are deduced from the handler, so one
// template serves events without arguments, those with a failure message and the one with a
// reward.
template <class... A>
auto MediationHandler::forward(void (MediationHandler::*fn)(A...)) {
    // The adverts (the shared video above all) may outlive this component: the listener holds a
    // weak reference and does nothing once the component is gone.
    return [self = tl::Ref<MediationHandler>(this), fn](A... a) {
        if (MediationHandler* h = self.get()) (h->*fn)(a...);
    };
}

void MediationHandler::awake() {
    // One handler per run: a later copy (a scene that brings its own, like the adverts debug
    // scene) goes again at once, passing on only its wish for the test overlay.
    if (MediationHandler* kept = Instance.get(); kept && kept != this) {
        // Combined with "or", so a copy can switch the overlay on but never off again.
        kept->ShowTestSuite = kept->ShowTestSuite || ShowTestSuite;
        engine().destroy(object());
        return;
    }
    tl::Prefs& prefs = tl::Prefs::of(engine());
    // A missing or zero SetVolume marks a first run: both volumes are set to full and the mark is
    // stored, so later launches keep the volumes the player has chosen.
    if (prefs.getInt(PrefKeys::SetVolume, 0) == 0) {
        prefs.setInt(PrefKeys::SetVolume, 1);
        prefs.setFloat(PrefKeys::BGMVolume, 1.0f);
        prefs.setFloat(PrefKeys::SoundVolume, 1.0f);
    }
    Instance = this;
    engine().dontDestroyOnLoad(object());
    // The loading screen asks the engine's seam for its interstitial.
    engine().system<Velmora::LoadingScreen::Impl::MediationSeam>().offer(*this);
}

void MediationHandler::start() {
    // An empty id is only logged by its field name; the set-up goes on with the value as it is.
    for (auto [field, value] : {std::pair<const char*, const std::string*>{"Android_App_id", &Android_App_id},
                                {"Android_Banner_id", &Android_Banner_id},
                                {"Android_Interstitial_id", &Android_Interstitial_id},
                                {"Android_RewardVideo_id", &Android_RewardVideo_id}}) {
        if (value->empty()) tl::dataLog(*this, std::string(field) + " is empty");
    }
    sdk().initialize(Android_App_id);

    // The pointer is kept so that onDestroy unsubscribes from the same object.
    rewardBasedVideo = &sdk().rewardBasedVideo();
    tl::RewardBasedVideoAd& v = *rewardBasedVideo;
    // The ids are stored in the order of these lines, and onDestroy removes them by index. An
    // event added, dropped or moved here needs the same change there, including its check for 7.
    videoListeners_ = {
        v.OnAdLoaded.add(forward(&MediationHandler::HandleRewardBasedVideoLoaded)),
        v.OnAdFailedToLoad.add(forward(&MediationHandler::HandleRewardBasedVideoFailedToLoad)),
        v.OnAdOpening.add(forward(&MediationHandler::HandleRewardBasedVideoOpened)),
        v.OnAdStarted.add(forward(&MediationHandler::HandleRewardBasedVideoStarted)),
        v.OnAdRewarded.add(forward(&MediationHandler::HandleRewardBasedVideoRewarded)),
        v.OnAdClosed.add(forward(&MediationHandler::HandleRewardBasedVideoClosed)),
        v.OnAdLeavingApplication.add(forward(&MediationHandler::HandleRewardBasedVideoLeftApplication)),
    };

    // Requested after the listeners are in place, so that a result reported at once is not missed.
    RequestRewardBasedVideo();
    RequestInterstitial();
}

void MediationHandler::update() {
    // Moves a tenth of the way to the newest frame time each frame, which steadies the display: at
    // 0.020 s, a single frame of 0.030 s gives 0.021 s.
    deltaTime += (engine().time().deltaTime - deltaTime) * 0.1f;
}

// Draws the test overlay and acts on its buttons in the same pass. Sizes are fractions of the
// screen, so the layout scales: at a width of 1000 the columns span 100 to 450 and 550 to 900.
// Rows start 0.175 of the height apart and are 0.15 high, leaving a gap of 0.025.
void MediationHandler::onGui(tl::Gui& gui) {
    if (!ShowTestSuite) return;
    const float W = gui.screenWidth();
    const float H = gui.screenHeight();

    tl::GuiStyle fps;
    fps.align = tl::TextAlign::LowerRight;
    fps.fontSize = static_cast<int>(H * 0.06f);
    fps.color = {0.0f, 0.0f, 0.5f, 1.0f};
    gui.label({0.0f, 0.0f, W, H}, fpsText(deltaTime), fps);

    tl::GuiStyle button;
    button.fontSize = static_cast<int>(W * 0.035f);
    const float bw = 0.35f * W;
    const float bh = 0.15f * H;
    const float left = 0.1f * W;
    const float right = 0.55f * W;
    if (gui.button({left, 0.05f * H, bw, bh}, "Request\nBanner", button)) RequestBanner("BOTTOM");
    if (gui.button({left, 0.225f * H, bw, bh}, "Destroy\nBanner", button)) DestroyBanner();
    if (gui.button({left, 0.4f * H, bw, bh}, "Request\nInterstitial", button)) RequestInterstitial();
    if (gui.button({left, 0.575f * H, bw, bh}, "Show\nInterstitial", button)) ShowInterstitial();
    if (gui.button({left, 0.75f * H, bw, bh}, "Destroy\nInterstitial", button)) DestroyInterstitial();
    if (gui.button({right, 0.4f * H, bw, bh}, "Request\nRewarded Video", button)) RequestRewardBasedVideo();
    if (gui.button({right, 0.575f * H, bw, bh}, "Show\nRewarded Video", button)) ShowRewardBasedVideo();

    gui.label({right, 0.925f * H, bw, 0.05f * H}, outputMessage);
}

void MediationHandler::onDestroy() {
    // The list has 7 entries only once start has subscribed; a handler destroyed before that has
    // nothing to remove.
    if (rewardBasedVideo && videoListeners_.size() == 7) {
        tl::RewardBasedVideoAd& v = *rewardBasedVideo;
        v.OnAdLoaded.remove(videoListeners_[0]);
        v.OnAdFailedToLoad.remove(videoListeners_[1]);
        v.OnAdOpening.remove(videoListeners_[2]);
        v.OnAdStarted.remove(videoListeners_[3]);
        v.OnAdRewarded.remove(videoListeners_[4]);
        v.OnAdClosed.remove(videoListeners_[5]);
        v.OnAdLeavingApplication.remove(videoListeners_[6]);
    }
    videoListeners_.clear();
    if (auto* seam = engine().findSystem<Velmora::LoadingScreen::Impl::MediationSeam>())
        seam->withdraw(*this);
    // A surplus copy destroyed by awake also comes through here and must leave the kept handler's
    // Instance alone.
    if (Instance.get() == this) Instance = nullptr;
}

void MediationHandler::RequestBanner(const std::string& position) {
    // The old banner goes first, so the handler never holds two.
    DestroyBanner();
    // Compared exactly: any text other than "BOTTOM", lower case included, puts the banner at the
    // top.
    const tl::AdPosition at = position == "BOTTOM" ? tl::AdPosition::Bottom : tl::AdPosition::Top;
    bannerView = sdk().createBanner(Android_Banner_id, tl::AdSize::FullWidth, at);
    bannerView->OnAdLoaded.add(forward(&MediationHandler::HandleAdLoaded));
    bannerView->OnAdFailedToLoad.add(forward(&MediationHandler::HandleAdFailedToLoad));
    bannerView->OnAdOpening.add(forward(&MediationHandler::HandleAdOpened));
    bannerView->OnAdClosed.add(forward(&MediationHandler::HandleAdClosed));
    bannerView->OnAdLeavingApplication.add(forward(&MediationHandler::HandleAdLeftApplication));
    bannerView->loadAd(tl::AdRequest{});
}

// Does nothing without a banner. The reset makes a repeated call return at once, so callers need
// not check first.
void MediationHandler::DestroyBanner() {
    if (!bannerView) return;
    bannerView->destroy();
    bannerView.reset();
}

void MediationHandler::RequestInterstitial() {
    // Drops the current interstitial, even one loaded but not yet shown; ShowInterstitial reports
    // not ready until the new one has loaded.
    DestroyInterstitial();
    interstitial = sdk().createInterstitial(Android_Interstitial_id);
    interstitial->OnAdLoaded.add(forward(&MediationHandler::HandleInterstitialLoaded));
    interstitial->OnAdFailedToLoad.add(forward(&MediationHandler::HandleInterstitialFailedToLoad));
    interstitial->OnAdOpening.add(forward(&MediationHandler::HandleInterstitialOpened));
    interstitial->OnAdClosed.add(forward(&MediationHandler::HandleInterstitialClosed));
    interstitial->OnAdLeavingApplication.add(forward(&MediationHandler::HandleInterstitialLeftApplication));
    interstitial->loadAd(tl::AdRequest{});
}

void MediationHandler::DestroyInterstitial() {
    if (!interstitial) return;
    interstitial->destroy();
    interstitial.reset();
}

void MediationHandler::RequestRewardBasedVideo() {
    // Adds no listeners: the video object is shared and start has subscribed to it, so repeated
    // requests do not multiply the handler calls.
    sdk().rewardBasedVideo().loadAd(tl::AdRequest{}, Android_RewardVideo_id);
}

// Shows the interstitial if it has loaded; otherwise it logs and leaves the banner in place. The
// advert object is kept after showing and replaced when its closed event arrives.
void MediationHandler::ShowInterstitial() {
    if (!interstitial || !interstitial->isLoaded()) {
        tl::log("Interstitial is not ready yet");
        return;
    }
    DestroyBanner();
    interstitial->show();
}

void MediationHandler::ShowRewardBasedVideo() {
    tl::RewardBasedVideoAd& v = sdk().rewardBasedVideo();
    if (!v.isLoaded()) {
        tl::log("Reward based video ad is not ready yet");
        return;
    }
    // The banner goes only once the video is sure to be shown, and it is not requested again here.
    DestroyBanner();
    v.show();
}

// ---- event handlers ----

void MediationHandler::HandleAdLoaded() {
    tl::log("HandleAdLoaded event received");
}
void MediationHandler::HandleAdFailedToLoad(const std::string& message) {
    tl::log("HandleFailedToReceiveAd event received with message: " + message);
}
void MediationHandler::HandleAdOpened() {
    tl::log("HandleAdOpened event received");
}
void MediationHandler::HandleAdClosed() {
    tl::log("HandleAdClosed event received");
}
void MediationHandler::HandleAdLeftApplication() {
    tl::log("HandleAdLeftApplication event received");
}

void MediationHandler::HandleInterstitialLoaded() {
    tl::log("HandleInterstitialLoaded event received");
}
void MediationHandler::HandleInterstitialFailedToLoad(const std::string& message) {
    tl::log("HandleInterstitialFailedToLoad event received with message: " + message);
    // Retried at once, twice at most per launch; the count is never reset.
    ++InterstitialFailedToLoadChecker;
    // Failures 1 and 2 request again, failure 3 does not. A successful load in between does not
    // restore the retries, so a failure much later in the run draws on the same two.
    if (InterstitialFailedToLoadChecker <= 2) RequestInterstitial();
}
void MediationHandler::HandleInterstitialOpened() {
    tl::log("HandleInterstitialOpened event received");
}
void MediationHandler::HandleInterstitialClosed() {
    tl::log("HandleInterstitialClosed event received");
    // Replaces the interstitial just shown, so that the next one can load well before it is
    // wanted.
    RequestInterstitial();
}
void MediationHandler::HandleInterstitialLeftApplication() {
    tl::log("HandleInterstitialLeftApplication event received");
}

void MediationHandler::HandleRewardBasedVideoLoaded() {
    tl::log("HandleRewardBasedVideoLoaded event received");
}
void MediationHandler::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    tl::log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void MediationHandler::HandleRewardBasedVideoOpened() {
    tl::log("HandleRewardBasedVideoOpened event received");
}
void MediationHandler::HandleRewardBasedVideoStarted() {
    tl::log("HandleRewardBasedVideoStarted event received");
}
void MediationHandler::HandleRewardBasedVideoClosed() {
    tl::log("HandleRewardBasedVideoClosed event received");
}
void MediationHandler::HandleRewardBasedVideoRewarded(const tl::Reward& reward) {
    tl::log("HandleRewardBasedVideoRewarded event received for " + amountText(reward.amount) + " " +
            reward.type);
}
void MediationHandler::HandleRewardBasedVideoLeftApplication() {
    tl::log("HandleRewardBasedVideoLeftApplication event received");
}

// Writes the shortest text that reads back as the same number, whatever the locale: 10.0 gives
// "10" and 0.5 gives "0.5". to_chars adds no terminating zero, so the string's length comes from
// res.ptr.
std::string MediationHandler::amountText(double amount) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, amount);
    return std::string(buf, res.ptr);
}

// Turns the smoothed frame time into a rate: 0.02 s gives "50 fps". The negated comparison also
// sends a NaN to the infinity text.
std::string MediationHandler::fpsText(float smoothedFrameTime) {
    if (!(smoothedFrameTime > 0.0f)) return "\u221e fps";  // 1 / 0 before the first frame time
    // No decimals, halves away from zero.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f fps", std::round(1.0 / static_cast<double>(smoothedFrameTime)));
    return buf;
}

// ---------------------------------------------------------------- BannerActivate

void BannerActivate::describe(tl::ClassInfo<BannerActivate>& c) {
    c.field("AdShow", &BannerActivate::AdShow).field("position", &BannerActivate::position);
}

// The handler and its banner can outlast a scene, so each scene states its wish on starting:
// AdShow requests a banner anew at the chosen edge, and without it a banner left from the scene
// before is removed. With no handler nothing happens.
void BannerActivate::start() {
    MediationHandler* handler = MediationHandler::Instance.get();
    if (!handler) return;
    if (AdShow)
        handler->RequestBanner(position == BannerPosition::Bottom ? "BOTTOM" : "TOP");
    else
        handler->DestroyBanner();
}

// ---------------------------------------------------------------- ShowInAds

void ShowInAds::describe(tl::ClassInfo<ShowInAds>& c) {
    c.method("showAd", &ShowInAds::showAd);
}

void ShowInAds::start() {
    instance = this;
}

void ShowInAds::showAd() {
    MediationHandler::Instance->ShowInterstitial();
}
