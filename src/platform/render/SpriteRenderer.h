#pragma once
// SpriteRenderer: a sprite drawn in the world, in world units (sprite pixel size / pixels per
// unit x the object's world scale), centred on the object, by sortingOrder, then hierarchy.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/AnimationReceiver.h"
#include "platform/core/Core.h"
#include "platform/core/FreshOnCopy.h"

namespace tl {

// Aligned to a cache line, so its own fields (sprite to sortingOrder, and the list's notes) share
// the line after the component's: the world-sprite pass reads that one line a frame.
class alignas(64) SpriteRenderer : public Component, public AnimationReceiver {
    TL_COMPONENT(SpriteRenderer);

  public:
    /// What is drawn (sprite id in scene data).
    Sprite sprite;
    /// RGBA colour, components 0..1 (alpha 0 is not drawn).
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Mirrors the sprite along its x axis.
    bool flipX = false;
    /// Mirrors the sprite along its y axis.
    bool flipY = false;
    /// Order among world sprites; higher draws later (on top).
    int sortingOrder = 0;

    /// Lists the renderer for drawing.
    void onEnable() override;
    /// An animator's alpha sets the colour's alpha.
    void setAnimatedAlpha(float a) override { color.a = a; }
    /// An animator's sprite frame, by id (an unknown id logs once and keeps the sprite).
    void setAnimatedSprite(std::string_view id) override;

    /// Size in world units before the object's scale.
    glm::vec2 size() const { return sprite.empty() ? glm::vec2(0.0f) : sprite.worldSize(); }
    /// One renderer of the drawing order and its object's transform.
    struct Drawn {
        SpriteRenderer* renderer;
        const Transform* transform;
    };
    /// The active, enabled sprite renderers in drawing order, into a list kept by the engine
    /// (valid until the next call): sorted again only after a change of the hierarchy, of a
    /// sortingOrder or of the renderers; otherwise one pass and no allocation.
    static const std::vector<Drawn>& drawOrder(Engine& e);
    /// Lets the list know the renderer goes.
    void onDestroy() override;

  private:
    friend class SpriteList;
    FreshOnCopy<bool> listed_;          // in the engine's sprite list (a copy is not)
    FreshOnCopy<std::uint32_t> entry_;  // where the list last saw its entry (checked before use)
};

}  // namespace tl
