#pragma once
// Scene loading through the framework, in one include:
//   SceneLoading.h    LoadMode, ISceneLoader, SceneLoader, NullSceneLoader, ILoadingScreen,
//                     NullLoadingScreen, ILoadingScreenHandler, LoadingScreenHandler,
//                     SceneLoaderFactory, LoadingScreenFactory
//   LoadingScreen.h   the loading-screen component (Velmora::LoadingScreen::Impl)
//   MediationSeam.h   how the loading screen reaches the game's mediation handler
//   SceneSwitch.h     SwitchScene, AutomaticSceneSwitch (Velmora::HouseAds::Api)
#include "framework/loading/LoadingScreen.h"
#include "framework/loading/MediationSeam.h"
#include "framework/loading/SceneLoading.h"
#include "framework/loading/SceneSwitch.h"
