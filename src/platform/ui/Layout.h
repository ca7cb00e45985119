#pragma once
// UI layout: canvases, UI rectangles and UI groups.
//   Canvas         a UI root measured in canvas pixels (100 canvas pixels = 1 world unit)
//   RectTransform  the rectangle of a UI object: anchored position (the transform's local x, y),
//                  size and pivot, in canvas pixels
//   UiGroup        alpha (0..1, multiplied down the hierarchy), interactable, blocks-pointer
//   LayoutGroup    lines up the active children of a UI object in a row or a column
//   uiGroupAlpha / uiGroupInteractable / uiGroupBlocksPointer   the effective values of a chain
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "platform/core/Core.h"

namespace tl {

/// A UI root. Its object gets a local scale of 0.01, so the local positions and sizes of the
/// UI objects below are canvas pixels while their world positions are world units. Canvases are
/// drawn above world sprites, by sortingOrder, then hierarchy order. A canvas below another
/// canvas is part of that one (it keeps its scale and draws in hierarchy order).
class Canvas : public Component {
    TL_COMPONENT(Canvas);

  public:
    /// World units per canvas pixel.
    static constexpr float kUnitsPerPixel = 0.01f;
    /// Canvas pixels per world unit.
    static constexpr float kPixelsPerUnit = 100.0f;

    /// Order among canvases; higher draws later (on top).
    int sortingOrder = 0;

    /// Sets the 0.01 scale (top-level canvases only).
    void awake() override;
    /// Lists the canvas for drawing and hit tests.
    void onEnable() override;

    /// True when this canvas lies below another canvas.
    bool isNested() const;
    /// The active, enabled, top-level canvases of every loaded scene (the persistent holder
    /// last), in drawing order.
    static std::vector<Canvas*> inDrawOrder(Engine& e);
};

/// The rectangle of a UI object, in canvas pixels. The anchored position is the transform's
/// local x and y (relative to the parent's origin, which for a centred parent is its centre);
/// the pivot is the point of the rectangle, in fractions of its size from the lower left, that
/// sits at that position.
class RectTransform : public Component {
    TL_COMPONENT(RectTransform);

  public:
    /// Anchored position given by scene data; moved onto the transform at awake (or on first
    /// read), after which it reads NaN. Read anchoredPosition() for the live value.
    glm::vec2 pos{std::numeric_limits<float>::quiet_NaN()};
    /// Width and height in canvas pixels (never negative when drawn).
    glm::vec2 size{100.0f, 100.0f};
    /// Pivot in fractions of the size (0.5, 0.5 is the centre).
    glm::vec2 pivot{0.5f, 0.5f};

    /// Moves the scene-data position onto the transform.
    void awake() override;

    /// The anchored position (local x, y) in canvas pixels.
    glm::vec2 anchoredPosition() const;
    /// Sets the anchored position (local x, y), keeping local z.
    void setAnchoredPosition(const glm::vec2& p);
    /// Sets the size in canvas pixels.
    void setSize(const glm::vec2& s) { size = s; }
    /// Sets the pivot (the rectangle moves around the position).
    void setPivot(const glm::vec2& p) { pivot = p; }
    /// Lower-left corner of the rectangle in the object's local space (canvas pixels).
    glm::vec2 localMin() const { return -pivot * size; }
    /// Upper-right corner in local space.
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot) * size; }
    /// Centre of the rectangle in local space.
    glm::vec2 localCenter() const { return (glm::vec2(0.5f) - pivot) * size; }
    /// Centre of the rectangle in world units.
    glm::vec3 worldCenter() const;
    /// Corners in world units: lower left, upper left, upper right, lower right.
    std::vector<glm::vec3> worldCorners() const;
    /// Moves a pending scene-data position onto the transform now (awake does this; a component
    /// that places another object during its own awake calls it first).
    void applyScenePosition();
};

/// Groups a UI object and its children: alpha multiplies the drawn alpha of all of them;
/// interactable false makes the buttons, toggles and sliders below inert; blocksPointer false
/// makes the object and its children invisible to the pointer (neither pressed nor dragged).
/// A disabled UiGroup component has no effect.
class UiGroup : public Component {
    TL_COMPONENT(UiGroup);

  public:
    /// Clamps the scene-data alpha.
    void awake() override;

    /// Own alpha, 0..1.
    float alpha() const;
    /// Sets the own alpha, clamped to 0..1.
    void setAlpha(float a);
    /// Own interactable flag.
    bool interactable() const { return interactable_; }
    /// Sets the own interactable flag.
    void setInteractable(bool on) { interactable_ = on; }
    /// Own blocks-pointer flag.
    bool blocksPointer() const { return blocksPointer_; }
    /// Sets the own blocks-pointer flag.
    void setBlocksPointer(bool on) { blocksPointer_ = on; }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksPointer_ = true;
};

/// Lines up the active children that have a RectTransform, in sibling order, in a row (or a
/// column) centred on the object, `spacing` canvas pixels apart; each child's extent along the
/// line is its rectangle's size times its local scale, and it is centred across the line.
/// Inactive children take no room, so showing and hiding children pages a row of buttons.
/// The children are placed every frame in the update phase.
class LayoutGroup : public Component {
    TL_COMPONENT(LayoutGroup);

  public:
    /// A column from top to bottom instead of a row from left to right.
    bool vertical = false;
    /// Canvas pixels between neighbouring children.
    float spacing = 0.0f;

    /// Places the children.
    void update() override;
    /// Places the children now (update does it every frame).
    void arrange();
};

/// Product of the alphas of the enabled UiGroups on obj and its ancestors (1 when none).
float uiGroupAlpha(const SceneObject& obj);
/// False when an enabled UiGroup on obj or an ancestor is not interactable.
bool uiGroupInteractable(const SceneObject& obj);
/// False when an enabled UiGroup on obj or an ancestor blocks no pointer.
bool uiGroupBlocksPointer(const SceneObject& obj);

}  // namespace tl
