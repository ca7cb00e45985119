#include "app/Registration.h"

#include "framework/Registration.h"
#include "platform/core/ClassInfo.h"

namespace app {

void registerAllTypes(tl::Registry& registry) {
    registerFrameworkTypes(registry);
}

}  // namespace app
