#pragma once
// registerFrameworkTypes: adds every component and scene-data struct type of the Velmora
// framework to a registry (the scene reader finds them there by class name).
namespace tl {
class Registry;
}

/// Registers AdHandlerDebugger, PreloadInterstitialAd, PreloadRewardedVideoAd, LoadingScreen,
/// SwitchScene, AutomaticSceneSwitch, NotificationBridgeBase, NotificationToAnalytics,
/// NotificationSetup and AnalyticsBehaviourSession. Registering twice is harmless.
void registerFrameworkTypes(tl::Registry& registry);
