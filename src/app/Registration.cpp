/*
 * Fills the registry it is given by calling one register function per module, the engine's first
 * and then the game's.
 */
#include "app/Registration.h"

#include "activities/characters/Registration.h"
#include "activities/feeding/Registration.h"
#include "activities/home/Registration.h"
#include "ads/Registration.h"
#include "framework/Registration.h"
#include "platform/anim/Registration.h"
#include "platform/audio/Registration.h"
#include "platform/core/ClassInfo.h"
#include "platform/demo/Demo.h"
#include "platform/ui/Registration.h"
#include "shell/Registration.h"
#include "toolkit/Registration.h"

namespace app {

// The list is explicit: a further module needs its include above and a call here, or scenes read
// through this registry lack its types.
void registerAllTypes(tl::Registry& registry) {
    tl::registerAudioTypes(registry);
    tl::registerMotionTypes(registry);
    tl::registerUiTypes(registry);
    tl::demo::registerDemoTypes(registry);
    registerFrameworkTypes(registry);
    registerShellTypes(registry);
    registerToolkitTypes(registry);
    registerAdTypes(registry);
    registerFeedingTypes(registry);
    registerHomeTypes(registry);
    registerCharacterTypes(registry);
}

}  // namespace app
