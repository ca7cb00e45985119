#pragma once
// SingleAdvertisementHandler: the advert policy over one network taken from a network factory.
// Each network event is forwarded once to the handler's own event of the same name. A show request
// attaches one-shot listeners to the network: a failed load reports onFailed and retries the load
// while fewer than RetryTimes retries were made (a tagged show resets that count), a failed show
// reports onFailed, a close reports onClosed and loads the next advert of its kind.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ads/AdInterfaces.h"

namespace Velmora::Ads::Impl {

using Api::AdCallback;
using Api::AdEvent;
using Api::AdEventList;
using Api::Tag;

class SingleAdvertisementHandler : public Api::IAdHandler {
  public:
    /// The most load retries made from pending show requests.
    static constexpr int RetryTimes = 5;

    /// Takes the "default" network of `factory` (which must be given), forwards its events, preloads
    /// an interstitial and a rewarded video, and logs "SingleAdvertisementHandler - network <class>".
    explicit SingleAdvertisementHandler(std::shared_ptr<Api::IAdNetworkFactory> factory);
    /// Detaches every listener it put on the network; its own events lose their subscribers.
    ~SingleAdvertisementHandler() override;
    SingleAdvertisementHandler(const SingleAdvertisementHandler&) = delete;
    SingleAdvertisementHandler& operator=(const SingleAdvertisementHandler&) = delete;

    AdEvent& OnBannerAdLoaded() override { return _onBannerAdLoaded; }
    AdEvent& OnBannerAdError() override { return _onBannerAdError; }
    AdEvent& OnInterstitialAdAvailable() override { return _onInterstitialAdAvailable; }
    AdEvent& OnInterstitialAdShow() override { return _onInterstitialAdShow; }
    AdEvent& OnInterstitialAdHide() override { return _onInterstitialAdHide; }
    AdEvent& OnInterstitialAdShowFailed() override { return _onInterstitialAdShowFailed; }
    AdEvent& OnInterstitialAdFetchFailed() override { return _onInterstitialAdFetchFailed; }
    AdEvent& OnRewardedVideoAdAvailable() override { return _onRewardedVideoAdAvailable; }
    AdEvent& OnRewardedVideoAdShow() override { return _onRewardedVideoAdShow; }
    AdEvent& OnRewardedVideoAdHide() override { return _onRewardedVideoAdHide; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return _onRewardedVideoAdShowFailed; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return _onRewardedVideoAdFetchFailed; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return _onRewardedVideoAdResultComplete; }

    /// "Single".
    std::string Identifier() const override { return "Single"; }
    /// The untagged request (tag "").
    void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) override;
    void ShowInterstitialAd(const Tag& tag, AdCallback onClosed, AdCallback onFailed) override;
    /// The untagged request (tag "").
    void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) override;
    void ShowRewardedVideoAd(const Tag& tag, AdCallback onSucces, AdCallback onClosed,
                             AdCallback onFailed) override;
    void ShowBannerAd() override;
    void HideBannerAd() override;
    /// Loads an interstitial (no placement).
    void PreloadInterstitialAd() override;
    /// Loads an interstitial for `tag` (none or "": no placement).
    void PreloadInterstitialAd(const Tag& tag);
    /// Loads a rewarded video (no placement).
    void PreloadRewardedVideoAd() override;
    /// Loads a rewarded video for `tag` (none or "": no placement).
    void PreloadRewardedVideoAd(const Tag& tag);

    /// Interstitial load retries made since the last tagged show (0..RetryTimes).
    int InterstitialFetchRetryCounter() const { return _interstitialFetchRetryCounter; }
    /// Rewarded-video load retries made since the last tagged show (0..RetryTimes).
    int RewardedVideoFetchRetryCounter() const { return _rewardedVideoFetchRetryCounter; }

  private:
    // Attaches a one-shot listener to a network event and remembers it for the destructor.
    void attachOnce(AdEvent& event, AdEvent::Callback callback);
    // Attaches a one-shot listener that re-raises the network event on `own`.
    void forwardOnce(AdEvent& networkEvent, AdEventList& own);

    AdEventList _onBannerAdLoaded, _onBannerAdError;
    AdEventList _onInterstitialAdAvailable, _onInterstitialAdShow, _onInterstitialAdHide,
        _onInterstitialAdShowFailed, _onInterstitialAdFetchFailed;
    AdEventList _onRewardedVideoAdAvailable, _onRewardedVideoAdShow, _onRewardedVideoAdHide,
        _onRewardedVideoAdShowFailed, _onRewardedVideoAdFetchFailed, _onRewardedVideoAdResultComplete;
    Api::ServiceRef<Api::IBannerAd> _bannerAd;
    Api::ServiceRef<Api::IInterstitialAd> _interstitialAd;
    Api::ServiceRef<Api::IRewardedVideoAd> _rewardedVideoAd;
    int _interstitialFetchRetryCounter = 0;
    int _rewardedVideoFetchRetryCounter = 0;
    std::vector<std::pair<AdEvent*, std::weak_ptr<const AdEvent::Callback>>> attached_;
};

}  // namespace Velmora::Ads::Impl
