#pragma once
// The game shell, in one include:
//   GameState.h      CommonManager, TempVars (shared statics), CreateSceneObject, SetSprite; the
//                    preference key table kPrefKeys with PrefKeys and readPref* look-ups
//   Navigation.h     TreeMenu, MenuManager, SwitchSceneOld, ReplayManager, ExitPanel, ObjManager
//   Audio.h          AudioManager (sixteen sources, mute and volume subsets), AudioControl
//   ActivityEnd.h    ActivityEnd: the shared end (mode's next button) of activities that only
//                    report completion
//   PopupClose.h     PopupClose: every popup closes on the back key, a tap outside, its buttons
//   ParentGate.h     ParentGate: three digits spelt out as words before leaving or a video
//   Settings.h       SettingsManager (settings panel, sound operations, home/menu/restart), SettingPanel
//   SceneData.h      shelldetail::playState: show an object and play an animator state from its start
//   Registration.h   registerShellTypes
//   ShellScenario.h  scenario commands: expect mode, set/expect static, expect settings, sound
#include "shell/ActivityEnd.h"
#include "shell/Audio.h"
#include "shell/GameState.h"
#include "shell/Navigation.h"
#include "shell/ParentGate.h"
#include "shell/PopupClose.h"
#include "shell/Registration.h"
#include "shell/SceneData.h"
#include "shell/Settings.h"
#include "shell/ShellScenario.h"
