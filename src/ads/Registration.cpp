/*
 * Hands six component types to the given registry, two of them declared in RewardManager.h, and
 * keeps nothing itself.
 */
#include "ads/Registration.h"

#include "ads/MediationHandler.h"
#include "ads/RewardManager.h"
#include "ads/VideoAdHandler.h"

void registerAdsTypes(tl::Registry& registry) {
    registry.add<MediationHandler>();
    registry.add<BannerActivate>();
    registry.add<ShowInAds>();
    registry.add<VideoAdHandler>();
    registry.add<RewardManager>();
    registry.add<TestCode_RequestVideoReward>();
}
