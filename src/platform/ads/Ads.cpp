/*
 * Simulates an advertising SDK on a real-time clock. A load request is given its answer at once
 * but holds it until due; run then updates the advert's state and queues an event. Showing,
 * closing and tapping queue events too, and run ends by delivering the queue to listeners. Loads,
 * events and the on-screen slot hold weak references, so an advert its owner drops simply falls
 * out of them.
 */
#include "platform/ads/Ads.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace tl {

// On unknown text, out keeps its previous value, so a caller can preset a default.
bool parseAdsMode(std::string_view text, AdsMode& out) {
    if (text == "fill")
        out = AdsMode::Fill;
    else if (text == "nofill")
        out = AdsMode::NoFill;
    else if (text == "flaky")
        out = AdsMode::Flaky;
    else if (text == "off")
        out = AdsMode::Off;
    else
        return false;
    return true;
}

const char* adsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Fill:
            return "fill";
        case AdsMode::NoFill:
            return "nofill";
        case AdsMode::Flaky:
            return "flaky";
        case AdsMode::Off:
            return "off";
    }
    // Reached only by a value outside the four enumerators.
    return "fill";
}

// ---- adverts ----

void Advert::startLoad(const AdRequest&) {
    // Test adverts ignore the request's contents; a real SDK would target with them.
    if (!sdk_ || state_ == State::Destroyed || loading_) return;
    sdk_->requestLoad(*this);
}

void BannerView::show() {
    // Only a hidden banner takes a new order number; calling show on one that isn't hidden does
    // not move it above the others.
    if (hidden_ && sdk_) shownOrder_ = ++sdk_->bannerOrder_;
    hidden_ = false;
}

void BannerView::destroy() {
    state_ = State::Destroyed;
    // The waiting load stays in the SDK's list; run skips it because the advert is destroyed.
    loading_ = false;
}

bool InterstitialAd::show() {
    return sdk_ && sdk_->showFullScreen(*this);
}

void InterstitialAd::destroy() {
    // Frees the screen directly instead of through finishFullScreen, so no Closed event is queued.
    if (sdk_ && sdk_->onScreen_.lock().get() == this) sdk_->onScreen_.reset();
    state_ = State::Destroyed;
    loading_ = false;
}

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    // Checked before the id is stored, so an ignored call cannot change the unit id of the load
    // still waiting.
    if (loading_) return;
    adUnitId_ = adUnitId;
    startLoad(request);
}

bool RewardBasedVideoAd::show() {
    return sdk_ && sdk_->showFullScreen(*this);
}

// ---- the SDK ----

AdSdk::~AdSdk() {
    // Callers may hold adverts longer than the SDK lives; with the pointer cleared, their later
    // loads and full-screen shows do nothing.
    for (auto& w : adverts_)
        if (auto a = w.lock()) a->sdk_ = nullptr;
}

AdSdk& AdSdk::of(Engine& engine) {
    AdSdk& s = engine.system<AdSdk>(Phase::Input);
    // Set here as well as in run, so that loads asked for before the first run get a real due
    // time.
    s.engine_ = &engine;
    return s;
}

double AdSdk::now() const {
    return engine_ ? engine_->time().realTime : 0.0;
}

void AdSdk::initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
    log(std::string("ads: test adverts ready (mode ") + adsModeName(mode_) + ")");
}

void AdSdk::track(const std::shared_ptr<Advert>& ad) {
    // Drops entries of dead adverts, so the list does not grow with every advert made.
    std::erase_if(adverts_, [](const auto& w) { return w.expired(); });
    // Must be set before the first load or show, as loads, events and the screen slot copy this
    // reference.
    ad->self_ = ad;
    adverts_.push_back(ad);
}

std::shared_ptr<BannerView> AdSdk::createBanner(const std::string& adUnitId, AdSize size,
                                                AdPosition position) {
    // The caller holds the only lasting owner; releasing it takes the banner off the screen.
    auto b = std::make_shared<BannerView>(*this, adUnitId, size, position);
    track(b);
    return b;
}

std::shared_ptr<InterstitialAd> AdSdk::createInterstitial(const std::string& adUnitId) {
    auto i = std::make_shared<InterstitialAd>(*this, adUnitId);
    track(i);
    return i;
}

RewardBasedVideoAd& AdSdk::rewardBasedVideo() {
    if (!video_) {
        // Owned by the SDK, so the returned reference stays valid as long as the SDK does.
        video_ = std::make_shared<RewardBasedVideoAd>(*this);
        track(video_);
    }
    return *video_;
}

void AdSdk::requestLoad(Advert& ad) {
    ++loadCount_;
    Load l{ad.self_, now() + kLoadSeconds, true, {}};
    // The order of the cases matters: mode off wins over an empty unit id, and an empty id fails
    // in the other modes without using up a flaky turn.
    if (mode_ == AdsMode::Off) {
        l.ok = false;
        l.message = kOffMessage;
        // Due now still means answered by the next run, not inside this call.
        l.due = now();
    } else if (ad.adUnitId_.empty()) {
        l.ok = false;
        l.message = kEmptyUnitMessage;
    } else if (mode_ == AdsMode::NoFill) {
        l.ok = false;
        l.message = kNoFillMessage;
    } else if (mode_ == AdsMode::Flaky) {
        // The counter is shared by all adverts: count 1 gives 1 % 2 = 1 and succeeds, count 2
        // gives 0 and fails, count 3 succeeds again.
        l.ok = (++flakyCount_ % 2) == 1;
        if (!l.ok) l.message = kNoFillMessage;
    }
    ad.loading_ = true;
    loads_.push_back(std::move(l));
}

void AdSdk::post(Advert& ad, Ev ev, std::string message) {
    queue_.push_back(Pending{ad.self_, ev, std::move(message)});
}

bool AdSdk::showFullScreen(Advert& ad) {
    if (!ad.isLoaded() || coversScreen()) return false;
    // Leaving Loaded makes a second show fail until another load succeeds.
    ad.state_ = Advert::State::Shown;
    onScreen_ = ad.self_;
    shownAt_ = now();
    post(ad, Ev::Opening);
    if (ad.kind_ == AdKind::RewardBasedVideo) post(ad, Ev::Started);
    return true;
}

void AdSdk::finishFullScreen(bool rewarded) {
    auto ad = onScreen_.lock();
    // Cleared before the events are queued, so the screen is already free when listeners hear
    // Closed, and a video cannot be finished twice.
    onScreen_.reset();
    if (!ad) return;
    // Rewarded is queued ahead of Closed, so listeners learn of the reward first.
    if (rewarded && ad->kind_ == AdKind::RewardBasedVideo) post(*ad, Ev::Rewarded);
    post(*ad, Ev::Closed);
}

ScreenAdvert AdSdk::currentAdvert() const {
    ScreenAdvert s;
    auto ad = onScreen_.lock();
    if (!ad) return s;
    s.kind = ad->kind_;
    s.adUnitId = ad->adUnitId_;
    s.secondsShown = std::max(0.0, now() - shownAt_);
    // For a video shown 1.5 seconds ago the button is still hidden and the countdown is 5.0 - 1.5
    // = 3.5; from 2.0 seconds on the button shows.
    s.closeButtonVisible = s.secondsShown >= kCloseButtonSeconds;
    if (ad->kind_ == AdKind::RewardBasedVideo)
        s.countdownLeft = std::max(0.0, kVideoSeconds - s.secondsShown);
    return s;
}

BannerView* AdSdk::topBanner() const {
    BannerView* best = nullptr;
    for (auto& w : adverts_) {
        auto a = w.lock();
        if (!a || a->kind_ != AdKind::Banner) continue;
        auto* b = static_cast<BannerView*>(a.get());
        // The highest order number wins: of visible banners numbered 3 and 5, the second is
        // returned. The pointer does not own the banner, so use it at once and don't store it.
        if (b->visible() && (!best || b->shownOrder_ > best->shownOrder_)) best = b;
    }
    return best;
}

ScreenBanner AdSdk::banner() const {
    ScreenBanner s;
    const BannerView* top = topBanner();
    if (!top) return s;
    s.shown = true;
    s.position = top->position_;
    s.size = top->size_;
    s.adUnitId = top->adUnitId_;
    return s;
}

bool AdSdk::close() {
    if (!coversScreen()) return false;
    finishFullScreen(false);
    return true;
}

void AdSdk::coverBack() {
    // With no advert on screen the default record has no close button, so nothing happens.
    if (currentAdvert().closeButtonVisible) close();
}

bool AdSdk::reward() {
    auto ad = onScreen_.lock();
    if (!ad || ad->kind_ != AdKind::RewardBasedVideo) return false;
    finishFullScreen(true);
    return true;
}

bool AdSdk::clickAdvert() {
    auto ad = onScreen_.lock();
    if (!ad) return false;
    // The advert stays on screen after a tap; only closing, finishing or destroying it clears the
    // slot.
    post(*ad, Ev::LeftApplication);
    return true;
}

bool AdSdk::clickBanner() {
    BannerView* b = topBanner();
    if (!b) return false;
    // Queued together, so listeners get all three in this order in one run; the banner's own state
    // is unchanged.
    post(*b, Ev::Opening);
    post(*b, Ev::LeftApplication);
    post(*b, Ev::Closed);
    return true;
}

void AdSdk::run(Engine& engine) {
    engine_ = &engine;
    const double t = now();

    // Answer the loads that are due, in the order they were asked for.
    std::vector<Load> due;
    std::erase_if(loads_, [&](Load& l) {
        if (l.due > t) return false;
        due.push_back(std::move(l));
        return true;
    });
    for (auto& l : due) {
        auto ad = l.ad.lock();
        // Skips adverts released or destroyed while their load was waiting.
        if (!ad || ad->destroyed() || !ad->loading_) continue;
        ad->loading_ = false;
        if (l.ok) {
            ad->state_ = Advert::State::Loaded;
            // A successful refresh also counts as becoming visible, which puts this banner above
            // those loaded or shown earlier.
            if (ad->kind_ == AdKind::Banner) static_cast<BannerView&>(*ad).shownOrder_ = ++bannerOrder_;
            post(*ad, Ev::Loaded);
        } else {
            // A failed refresh loses the advert loaded before, so a visible banner disappears. A
            // Shown advert keeps its state.
            if (ad->state_ == Advert::State::Loaded) ad->state_ = Advert::State::Idle;
            post(*ad, Ev::Failed, l.message);
        }
    }

    // A video that has played to its end rewards and closes.
    if (auto ad = onScreen_.lock();
        ad && ad->kind_ == AdKind::RewardBasedVideo && t - shownAt_ >= kVideoSeconds)
        finishFullScreen(true);

    // Takes the queue away before delivery: events that listeners cause go into the emptied queue
    // for the next run and cannot disturb this loop. Events queued earlier in this run are still
    // delivered now.
    auto batch = std::move(queue_);
    queue_.clear();
    for (auto& p : batch) deliver(p);
}

void AdSdk::deliver(const Pending& p) {
    // The lock keeps the advert alive through its callbacks, even if a listener releases the last
    // other owner.
    auto ad = p.ad.lock();
    // Checked per event, so when one listener destroys the advert, its remaining events in the
    // batch are dropped.
    if (!ad || ad->destroyed()) return;
    switch (p.ev) {
        case Ev::Loaded:
            ad->OnAdLoaded.raise("OnAdLoaded");
            break;
        case Ev::Failed:
            ad->OnAdFailedToLoad.raise("OnAdFailedToLoad", p.message);
            break;
        case Ev::Opening:
            ad->OnAdOpening.raise("OnAdOpening");
            break;
        case Ev::Closed:
            ad->OnAdClosed.raise("OnAdClosed");
            break;
        case Ev::LeftApplication:
            ad->OnAdLeavingApplication.raise("OnAdLeavingApplication");
            break;
        case Ev::Started:
            // The cast is valid only for the video kind, as the other kinds have no such event.
            if (ad->kind_ == AdKind::RewardBasedVideo)
                static_cast<RewardBasedVideoAd&>(*ad).OnAdStarted.raise("OnAdStarted");
            break;
        case Ev::Rewarded:
            if (ad->kind_ == AdKind::RewardBasedVideo)
                static_cast<RewardBasedVideoAd&>(*ad).OnAdRewarded.raise("OnAdRewarded", testReward());
            break;
    }
}

}  // namespace tl
