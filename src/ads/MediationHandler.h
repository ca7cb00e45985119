#pragma once
// The game's advert mediation: the component that drives the advertising SDK and shows the adverts
// the player sees, and the two small scene components that use it.
//   MediationHandler   persistent: first-run volume defaults, SDK start, banner / interstitial /
//                      rewarded video operations, SDK event handlers (one log line each),
//                      interstitial retries, debug overlay (onGui)
//   BannerPosition     Top = 0, Bottom = 1
//   BannerActivate     per scene: banner on (top or bottom) or off at scene start
//   ShowInAds          an interstitial bound to a button (showAd)
// The app id and ad unit ids are scene data (fields); none is built in.
#include <memory>
#include <string>
#include <string_view>

#include "framework/loading/MediationSeam.h"
#include "platform/ads/Ads.h"
#include "platform/core/Core.h"

/// The game's advert component: keeps one banner, one interstitial and the SDK's rewarded video.
/// It is the loading screen's interstitial source.
class MediationHandler : public tl::Component, public Velmora::LoadingScreen::Impl::IInterstitialSource {
    TL_COMPONENT(MediationHandler);

  public:
    /// The live handler (empty until one is created, and again once it is destroyed).
    static inline tl::Ref<MediationHandler> Instance;

    /// Draw the debug overlay.
    bool ShowTestSuite = true;
    /// The current banner (none until requested; none again once destroyed).
    std::shared_ptr<tl::BannerView> bannerView;
    /// The current interstitial.
    std::shared_ptr<tl::InterstitialAd> interstitial;
    /// The SDK's single rewarded video (set at start).
    tl::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    /// App id given to the SDK (scene data).
    std::string Android_App_id;
    /// Banner ad unit id (scene data).
    std::string Android_Banner_id;
    /// Interstitial ad unit id (scene data).
    std::string Android_Interstitial_id;
    /// Rewarded-video ad unit id (scene data).
    std::string Android_RewardVideo_id;

    MediationHandler() = default;
    /// A copy takes the scene data, not the adverts or their listeners.
    MediationHandler(const MediationHandler& o);

    /// Sets the text shown at the bottom of the overlay.
    static void OutputMessage(std::string_view value) { outputMessage = value; }
    /// The overlay's bottom text (for tests and back ends).
    static const std::string& outputMessageText() { return outputMessage; }

    /// First-run volume defaults, Instance, survive scene loads, offer itself to the loading screen;
    /// a second handler (Instance already set) destroys itself, passing on ShowTestSuite when set.
    void awake() override;
    /// Initialises the SDK, attaches the rewarded-video handlers, requests a video and an
    /// interstitial.
    void start() override;
    /// Smooths the frame time for the overlay.
    void update() override;
    /// Draws the debug overlay while ShowTestSuite is set: the frame rate, a button per advert
    /// operation and the output message.
    void onGui(tl::Gui& gui) override;
    /// Detaches from the shared video, withdraws from the loading screen, clears Instance.
    void onDestroy() override;

    /// Replaces the banner: "BOTTOM" (exact text) puts it at the bottom, anything else at the top.
    void RequestBanner(const std::string& position);
    /// Destroys the current banner when there is one.
    void DestroyBanner();
    /// Replaces and loads the interstitial.
    void RequestInterstitial();
    /// Loads the rewarded video with Android_RewardVideo_id and an empty request.
    void RequestRewardBasedVideo();
    /// Shows the interstitial when loaded (removing the banner), else logs that it is not ready.
    void ShowInterstitial() override;
    /// Shows the rewarded video when loaded (removing the banner), else logs that it is not ready.
    void ShowRewardBasedVideo();
    /// Destroys the current interstitial when there is one (an overlay button).
    void DestroyInterstitial();

    // SDK event handlers: each writes its one log line; some act.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    /// Counts the failure; re-requests while at most 2 failures happened in this launch.
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    /// Requests the next interstitial.
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const tl::Reward& reward);
    void HandleRewardBasedVideoLeftApplication();

    /// Smoothed frame time in seconds (starts at 0).
    float smoothedFrameTime() const { return deltaTime; }
    /// Interstitial load failures so far.
    int interstitialFailures() const { return InterstitialFailedToLoadChecker; }
    /// The overlay's frame-rate text for a smoothed frame time: "{0:0.} fps".
    static std::string fpsText(float smoothedFrameTime);
    /// A reward amount in its default decimal text ("1", "2.5").
    static std::string amountText(double amount);

  private:
    tl::AdSdk& sdk() const { return tl::AdSdk::of(engine()); }
    // A listener that calls a handler while this component lives (adverts may outlive it).
    template <class... A>
    auto forward(void (MediationHandler::*fn)(A...));

    float deltaTime = 0.0f;
    static inline std::string outputMessage;
    std::string Android_NativeAd_id;  // not used
    int InterstitialFailedToLoadChecker = 0;
    std::vector<int> videoListeners_;  // ids on the shared video, detached on destroy
};

/// Which edge a scene's banner sits on.
enum class BannerPosition { Top = 0, Bottom = 1 };

template <>
struct tl::EnumNames<BannerPosition> {
    static const std::vector<std::pair<std::string, int>>& get() {
        static const std::vector<std::pair<std::string, int>> names{{"Top", 0}, {"Bottom", 1}};
        return names;
    }
};

/// Switches the banner on (at `position`) or off when its scene starts.
class BannerActivate : public tl::Component {
    TL_COMPONENT(BannerActivate);

  public:
    /// Show a banner in this scene.
    bool AdShow = true;
    /// Where it sits.
    BannerPosition position = BannerPosition::Bottom;

    void start() override;
};

/// An interstitial on a button: the scene binds showAd.
class ShowInAds : public tl::Component {
    TL_COMPONENT(ShowInAds);

  public:
    /// The latest started component.
    static inline tl::Ref<ShowInAds> instance;

    void start() override;
    /// Asks the mediation handler to show its interstitial.
    void showAd();
};
