#include "ads/Registration.h"

#include "ads/MediationHandler.h"

void registerAdTypes(tl::Registry& registry) {
    registry.add<MediationHandler>();
    registry.add<BannerActivate>();
    registry.add<ShowInAds>();
}
