#pragma once
// The advertising SDK (simulated): test adverts that the game draws itself. It has the shape of the
// mobile SDKs, never opens a network connection and keeps no device identifier.
//   AdSdk::of(engine)       the engine's SDK (a System in Phase::Input, made on first use)
//   AdsMode, parseAdsMode   fill | nofill | flaky | off (how loads are answered)
//   initialize(appId)       start the SDK with the app id
//   createBanner            BannerView: full width, top or bottom; load, show, hide, destroy
//   createInterstitial      InterstitialAd: load, isLoaded, show, destroy
//   rewardBasedVideo()      the one shared RewardBasedVideoAd: load(request, unit), isLoaded, show
//   AdRequest               what a load asks for (the game sends an empty one)
//   AdEvent<Args...>        a list of listeners: add returns an id, remove(id) detaches
//   currentAdvert, banner   what is on screen, for a front end to draw
//   close, reward, click... finish or touch the advert on screen (close button, scripts)
//
// Timing: loads answer kLoadSeconds of real time after the call (mode off: at once). Showing an
// interstitial or a video puts it on screen at once; its close button appears after
// kCloseButtonSeconds; a video counts down kVideoSeconds, then rewards and closes. All of it runs
// on real time, so a paused game (time scale 0) still gets its adverts.
//
// Events: nothing is called back from inside an SDK call. Every event is queued and delivered
// in the SDK's run in Phase::Input, that is after the start hooks and before any update of the
// frame, on the main thread. An event raised by a listener during delivery waits for the next
// frame. A destroyed advert gets no further events; each listener runs guarded, so one that
// throws does not keep the others from theirs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Guard.h"

namespace tl {

class AdSdk;

/// How the SDK answers loads.
enum class AdsMode {
    Fill,    // every load succeeds after kLoadSeconds
    NoFill,  // every load fails after kLoadSeconds with kNoFillMessage
    Flaky,   // loads alternate: the 1st, 3rd, 5th... succeed, the 2nd, 4th... fail (kNoFillMessage)
    Off,     // every load fails at once with kOffMessage
};

/// Reads "fill", "nofill", "flaky" or "off" (exact, lower case); false for anything else.
bool parseAdsMode(std::string_view text, AdsMode& out);
/// The mode's command-line name.
const char* adsModeName(AdsMode mode);

/// Which edge of the screen a banner sits on.
enum class AdPosition { Top, Bottom };

/// Banner sizes; the SDK offers the full-width one (full screen width, height by screen size).
enum class AdSize { FullWidth };

/// What a load asks for. The game sends an empty request; test adverts ignore what is in it.
struct AdRequest {
    /// Targeting words (none in an empty request).
    std::vector<std::string> keywords;
    /// Extra parameters (none in an empty request).
    std::map<std::string, std::string> extras;
};

/// What a rewarded video grants: a type text and an amount.
struct Reward {
    std::string type;
    double amount = 0.0;
};

/// A list of listeners of one advert event. Listeners added or removed while the event is raised
/// take effect at once for later raises; one removed during a raise is not called by it.
template <class... Args>
class AdEvent {
  public:
    using Listener = std::function<void(Args...)>;
    /// Attaches a listener; returns its id for remove.
    int add(Listener f) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(f));
        return id;
    }
    /// Detaches the listener with this id (nothing happens for an unknown id).
    void remove(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    /// Detaches every listener.
    void clear() { listeners_.clear(); }
    /// Number of listeners attached.
    int count() const { return static_cast<int>(listeners_.size()); }
    /// Calls every listener in the order they were added, each guarded (`what` names the event in
    /// error lines).
    void raise(std::string_view what, Args... args) const {
        auto copy = listeners_;
        for (auto& entry : copy) {
            if (!attached(entry.first)) continue;
            const Listener& f = entry.second;
            guarded("AdSdk", what, [&] { f(args...); });
        }
    }

  private:
    bool attached(int id) const {
        for (auto& p : listeners_)
            if (p.first == id) return true;
        return false;
    }
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

/// Kinds of advert.
enum class AdKind { None, Banner, Interstitial, RewardBasedVideo };

/// Base of the three advert objects: its ad unit id, load state and the events all share.
class Advert {
  public:
    virtual ~Advert() = default;
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    /// The kind of this advert.
    AdKind kind() const { return kind_; }
    /// The ad unit id it was made for (or last loaded with, for the rewarded video).
    const std::string& adUnitId() const { return adUnitId_; }
    /// True when a load succeeded and the advert has not been shown or destroyed since.
    bool isLoaded() const { return state_ == State::Loaded; }
    /// True while a load waits for its answer.
    bool isLoading() const { return loading_; }
    /// True once destroy() was called; a destroyed advert does nothing and gets no events.
    bool destroyed() const { return state_ == State::Destroyed; }

    /// A load succeeded.
    AdEvent<> OnAdLoaded;
    /// A load failed; the argument is the SDK's message.
    AdEvent<const std::string&> OnAdFailedToLoad;
    /// The advert opened (full-screen ones when shown; a banner when tapped).
    AdEvent<> OnAdOpening;
    /// The advert closed (the player is back in the game).
    AdEvent<> OnAdClosed;
    /// The player left the game through the advert (a tap on it); nothing is opened here.
    AdEvent<> OnAdLeavingApplication;

  protected:
    enum class State { Idle, Loaded, Shown, Destroyed };
    Advert(AdSdk& sdk, AdKind kind, std::string adUnitId)
        : sdk_(&sdk), kind_(kind), adUnitId_(std::move(adUnitId)) {}
    /// Starts a load (shared by the three kinds).
    void startLoad(const AdRequest& request);

    friend class AdSdk;
    AdSdk* sdk_;  // cleared when the SDK goes away first
    AdKind kind_;
    std::string adUnitId_;
    State state_ = State::Idle;
    bool loading_ = false;
    std::weak_ptr<Advert> self_;
};

/// A banner strip across the full width of the screen, at the top or the bottom. It is on screen
/// from its successful load until hidden or destroyed.
class BannerView : public Advert {
  public:
    /// Loads (or refreshes) the banner; it shows when the load succeeds, unless hidden. A load
    /// while one is pending is ignored (this holds for every kind).
    void loadAd(const AdRequest& request) { startLoad(request); }
    /// Shows a hidden banner again (it still needs a successful load to be seen).
    void show();
    /// Hides the banner without destroying it.
    void hide() { hidden_ = true; }
    /// Removes the banner for good.
    void destroy();
    /// The edge it sits on.
    AdPosition position() const { return position_; }
    /// Its size.
    AdSize size() const { return size_; }
    /// True when it is on screen: loaded, not hidden, not destroyed.
    bool visible() const { return state_ == State::Loaded && !hidden_; }

    BannerView(AdSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
        : Advert(sdk, AdKind::Banner, std::move(adUnitId)), size_(size), position_(position) {}

  private:
    friend class AdSdk;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    std::uint64_t shownOrder_ = 0;  // when it last became visible, to find the top-most banner
};

/// A full-screen advert with a close button. Loaded once, shown once: after a show it must be
/// loaded again (the game usually makes a new one).
class InterstitialAd : public Advert {
  public:
    /// Loads the interstitial.
    void loadAd(const AdRequest& request) { startLoad(request); }
    /// Puts the loaded interstitial on screen; false (and nothing happens) when it is not loaded or
    /// another full-screen advert is on screen.
    bool show();
    /// Destroys it (taking it off the screen, without events, when it is showing).
    void destroy();

    InterstitialAd(AdSdk& sdk, std::string adUnitId)
        : Advert(sdk, AdKind::Interstitial, std::move(adUnitId)) {}
};

/// The SDK's one shared rewarded video. Shown, it counts down, raises OnAdRewarded, then closes.
class RewardBasedVideoAd : public Advert {
  public:
    /// Loads a video for an ad unit id. A load while one is pending is ignored.
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    /// Puts the loaded video on screen; false when it is not loaded or another full-screen advert
    /// is on screen.
    bool show();

    /// The video began to play (right after opening).
    AdEvent<> OnAdStarted;
    /// The video was watched to its reward.
    AdEvent<const Reward&> OnAdRewarded;

    explicit RewardBasedVideoAd(AdSdk& sdk) : Advert(sdk, AdKind::RewardBasedVideo, {}) {}
};

/// The full-screen advert on screen, as a front end draws it.
struct ScreenAdvert {
    /// None, Interstitial or RewardBasedVideo.
    AdKind kind = AdKind::None;
    /// Its ad unit id.
    std::string adUnitId;
    /// Real seconds since it was shown.
    double secondsShown = 0.0;
    /// True once the close button is to be drawn (kCloseButtonSeconds after the show).
    bool closeButtonVisible = false;
    /// Videos: real seconds left before the reward (0 for an interstitial).
    double countdownLeft = 0.0;
};

/// The banner on screen, as a front end draws it.
struct ScreenBanner {
    /// False when no banner is on screen (the other fields then mean nothing).
    bool shown = false;
    AdPosition position = AdPosition::Bottom;
    AdSize size = AdSize::FullWidth;
    std::string adUnitId;
};

/// The advertising SDK of an engine.
class AdSdk : public System {
  public:
    /// Real seconds between a load and its answer (modes fill, nofill, flaky).
    static constexpr double kLoadSeconds = 0.3;
    /// Real seconds after a show before the close button appears.
    static constexpr double kCloseButtonSeconds = 2.0;
    /// Real seconds a rewarded video plays before it rewards and closes.
    static constexpr double kVideoSeconds = 5.0;
    /// Failure message of modes nofill and flaky.
    static constexpr std::string_view kNoFillMessage = "No fill";
    /// Failure message of mode off.
    static constexpr std::string_view kOffMessage = "Adverts are off";
    /// Failure message for a load with an empty ad unit id.
    static constexpr std::string_view kEmptyUnitMessage = "Invalid request: the ad unit id is empty";
    /// The reward of every test video.
    static Reward testReward() { return {"Reward", 1.0}; }

    AdSdk() = default;
    ~AdSdk() override;
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    /// The engine's SDK, made on first use and run in Phase::Input.
    static AdSdk& of(Engine& engine);

    /// Sets how loads are answered (loads already waiting keep the answer they were given).
    void setMode(AdsMode mode) { mode_ = mode; }
    AdsMode mode() const { return mode_; }

    /// Starts the SDK with an app id (logs one line). Loads work before it too, as test adverts
    /// need no account.
    void initialize(const std::string& appId);
    /// True once initialize was called.
    bool initialized() const { return initialized_; }
    /// The app id given to initialize.
    const std::string& appId() const { return appId_; }

    /// A new banner for an ad unit id (not loaded yet).
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position);
    /// A new interstitial for an ad unit id (not loaded yet).
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    /// The one shared rewarded video.
    RewardBasedVideoAd& rewardBasedVideo();

    // ---- what is on screen ----
    /// The full-screen advert on screen (kind None when there is none).
    ScreenAdvert currentAdvert() const;
    /// The banner on screen: the most recently shown of the visible banners.
    ScreenBanner banner() const;
    /// True while a full-screen advert covers the game (the game gets no pointer input then).
    bool coversScreen() const override { return !onScreen_.expired(); }
    /// The back key while an advert covers the game: closes it once its close button shows (a
    /// video closed so gives no reward), does nothing before.
    void coverBack() override;

    // ---- the player's actions on the advert on screen ----
    /// Closes the full-screen advert (a video closed this way gives no reward). False when none.
    bool close();
    /// Watches the video on screen to its end at once: rewarded, then closed. False when the
    /// advert on screen is not a video.
    bool reward();
    /// A tap on the full-screen advert: left application (nothing is opened). False when none.
    bool clickAdvert();
    /// A tap on the banner on screen: opening, left application, closed. False when none.
    bool clickBanner();

    /// Number of loads started so far (answered or waiting), for tests.
    int loadCount() const { return loadCount_; }
    /// Events waiting for the next delivery.
    size_t pendingEvents() const { return queue_.size(); }

    /// Answers due loads, runs the video countdown and delivers queued events.
    void run(Engine& engine) override;

  private:
    friend class Advert;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardBasedVideoAd;

    enum class Ev { Loaded, Failed, Opening, Started, Rewarded, Closed, LeftApplication };
    struct Pending {
        std::weak_ptr<Advert> ad;
        Ev ev;
        std::string message;
    };
    struct Load {
        std::weak_ptr<Advert> ad;
        double due;
        bool ok;
        std::string message;
    };

    double now() const;
    void track(const std::shared_ptr<Advert>& ad);
    void requestLoad(Advert& ad);
    void post(Advert& ad, Ev ev, std::string message = {});
    bool showFullScreen(Advert& ad);
    void finishFullScreen(bool rewarded);
    void deliver(const Pending& p);
    BannerView* topBanner() const;

    Engine* engine_ = nullptr;
    AdsMode mode_ = AdsMode::Fill;
    bool initialized_ = false;
    std::string appId_;
    std::vector<std::weak_ptr<Advert>> adverts_;
    std::shared_ptr<RewardBasedVideoAd> video_;
    std::vector<Load> loads_;
    std::vector<Pending> queue_;
    std::weak_ptr<Advert> onScreen_;
    double shownAt_ = 0.0;
    int loadCount_ = 0;
    int flakyCount_ = 0;
    std::uint64_t bannerOrder_ = 0;
};

}  // namespace tl
