/*
 * Answers the questions about a sprite that need its full definition, with neutral values for an
 * empty handle, and ties the scene-data field type to SpriteTable.
 */
#include "platform/assets/Sprite.h"

#include "platform/assets/SpriteTable.h"

namespace tl {

const char* SpriteDef::kindName() const {
    if (std::holds_alternative<EmojiSprite>(content)) return "emoji";
    if (std::holds_alternative<TextSprite>(content)) return "text";
    if (std::holds_alternative<ImageSprite>(content)) return "png";
    if (std::holds_alternative<LayeredSprite>(content)) return "layers";
    // The checks above leave ShapeSprite as the remaining alternative, so this std::get finds it.
    switch (std::get<ShapeSprite>(content).type) {
        case ShapeType::RoundRect:
            return "roundrect";
        case ShapeType::Ellipse:
            return "ellipse";
        case ShapeType::Gradient:
            return "gradient";
    }
    return "shape";
}

const std::string& Sprite::id() const {
    static const std::string none;
    return def_ ? def_->id : none;
}

glm::vec2 Sprite::worldSize() const {
    if (!def_) return {0, 0};
    // 200 x 100 pixels at 100 per unit give 2 x 1.
    return glm::vec2(static_cast<float>(def_->width), static_cast<float>(def_->height)) / def_->pixelsPerUnit;
}

TypeDesc FieldTraits<Sprite, void>::make() {
    return assetFieldDesc<SpriteTable>();
}

}  // namespace tl
