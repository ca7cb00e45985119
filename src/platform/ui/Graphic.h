#pragma once
// UI graphics: what a UI object draws.
//   Graphic     base: colour, drawn alpha (separate from the colour), pointer-target flag
//   Image       a sprite with optional fill (horizontal, vertical, radial)
//   Text        a string with font size, colour and alignment
//   TextAlign, FillMethod   enums (scene data uses their names; platform/render/DrawStyle.h)
//   effectiveAlpha(obj)     group chain alpha x drawn alpha x colour alpha
#include <glm/glm.hpp>
#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/AnimationReceiver.h"
#include "platform/core/Core.h"
#include "platform/render/DrawStyle.h"

namespace tl {

class RectTransform;
namespace uitree {
class PointerTargets;
}

/// Base of the UI components that draw. Drawn in world units from the object's RectTransform
/// (canvas pixels under a Canvas); an object without one uses the graphic's natural size.
class Graphic : public Component, public AnimationReceiver {
    TL_COMPONENT(Graphic);

  public:
    /// RGBA colour, components 0..1.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Drawn alpha, 0..1, multiplied with the colour's alpha and the UI groups' alpha.
    float alpha = 1.0f;
    /// True when the pointer can hit this graphic.
    bool pointerTarget = true;

    /// Sets the drawn alpha (not the colour), clamped to 0..1.
    void setAlpha(float a);
    /// The drawn alpha, 0..1.
    float drawnAlpha() const;
    /// Colour multiplier applied by a Button's colour tint (not scene data).
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};

    /// An animator's alpha sets the drawn alpha.
    void setAnimatedAlpha(float a) override { setAlpha(a); }
    /// Graphics without a sprite ignore animated sprite frames.
    void setAnimatedSprite(std::string_view) override {}

    /// Size in canvas pixels used when the object has no RectTransform.
    virtual glm::vec2 naturalSize() const = 0;

    /// Enabled graphics are listed for the pointer's hit test; a derived class that overrides
    /// onEnable or onDisable calls these.
    void onEnable() override;
    void onDisable() override;
    ~Graphic() override;

    /// The object's RectTransform (cached), or null.
    RectTransform* rectTransform() const;

  protected:
    Graphic() = default;
    /// A copy is not listed until it is enabled.
    Graphic(const Graphic& o)
        : Component(o), color(o.color), alpha(o.alpha), pointerTarget(o.pointerTarget) {}

  private:
    friend class uitree::PointerTargets;
    uitree::PointerTargets* targets_ = nullptr;
    int targetIndex_ = -1;
    mutable Ref<RectTransform> rect_;
};

/// A sprite (an empty sprite draws a plain quad of the colour), optionally filled.
class Image : public Graphic {
    TL_COMPONENT(Image);

  public:
    /// What the image shows (sprite id in scene data).
    Sprite sprite;
    /// How the fill amount cuts the image.
    FillMethod fillMethod = FillMethod::None;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Part shown, 0..1.
    float fillAmount = 1.0f;
    /// Radial fills turn clockwise when true.
    bool fillClockwise = true;

    /// Sets the fill amount, clamped to 0..1.
    void setFillAmount(float f);
    /// An animator's sprite frame, by id (an unknown id logs once and keeps the sprite).
    void setAnimatedSprite(std::string_view id) override;
    /// The sprite's pixel size scaled to canvas pixels (pixel size / pixels per unit x 100).
    glm::vec2 naturalSize() const override;
    /// Sizes the object's RectTransform to naturalSize() (no-op without one).
    void setNativeSize();
};

/// A text label.
class Text : public Graphic {
    TL_COMPONENT(Text);

  public:
    /// A dark grey text by default.
    Text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }
    /// The string (UTF-8).
    std::string text;
    /// Font size in canvas pixels.
    int fontSize = 36;
    /// Where the text sits in its rectangle.
    TextAlign alignment = TextAlign::UpperLeft;

    /// Sets the string.
    void setText(const std::string& s) { text = s; }
    /// Zero: a text without a rectangle has no area to hit.
    glm::vec2 naturalSize() const override { return {0.0f, 0.0f}; }
};

/// What the object shows through: the alpha of its UI group chain x its first graphic's drawn
/// alpha x that graphic's colour alpha (group chain alone when it has no graphic); 0 when the
/// object is inactive.
float effectiveAlpha(const SceneObject& obj);

}  // namespace tl
