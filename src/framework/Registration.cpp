/*
 * Fills the caller's registry with the framework's types through one add call per type. The
 * function keeps no state of its own, so what it registers lives in the registry passed in.
 */
#include "framework/Registration.h"

#include "framework/components/AdComponents.h"
#include "framework/components/AnalyticsBehaviour.h"
#include "framework/components/LoadingScreen.h"
#include "framework/components/NotificationComponents.h"
#include "framework/components/NotificationToggleButton.h"
#include "framework/components/SceneSwitch.h"
#include "framework/ui/UIComponents.h"
#include "platform/core/ClassInfo.h"

// The header only forward-declares tl::Registry, so its full definition has to come from an
// include here. Each add names its type at compile time, so a new type needs both its header above
// and its own line below.
void registerFrameworkTypes(tl::Registry& registry) {
    registry.add<Velmora::Ads::Debugging::AdHandlerDebugger>();
    registry.add<Velmora::Ads::Api::PreloadInterstitialAd>();
    registry.add<Velmora::Ads::Api::PreloadRewardedVideoAd>();
    registry.add<Velmora::LoadingScreen::Impl::LoadingScreen>();
    registry.add<Velmora::HouseAds::Api::SwitchScene>();
    registry.add<Velmora::HouseAds::Api::AutomaticSceneSwitch>();
    registry.add<Velmora::Notifications::Api::NotificationBridgeBase>();
    registry.add<Velmora::Notifications::Api::NotificationToAnalytics>();
    registry.add<Velmora::Notifications::Api::NotificationSetup>();
    registry.add<Velmora::Analytics::Api::AnalyticsBehaviourSession>();
    registry.add<Velmora::UI::Api::TextBase>();
    registry.add<Velmora::Notifications::UI::NotificationToggleButton>();
}
