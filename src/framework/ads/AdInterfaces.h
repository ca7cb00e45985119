#pragma once
// The framework's advert interfaces (all events carry a text message).
//   IBannerAdEvents, IInterstitialAdEvents, IRewardedVideoAdEvents   event interfaces
//   IBannerAd, IInterstitialAd, IRewardedVideoAd, IAdNetworkInit     what a network offers
//   IAdNetwork        one advert provider
//   IAdHandler        the show/reload/retry policy over one network
//   IAdvertisement    the facade the rest of the framework holds
//   IAdNetworkFactory, IAdHandlerFactory   creation by identifier
// A tag names a placement; a missing or empty tag means none. Callbacks are optional.
#include <functional>
#include <optional>
#include <string>

#include "framework/common/Event.h"
#include "framework/common/Factory.h"
#include "framework/common/ServiceRef.h"

namespace Velmora::Ads::Api {

using Common::Api::ArgList;
using Common::Api::ServiceRef;
/// An advert event: subscribers receive the event's message.
using AdEvent = Common::Api::IEvent<const std::string&>;
/// The raising side of an advert event.
using AdEventList = Common::Api::Event<const std::string&>;
/// An optional callback without arguments (empty: none).
using AdCallback = std::function<void()>;
/// A placement name; none or "" means no placement.
using Tag = std::optional<std::string>;

class IBannerAdEvents {
  public:
    virtual ~IBannerAdEvents() = default;
    /// A banner was loaded.
    virtual AdEvent& OnBannerAdLoaded() = 0;
    /// A banner could not be loaded or shown.
    virtual AdEvent& OnBannerAdError() = 0;
};

class IInterstitialAdEvents {
  public:
    virtual ~IInterstitialAdEvents() = default;
    /// An interstitial is loaded and can be shown.
    virtual AdEvent& OnInterstitialAdAvailable() = 0;
    /// An interstitial is on screen.
    virtual AdEvent& OnInterstitialAdShow() = 0;
    /// An interstitial was closed.
    virtual AdEvent& OnInterstitialAdHide() = 0;
    /// An interstitial could not be shown.
    virtual AdEvent& OnInterstitialAdShowFailed() = 0;
    /// An interstitial could not be loaded.
    virtual AdEvent& OnInterstitialAdFetchFailed() = 0;
};

class IRewardedVideoAdEvents {
  public:
    virtual ~IRewardedVideoAdEvents() = default;
    /// A rewarded video is loaded and can be shown.
    virtual AdEvent& OnRewardedVideoAdAvailable() = 0;
    /// A rewarded video is on screen.
    virtual AdEvent& OnRewardedVideoAdShow() = 0;
    /// A rewarded video was closed.
    virtual AdEvent& OnRewardedVideoAdHide() = 0;
    /// A rewarded video could not be shown.
    virtual AdEvent& OnRewardedVideoAdShowFailed() = 0;
    /// A rewarded video could not be loaded.
    virtual AdEvent& OnRewardedVideoAdFetchFailed() = 0;
    /// A rewarded video was watched to the end (the reward is due).
    virtual AdEvent& OnRewardedVideoAdResultComplete() = 0;
};

class IBannerAd : public virtual IBannerAdEvents {
  public:
    /// Shows the banner.
    virtual void ShowBannerAd() = 0;
    /// Hides the banner.
    virtual void HideBannerAd() = 0;
    /// Removes the banner.
    virtual void DestroyBannerAd() = 0;
    /// True when a banner is loaded.
    virtual bool IsBannerAdAvailable() = 0;
};

class IInterstitialAd : public virtual IInterstitialAdEvents {
  public:
    /// Loads an interstitial.
    virtual void PreloadInterstitialAd() = 0;
    /// Loads an interstitial for a placement.
    virtual void PreloadInterstitialAd(const std::string& tag) = 0;
    /// Shows an interstitial.
    virtual void ShowInterstitialAd() = 0;
    /// Shows an interstitial for a placement.
    virtual void ShowInterstitialAd(const std::string& tag) = 0;
    /// True when an interstitial is loaded.
    virtual bool IsInterstitialAdAvailable() = 0;
    /// True when an interstitial for the placement is loaded.
    virtual bool IsInterstitialAdAvailable(const std::string& tag) = 0;
};

class IRewardedVideoAd : public virtual IRewardedVideoAdEvents {
  public:
    /// Loads a rewarded video.
    virtual void PreloadRewardedVideoAd() = 0;
    /// Loads a rewarded video for a placement.
    virtual void PreloadRewardedVideoAd(const std::string& tag) = 0;
    /// Shows a rewarded video.
    virtual void ShowRewardedVideoAds() = 0;
    /// Shows a rewarded video for a placement.
    virtual void ShowRewardedVideoAds(const std::string& tag) = 0;
    /// True when a rewarded video is loaded.
    virtual bool IsRewardedVideoAvailable() = 0;
    /// True when a rewarded video for the placement is loaded.
    virtual bool IsRewardedVideoAvailable(const std::string& tag) = 0;
};

class IAdNetworkInit {
  public:
    virtual ~IAdNetworkInit() = default;
    /// Network set-up with arbitrary values.
    virtual void Init(const ArgList& parameters) = 0;
};

/// One advert provider.
class IAdNetwork : public IInterstitialAd, public IRewardedVideoAd, public IBannerAd, public IAdNetworkInit {
  public:
    /// Short name of the network.
    virtual std::string Identifier() const = 0;
};

/// Show requests with reporting, reloads and retries over one network.
class IAdHandler : public virtual IBannerAdEvents,
                   public virtual IInterstitialAdEvents,
                   public virtual IRewardedVideoAdEvents {
  public:
    /// Short name of the handler.
    virtual std::string Identifier() const = 0;
    /// Shows an interstitial; onClosed when it was closed, onFailed when it could not load or show.
    virtual void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowInterstitialAd(const Tag& tag, AdCallback onClosed, AdCallback onFailed) = 0;
    /// Shows a rewarded video; onSucces when it was watched to the end.
    virtual void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(const Tag& tag, AdCallback onSucces, AdCallback onClosed,
                                     AdCallback onFailed) = 0;
    /// Shows the banner.
    virtual void ShowBannerAd() = 0;
    /// Hides the banner.
    virtual void HideBannerAd() = 0;
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadRewardedVideoAd() = 0;
};

/// The facade: the same operations as IAdHandler, passed to its handler.
class IAdvertisement {
  public:
    virtual ~IAdvertisement() = default;
    /// The handler behind the facade.
    virtual ServiceRef<IAdHandler> AdHandler() const = 0;
    virtual void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowInterstitialAd(const Tag& tag, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) = 0;
    virtual void ShowRewardedVideoAd(const Tag& tag, AdCallback onSucces, AdCallback onClosed,
                                     AdCallback onFailed) = 0;
    /// Shows the banner.
    virtual void ShowBannerAd() = 0;
    /// Hides the banner.
    virtual void HideBannerAd() = 0;
    virtual void PreloadInterstitialAd() = 0;
    virtual void PreloadRewardedVideoAd() = 0;
};

class IAdNetworkFactory {
  public:
    virtual ~IAdNetworkFactory() = default;
    /// The network chosen for `description`, initialised with `parameters`.
    virtual ServiceRef<IAdNetwork> GetService(const std::string& description,
                                              const std::optional<ArgList>& parameters = std::nullopt) = 0;
};

class IAdHandlerFactory {
  public:
    virtual ~IAdHandlerFactory() = default;
    /// The handler chosen for `description`, created with `parameters`.
    virtual ServiceRef<IAdHandler> GetService(const std::string& description,
                                              const std::optional<ArgList>& parameters = std::nullopt) = 0;
};

}  // namespace Velmora::Ads::Api
