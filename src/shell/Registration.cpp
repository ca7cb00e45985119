#include "shell/Registration.h"

#include "platform/core/ClassInfo.h"
#include "shell/GameState.h"

void registerShellTypes(tl::Registry& registry) {
    registry.add<CommonManager>();
    registry.add<TempVars>();
}
