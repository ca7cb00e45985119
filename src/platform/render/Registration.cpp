/*
 * Adds the camera and sprite renderer classes to the registry the caller passes in.
 */
#include "platform/render/Registration.h"

#include "platform/core/ClassInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tl {

void registerRenderTypes(Registry& registry) {
    registry.add<Camera>();
    registry.add<SpriteRenderer>();
}

}  // namespace tl
