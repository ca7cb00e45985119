#pragma once
// Scene loading through the framework, in one include:
//   SceneLoading.h    LoadMode, ISceneLoader, SceneLoader, NullSceneLoader, ILoadingScreen,
//                     NullLoadingScreen, ILoadingScreenHandler, LoadingScreenHandler,
//                     SceneLoaderFactory, LoadingScreenFactory
//   MediationSeam.h   how the loading screen reaches the game's mediation handler
// The scene components over these services (the LoadingScreen component, SwitchScene,
// AutomaticSceneSwitch) are in framework/components/, above the bootstrap.
#include "framework/loading/MediationSeam.h"
#include "framework/loading/SceneLoading.h"
