/*
 * Calls come in through IAdvertisement and go out through one shared IAdHandler reference, which
 * no member replaces after construction. The facade keeps no callback: each is moved into the
 * handler's call, and the handler then decides whether and when it runs.
 */
#pragma once
// VelmoraAdvertisement: the advert facade; every operation goes to its handler unchanged.
#include "framework/ads/AdInterfaces.h"

namespace Velmora::Ads::Api {

class VelmoraAdvertisement : public IAdvertisement {
  public:
    /// A facade over `adHandler`.
    explicit VelmoraAdvertisement(ServiceRef<IAdHandler> adHandler) : _adHandler(std::move(adHandler)) {}

    // Calls made on the returned reference bypass the facade but act on the same handler.
    ServiceRef<IAdHandler> AdHandler() const override { return _adHandler; }
    void ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) override {
        _adHandler->ShowInterstitialAd(std::move(onClosed), std::move(onFailed));
    }
    // The tag is only borrowed for the call, so a handler that needs it later must copy it.
    void ShowInterstitialAd(const Tag& tag, AdCallback onClosed, AdCallback onFailed) override {
        _adHandler->ShowInterstitialAd(tag, std::move(onClosed), std::move(onFailed));
    }
    void ShowRewardedVideoAd(AdCallback onSucces, AdCallback onClosed, AdCallback onFailed) override {
        _adHandler->ShowRewardedVideoAd(std::move(onSucces), std::move(onClosed), std::move(onFailed));
    }
    void ShowRewardedVideoAd(const Tag& tag, AdCallback onSucces, AdCallback onClosed,
                             AdCallback onFailed) override {
        _adHandler->ShowRewardedVideoAd(tag, std::move(onSucces), std::move(onClosed), std::move(onFailed));
    }
    void ShowBannerAd() override { _adHandler->ShowBannerAd(); }
    void HideBannerAd() override { _adHandler->HideBannerAd(); }
    void PreloadInterstitialAd() override { _adHandler->PreloadInterstitialAd(); }
    void PreloadRewardedVideoAd() override { _adHandler->PreloadRewardedVideoAd(); }

  private:
    // The forwarding methods dereference this unchecked, so it must refer to a handler from
    // construction on.
    ServiceRef<IAdHandler> _adHandler;
};

}  // namespace Velmora::Ads::Api
