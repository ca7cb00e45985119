/*
 * Connects a renderer to the engine's sprite list: enabling lists it and destruction reports it
 * gone. Disabling does not unlist it; the list skips it when the order is read.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/assets/SpriteTable.h"
#include "platform/render/SpriteList.h"

namespace tl {

void SpriteRenderer::describe(ClassInfo<SpriteRenderer>& c) {
    c.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::onEnable() {
    engine().system<SpriteList>().add(*this);
}

const std::vector<SpriteRenderer::Drawn>& SpriteRenderer::drawOrder(Engine& e) {
    return e.system<SpriteList>().order(e);
}

void SpriteRenderer::onDestroy() {
    if (auto* list = engine().findSystem<SpriteList>()) list->gone(*this);
}

}  // namespace tl

namespace tl {
void SpriteRenderer::setAnimatedSprite(std::string_view id) {
    // The sprite already shown returns here, before the path string is built and the table
    // searched.
    if (id == sprite.id()) return;
    if (Sprite s = engine().system<SpriteTable>().findForUse(id, "SpriteRenderer on " + object().path()))
        sprite = s;
}
}  // namespace tl
