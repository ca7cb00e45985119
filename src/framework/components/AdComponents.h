#pragma once
// Scene components over the framework's advert facade.
//   AdHandlerDebugger (Velmora::Ads::Debugging)   logs "<EventName> <message>" for every event of
//                     the framework's ad handler; all debuggers share one set of thirteen logging
//                     listeners, which stay subscribed for the life of the process
//   PreloadInterstitialAd, PreloadRewardedVideoAd  preload an advert through the facade at start
#include "platform/core/Core.h"

namespace Velmora::Ads::Debugging {

class AdHandlerDebugger : public tl::Component {
    TL_COMPONENT(AdHandlerDebugger);

  public:
    /// Subscribes the shared logging listeners to VelmoraManager::Advertisement()'s handler.
    void start() override;
};

}  // namespace Velmora::Ads::Debugging

namespace Velmora::Ads::Api {

class PreloadInterstitialAd : public tl::Component {
    TL_COMPONENT(PreloadInterstitialAd);

  public:
    /// Asks the facade to preload an interstitial (when the facade is set).
    void start() override;
};

class PreloadRewardedVideoAd : public tl::Component {
    TL_COMPONENT(PreloadRewardedVideoAd);

  public:
    /// Asks the facade to preload a rewarded video (when the facade is set).
    void start() override;
};

}  // namespace Velmora::Ads::Api
