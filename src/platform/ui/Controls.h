#pragma once
// UI controls.
//   Selectable   base: interactable flag (combined with the UI groups above)
//   Button       click event and colour tint of its target graphic
//   Toggle       on flag, value-changed event, a check graphic shown while on
//   Slider       min, max, value, normalized value, whole numbers, value-changed event; the
//                handle and fill follow the value; pressing or dragging sets it
//   ScrollView   content dragged inside a viewport; horizontal and vertical normalized position
#include <glm/glm.hpp>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace tl {

/// Base of the controls that an interactable flag switches off.
class Selectable : public Component, public PointerHandler {
    TL_COMPONENT(Selectable);

  public:
    /// Own interactable flag.
    bool interactable = true;

    /// Own flag, the enabled UiGroups above, and the component active and enabled.
    bool isInteractable() const;
    /// Sets the own interactable flag.
    void setInteractable(bool on) { interactable = on; }

  protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
};

/// A push button. A click on it (released on it without a drag) raises onClick when it is
/// interactable; derived classes that override onPointerClick still get clicks when it is not.
class Button : public Selectable {
    TL_COMPONENT(Button);

  public:
    /// Raised by a click while interactable.
    SceneEvent onClick;
    /// The graphic tinted by the button's state (default: the first graphic on the object).
    Ref<Graphic> targetGraphic;
    /// Tint while idle, RGBA.
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Tint while held down.
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// Tint while not interactable.
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Finds the target graphic and applies the tint.
    void awake() override;
    /// Keeps the tint in step with the interactable state.
    void update() override;
    /// Press, release and click only (drags go to an ancestor, e.g. a ScrollView).
    unsigned pointerEvents() const override { return kPressEvents; }
    /// Shows the pressed tint.
    void onPointerDown(PointerData&) override;
    /// Back to the idle tint.
    void onPointerUp(PointerData&) override;
    /// press().
    void onPointerClick(PointerData&) override;

    /// Raises onClick when interactable (what a click does).
    void press();
    /// True between press and release.
    bool isPressed() const { return pressed_; }

  private:
    void applyTint();
    bool pressed_ = false;
};

/// An on/off switch. A click flips it when interactable.
class Toggle : public Selectable {
    TL_COMPONENT(Toggle);

  public:
    /// The flag.
    bool isOn = true;
    /// Raised with the new flag when it changes.
    SceneEvent onValueChanged;
    /// Shown (drawn alpha 1) while on, hidden (0) while off.
    Ref<Graphic> graphic;

    /// Shows or hides the graphic for the flag.
    void awake() override;
    /// Press, release and click only.
    unsigned pointerEvents() const override { return kPressEvents; }
    /// Flips the flag when interactable.
    void onPointerClick(PointerData&) override;

    /// Sets the flag; raises onValueChanged when it changed.
    void setIsOn(bool on);
    /// Sets the flag without raising the event.
    void setIsOnWithoutNotify(bool on);

  private:
    void showGraphic();
};

/// Direction in which a slider's value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
/// Names of the directions in scene data.
template <>
struct EnumNames<SliderDirection> {
    static const std::vector<std::pair<std::string, int>>& get();
};

/// A slider along its own rectangle (the track). The handle's centre is placed on the track at
/// the value; the fill covers the track from its start to the value.
class Slider : public Selectable {
    TL_COMPONENT(Slider);

  public:
    /// Value at the track's start.
    float minValue = 0.0f;
    /// Value at the track's end.
    float maxValue = 1.0f;
    /// The value, in [min, max] (rounded when wholeNumbers); change it with setValue.
    float value = 0.0f;
    /// Rounds the value to integers.
    bool wholeNumbers = false;
    /// Which way the value grows along the track.
    SliderDirection direction = SliderDirection::LeftToRight;
    /// The handle object (moved along the track).
    Ref<RectTransform> handleRect;
    /// The fill object (resized from the track's start to the value).
    Ref<RectTransform> fillRect;
    /// Raised with the new value (float) when it changes.
    SceneEvent onValueChanged;

    /// Clamps the scene value and places the handle and fill.
    void awake() override;
    /// Press and drag events (a drag from the handle or track moves the value).
    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kDragEvents; }
    /// On the handle: keeps the grab offset; on the track: jumps to the pointer.
    void onPointerDown(PointerData&) override;
    /// Moves the value to the pointer.
    void onBeginDrag(PointerData&) override;
    /// Moves the value to the pointer.
    void onDrag(PointerData&) override;

    /// Sets the value (clamped, rounded when wholeNumbers); raises onValueChanged when it changed.
    void setValue(float v);
    /// Sets the value without raising the event.
    void setValueWithoutNotify(float v);
    /// (value - min) / (max - min), 0..1 (0 when min == max).
    float normalizedValue() const;
    /// Sets the value from 0..1.
    void setNormalizedValue(float n);
    /// The normalized value the track has at a world point (clamped to 0..1).
    float normalizedAt(const glm::vec3& world) const;
    /// World point of the track at a normalized value.
    glm::vec3 trackPoint(float normalized) const;
    /// Places the handle and fill for the current value.
    void updateVisuals();

  private:
    float clampValue(float v) const;
    void dragTo(const PointerData& d);
    glm::vec3 grabOffset_{0.0f};
};

/// A scrollable list: dragging moves `content` inside `viewport` (default: its own rectangle)
/// along the enabled axes, kept within the content's edges. A drag that begins inside it
/// scrolls it and cancels the pending click of the button pressed.
class ScrollView : public Component, public PointerHandler {
    TL_COMPONENT(ScrollView);

  public:
    /// The moving content.
    Ref<RectTransform> content;
    /// The visible window (default: the ScrollView's own rectangle).
    Ref<RectTransform> viewport;
    /// Scrolls along x.
    bool horizontal = true;
    /// Scrolls along y.
    bool vertical = true;
    /// Raised when the content moved.
    SceneEvent onValueChanged;

    /// Drag events only (presses go to the buttons inside).
    unsigned pointerEvents() const override { return kDragEvents; }
    /// Moves the content with the pointer.
    void onDrag(PointerData&) override;

    /// 0: content's left edge at the viewport's left; 1: right edges together.
    float horizontalNormalizedPosition() const;
    /// 0: content's bottom edge at the viewport's bottom; 1: top edges together.
    float verticalNormalizedPosition() const;
    /// Scrolls to a horizontal normalized position (0..1).
    void setHorizontalNormalizedPosition(float n);
    /// Scrolls to a vertical normalized position (0..1).
    void setVerticalNormalizedPosition(float n);
    /// Moves the content by a world-space offset (clamped to its edges).
    void scrollBy(const glm::vec3& worldDelta);

  private:
    struct Span {
        float viewLo, viewHi, contentLo, contentHi;
    };
    bool spans(Span& x, Span& y) const;
    RectTransform* viewRect() const;
    void moveContentLocal(const glm::vec2& viewDelta);
};

}  // namespace tl
