#pragma once
// The framework's scene components, in one include. They sit above the bootstrap: each takes its
// service from VelmoraManager (building the framework on first use), while no service or the
// bootstrap includes them.
//   AdComponents.h               AdHandlerDebugger, PreloadInterstitialAd, PreloadRewardedVideoAd
//   AnalyticsBehaviour.h         AnalyticsBehaviourBase, AnalyticsBehaviourSession
//   LoadingScreen.h              the loading-screen component (Velmora::LoadingScreen::Impl)
//   SceneSwitch.h                SwitchScene, AutomaticSceneSwitch (Velmora::HouseAds::Api)
//   NotificationComponents.h     NotificationBridgeBase, NotificationToAnalytics
//   NotificationToggleButton.h   the notification toggle (Velmora::Notifications::UI)
#include "framework/components/AdComponents.h"
#include "framework/components/AnalyticsBehaviour.h"
#include "framework/components/LoadingScreen.h"
#include "framework/components/NotificationComponents.h"
#include "framework/components/NotificationToggleButton.h"
#include "framework/components/SceneSwitch.h"
