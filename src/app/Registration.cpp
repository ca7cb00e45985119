#include "app/Registration.h"

#include "platform/core/ClassInfo.h"

namespace app {

void registerAllTypes(tl::Registry& registry) {
    (void)registry;
}

}  // namespace app
