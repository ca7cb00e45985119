#pragma once
// The framework's advert path, in one include:
//   AdInterfaces.h                 IAdNetwork, IAdHandler, IAdvertisement, their events and factories
//   NullAds.h                      NullAdNetwork, NullAdHandler
//   AdFactories.h                  AdNetworkFactory, AdHandlerFactory
//   VelmoraAdvertisement.h         the facade
//   SingleAdvertisementHandler.h   the handler over one network (Velmora::Ads::Impl)
// The scene components over the facade (AdHandlerDebugger, PreloadInterstitialAd,
// PreloadRewardedVideoAd) are in framework/components/AdComponents.h, above the bootstrap.
#include "framework/ads/AdFactories.h"
#include "framework/ads/AdInterfaces.h"
#include "framework/ads/NullAds.h"
#include "framework/ads/SingleAdvertisementHandler.h"
#include "framework/ads/VelmoraAdvertisement.h"
