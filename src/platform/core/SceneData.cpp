/*
 * Prefixes log lines with a component's type name and object path, then writes them.
 */
#include "platform/core/SceneData.h"

#include "platform/core/SceneObject.h"

namespace tl {

std::string who(const Component& c) {
    return c.typeName() + " " + c.object().path();
}

void dataLog(const Component& c, std::string_view what) {
    log(who(c) + ": " + std::string(what));
}

}  // namespace tl
