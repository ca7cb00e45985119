/*
 * Implements the network and handler interfaces with no advert behind them. The two classes are
 * independent: NullAdHandler holds no network and calls the callbacks itself, while NullAdNetwork
 * answers through events that a handler listens to. For example, when SingleAdvertisementHandler
 * shows an interstitial over NullAdNetwork, it attaches its listeners, the network raises the show
 * failure, and the caller's onFailed runs before the show returns.
 */
#pragma once
// The advert null implementations.
//   NullAdNetwork   has no adverts: every preload and show is answered at once with a failure
//                   event carrying "NullAdNetwork"; nothing else is ever raised
//   NullAdHandler   shows nothing: tagged requests and the untagged interstitial call onClosed,
//                   then onFailed, before returning; none of its events is ever raised
#include <string>

#include "framework/ads/AdInterfaces.h"

namespace Velmora::Ads::Api {

// Needs no constructor arguments, which AdNetworkFactory relies on because it creates networks
// with an empty argument list. Failures are raised inside the request itself, so a listener must
// be subscribed before the request is made.
class NullAdNetwork : public IAdNetwork {
  public:
    // The accessors return references to member lists, so a reference is valid only while this
    // object lives, and subscriptions belong to this one instance.
    AdEvent& OnBannerAdError() override { return _onBannerAdError; }
    AdEvent& OnBannerAdLoaded() override { return _onBannerAdLoaded; }
    AdEvent& OnInterstitialAdAvailable() override { return _onInterstitialAdAvailable; }
    AdEvent& OnInterstitialAdFetchFailed() override { return _onInterstitialAdFetchFailed; }
    AdEvent& OnInterstitialAdHide() override { return _onInterstitialAdHide; }
    AdEvent& OnInterstitialAdShow() override { return _onInterstitialAdShow; }
    AdEvent& OnInterstitialAdShowFailed() override { return _onInterstitialAdShowFailed; }
    AdEvent& OnRewardedVideoAdAvailable() override { return _onRewardedVideoAdAvailable; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return _onRewardedVideoAdFetchFailed; }
    AdEvent& OnRewardedVideoAdHide() override { return _onRewardedVideoAdHide; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return _onRewardedVideoAdResultComplete; }
    AdEvent& OnRewardedVideoAdShow() override { return _onRewardedVideoAdShow; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return _onRewardedVideoAdShowFailed; }

    /// "Null".
    std::string Identifier() const override { return "Null"; }
    // AdNetworkFactory calls Init on each network it returns, so this must accept any list,
    // including an empty one; the values are ignored.
    void Init(const ArgList&) override {}
    // Banner requests are silent: OnBannerAdError is not raised, unlike the failure events of the
    // interstitial and rewarded-video requests.
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void DestroyBannerAd() override {}
    // The availability queries stay false before and after a preload, which agrees with the
    // failure that each preload reports.
    bool IsBannerAdAvailable() override { return false; }
    bool IsInterstitialAdAvailable() override { return false; }
    bool IsInterstitialAdAvailable(const std::string&) override { return false; }
    bool IsRewardedVideoAvailable() override { return false; }
    bool IsRewardedVideoAvailable(const std::string&) override { return false; }
    /// Raises OnInterstitialAdFetchFailed("NullAdNetwork"); the tag is ignored.
    void PreloadInterstitialAd() override;
    // Implemented by a virtual call to the untagged form, so a subclass that overrides that form
    // changes this one too. The other tagged overloads work the same way.
    void PreloadInterstitialAd(const std::string& tag) override;
    /// Raises OnInterstitialAdShowFailed("NullAdNetwork").
    void ShowInterstitialAd() override;
    void ShowInterstitialAd(const std::string& tag) override;
    /// Raises OnRewardedVideoAdFetchFailed("NullAdNetwork").
    void PreloadRewardedVideoAd() override;
    void PreloadRewardedVideoAd(const std::string& tag) override;
    /// Raises OnRewardedVideoAdShowFailed("NullAdNetwork").
    void ShowRewardedVideoAds() override;
    void ShowRewardedVideoAds(const std::string& tag) override;

  private:
    // The interfaces return events by reference, so a real list must exist even for an event that
    // is not raised.
    AdEventList _onBannerAdError, _onBannerAdLoaded;
    AdEventList _onInterstitialAdAvailable, _onInterstitialAdFetchFailed, _onInterstitialAdHide,
        _onInterstitialAdShow, _onInterstitialAdShowFailed;
    AdEventList _onRewardedVideoAdAvailable, _onRewardedVideoAdFetchFailed, _onRewardedVideoAdHide,
        _onRewardedVideoAdResultComplete, _onRewardedVideoAdShow, _onRewardedVideoAdShowFailed;
};

// Reports through the callbacks passed with a request, not through its events. It takes no network
// factory, in contrast to SingleAdvertisementHandler, so it can be created without arguments.
class NullAdHandler : public IAdHandler {
  public:
    // Subscribing to these events is possible but brings no message; code that waits for an
    // outcome has to pass callbacks.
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

    /// "Null".
    std::string Identifier() const override { return "Null"; }
    /// Calls onClosed, then onFailed (each when given).
    void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) override;
    // The tag is not examined, so no tag, an empty one and a real placement give the same two
    // calls.
    void ShowInterstitialAd(const Tag& tag, AdCallback onClosed, AdCallback onFailed) override;
    /// Does nothing (the untagged form reports nothing).
    void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) override;
    /// Calls onClosed, then onFailed (each when given); never onSucces.
    void ShowRewardedVideoAd(const Tag& tag, AdCallback onSucces, AdCallback onClosed,
                             AdCallback onFailed) override;
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    // Preloading reports nothing here, whereas NullAdNetwork answers a preload with a fetch
    // failure.
    void PreloadInterstitialAd() override {}
    void PreloadRewardedVideoAd() override {}

  private:
    AdEventList _onBannerAdLoaded, _onBannerAdError;
    AdEventList _onInterstitialAdAvailable, _onInterstitialAdShow, _onInterstitialAdHide,
        _onInterstitialAdShowFailed, _onInterstitialAdFetchFailed;
    AdEventList _onRewardedVideoAdAvailable, _onRewardedVideoAdShow, _onRewardedVideoAdHide,
        _onRewardedVideoAdShowFailed, _onRewardedVideoAdFetchFailed, _onRewardedVideoAdResultComplete;
};

}  // namespace Velmora::Ads::Api
