/*
 * Relays advert requests to one network and turns the network's events back into the caller's
 * callbacks. A show request first attaches one-shot listeners and then calls the network, so an
 * answer raised inside that call still finds them. The close and failed-load listeners lead back
 * into the preload methods, which request the next advert. Several listeners capture the handler,
 * so attachOnce records each one and the destructor detaches those that remain.
 */
#include "framework/ads/SingleAdvertisementHandler.h"

#include <algorithm>
#include <stdexcept>

#include "framework/common/TypeNames.h"
#include "platform/core/Log.h"

namespace Velmora::Ads::Impl {

namespace {
void call(const AdCallback& f) {
    if (f) f();
}
bool noPlacement(const Tag& tag) {
    // An absent tag and an empty one are the same case. The presence test comes first because an
    // empty optional must not be dereferenced.
    return !tag || tag->empty();
}
}  // namespace

SingleAdvertisementHandler::SingleAdvertisementHandler(std::shared_ptr<Api::IAdNetworkFactory> factory) {
    // No member keeps the factory; it is used only during construction.
    if (!factory) throw std::invalid_argument("factory");
    Api::ServiceRef<Api::IAdNetwork> network = factory->GetService("default", Api::ArgList{});
    // One network seen through its three advert interfaces, which is why the destructor needs to
    // test only one of these references.
    _bannerAd = network;
    _interstitialAd = network;
    _rewardedVideoAd = network;
    Api::IAdNetwork& net = *network;

    forwardOnce(net.OnBannerAdError(), _onBannerAdError);
    forwardOnce(net.OnBannerAdLoaded(), _onBannerAdLoaded);

    forwardOnce(net.OnInterstitialAdAvailable(), _onInterstitialAdAvailable);
    forwardOnce(net.OnInterstitialAdFetchFailed(), _onInterstitialAdFetchFailed);
    forwardOnce(net.OnInterstitialAdHide(), _onInterstitialAdHide);
    forwardOnce(net.OnInterstitialAdShow(), _onInterstitialAdShow);
    forwardOnce(net.OnInterstitialAdShowFailed(), _onInterstitialAdShowFailed);
    // The forwards must be attached before this load because a network may answer at once:
    // NullAdNetwork raises its fetch failure inside the call, which uses up that one-shot forward.
    net.PreloadInterstitialAd();

    forwardOnce(net.OnRewardedVideoAdAvailable(), _onRewardedVideoAdAvailable);
    forwardOnce(net.OnRewardedVideoAdFetchFailed(), _onRewardedVideoAdFetchFailed);
    forwardOnce(net.OnRewardedVideoAdHide(), _onRewardedVideoAdHide);
    forwardOnce(net.OnRewardedVideoAdResultComplete(), _onRewardedVideoAdResultComplete);
    forwardOnce(net.OnRewardedVideoAdShow(), _onRewardedVideoAdShow);
    forwardOnce(net.OnRewardedVideoAdShowFailed(), _onRewardedVideoAdShowFailed);
    net.PreloadRewardedVideoAd();

    tl::log("SingleAdvertisementHandler - network " + Common::Api::dottedClassName(net));
}

SingleAdvertisementHandler::~SingleAdvertisementHandler() {
    // All listeners sit on the one network; a network that is already gone holds none of them.
    if (_interstitialAd) {
        for (auto& [event, weak] : attached_)
            if (auto listener = weak.lock()) event->unsubscribe(listener);
    }
    for (AdEventList* own :
         {&_onBannerAdLoaded, &_onBannerAdError, &_onInterstitialAdAvailable, &_onInterstitialAdShow,
          &_onInterstitialAdHide, &_onInterstitialAdShowFailed, &_onInterstitialAdFetchFailed,
          &_onRewardedVideoAdAvailable, &_onRewardedVideoAdShow, &_onRewardedVideoAdHide,
          &_onRewardedVideoAdShowFailed, &_onRewardedVideoAdFetchFailed, &_onRewardedVideoAdResultComplete})
        own->clear();
}

void SingleAdvertisementHandler::attachOnce(AdEvent& event, AdEvent::Callback callback) {
    // Drops the records of listeners that no longer exist, so the list does not keep them as
    // requests add up. The weak pointers keep no callback alive by themselves.
    std::erase_if(attached_, [](const auto& a) { return a.second.expired(); });
    attached_.emplace_back(&event, event.subscribeOnce(std::move(callback)));
}

void SingleAdvertisementHandler::forwardOnce(AdEvent& networkEvent, AdEventList& own) {
    // The captured reference is to a member of this handler, so the listener must not outlive it;
    // going through attachOnce lets the destructor remove it.
    attachOnce(networkEvent, [&own](const std::string& message) { own.raise(message); });
}

void SingleAdvertisementHandler::ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) {
    ShowInterstitialAd(Tag(""), std::move(onClosed), std::move(onFailed));
}

void SingleAdvertisementHandler::ShowInterstitialAd(const Tag& tag, AdCallback onClosed,
                                                    AdCallback onFailed) {
    Api::IInterstitialAd& net = *_interstitialAd;
    // The tag and callback are captured by value because the event may come after this method has
    // returned. Being one-shot, the listener makes at most one retry per request: with the counter
    // at 4, a failed load reports, raises it to 5 and reloads; the next request's failed load
    // finds 5 and only reports.
    attachOnce(net.OnInterstitialAdFetchFailed(), [this, tag, onFailed](const std::string&) {
        call(onFailed);
        if (_interstitialFetchRetryCounter < RetryTimes) {
            ++_interstitialFetchRetryCounter;
            PreloadInterstitialAd(tag);
        }
    });
    attachOnce(net.OnInterstitialAdShowFailed(), [onFailed](const std::string&) { call(onFailed); });
    attachOnce(net.OnInterstitialAdHide(), [this, tag, onClosed](const std::string&) {
        // The caller hears of the close before the reload starts, so onClosed runs ahead of any
        // event the new load raises.
        call(onClosed);
        PreloadInterstitialAd(tag);
    });
    if (noPlacement(tag)) {
        net.ShowInterstitialAd();
        return;
    }
    net.ShowInterstitialAd(*tag);
    // Reset after the show, so a load failure raised inside that call is still checked against the
    // old count. The untagged path returned earlier and keeps its count.
    _interstitialFetchRetryCounter = 0;
}

void SingleAdvertisementHandler::ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed,
                                                     AdCallback onFailed) {
    ShowRewardedVideoAd(Tag(""), std::move(onSucces), std::move(onClosed), std::move(onFailed));
}

void SingleAdvertisementHandler::ShowRewardedVideoAd(const Tag& tag, AdCallback onSucces, AdCallback onClosed,
                                                     AdCallback onFailed) {
    Api::IRewardedVideoAd& net = *_rewardedVideoAd;
    // Follows the interstitial pattern with a separate counter, so failed interstitial loads do
    // not use up rewarded-video retries.
    attachOnce(net.OnRewardedVideoAdFetchFailed(), [this, tag, onFailed](const std::string&) {
        call(onFailed);
        if (_rewardedVideoFetchRetryCounter < RetryTimes) {
            ++_rewardedVideoFetchRetryCounter;
            PreloadRewardedVideoAd(tag);
        }
    });
    attachOnce(net.OnRewardedVideoAdShowFailed(), [onFailed](const std::string&) { call(onFailed); });
    // The reward has its own event, so a close without a completed video calls onClosed alone.
    attachOnce(net.OnRewardedVideoAdResultComplete(), [onSucces](const std::string&) { call(onSucces); });
    attachOnce(net.OnRewardedVideoAdHide(), [this, tag, onClosed](const std::string&) {
        call(onClosed);
        PreloadRewardedVideoAd(tag);
    });
    if (noPlacement(tag)) {
        net.ShowRewardedVideoAds();
        return;
    }
    net.ShowRewardedVideoAds(*tag);
    _rewardedVideoFetchRetryCounter = 0;
}

void SingleAdvertisementHandler::ShowBannerAd() {
    _bannerAd->ShowBannerAd();
}
void SingleAdvertisementHandler::HideBannerAd() {
    _bannerAd->HideBannerAd();
}

void SingleAdvertisementHandler::PreloadInterstitialAd() {
    PreloadInterstitialAd(std::nullopt);
}
void SingleAdvertisementHandler::PreloadInterstitialAd(const Tag& tag) {
    // Past this test the tag is known to be present and not empty, so it can be dereferenced.
    if (noPlacement(tag))
        _interstitialAd->PreloadInterstitialAd();
    else
        _interstitialAd->PreloadInterstitialAd(*tag);
}

void SingleAdvertisementHandler::PreloadRewardedVideoAd() {
    PreloadRewardedVideoAd(std::nullopt);
}
void SingleAdvertisementHandler::PreloadRewardedVideoAd(const Tag& tag) {
    if (noPlacement(tag))
        _rewardedVideoAd->PreloadRewardedVideoAd();
    else
        _rewardedVideoAd->PreloadRewardedVideoAd(*tag);
}

}  // namespace Velmora::Ads::Impl
