/*
 * Hands the shell's component types to one registry in a single pass, so a caller needs this
 * function and none of the shell's component headers; a type missing from the list is not
 * registered by this call.
 */
#include "shell/Registration.h"

#include "platform/core/ClassInfo.h"
#include "shell/ActivityEnd.h"
#include "shell/Audio.h"
#include "shell/GameState.h"
#include "shell/Navigation.h"
#include "shell/ParentGate.h"
#include "shell/PopupClose.h"
#include "shell/Settings.h"

void registerShellTypes(tl::Registry& registry) {
    registry.add<CommonManager>();
    registry.add<TempVars>();
    registry.add<TreeMenu>();
    registry.add<MenuManager>();
    registry.add<SwitchSceneOld>();
    registry.add<ReplayManager>();
    registry.add<ExitPanel>();
    registry.add<ObjManager>();
    registry.add<ActivityEnd>();
    registry.add<PopupClose>();
    registry.add<ParentGate>();
    registry.add<AudioManager>();
    registry.add<AudioControl>();
    registry.add<SettingsManager>();
    registry.add<SettingPanel>();
}
