#pragma once
// Pointer and key hooks that components implement.
//   PointerData     what an event carries: screen and world position, delta, the objects involved
//   PointerEvent    the six pointer events, as bits of a mask
//   PointerHandler  interface: onPointerDown/Up/Click, onBeginDrag/onDrag/onEndDrag
//   Key, KeyHandler the back key as a key event
//   PointerEvents   component raising a SceneEvent for each of the six pointer events
#include <glm/glm.hpp>

#include "platform/core/Core.h"

namespace tl {

/// One pointer event.
struct PointerData {
    /// Window pixels (origin top left, y down).
    glm::vec2 screen{0.0f};
    /// Where the press happened, window pixels.
    glm::vec2 pressScreen{0.0f};
    /// The pointer in world units, on the plane z = 0.
    glm::vec3 world{0.0f};
    /// Movement since the previous pointer event, window pixels.
    glm::vec2 delta{0.0f};
    /// Movement since the previous pointer event, world units.
    glm::vec3 worldDelta{0.0f};
    /// The object that took the press (empty once a drag took over).
    Ref<SceneObject> pressed;
    /// The object being dragged (empty before a drag begins).
    Ref<SceneObject> dragged;
    /// The top-most pointer target under the pointer now (may be empty).
    Ref<SceneObject> hit;
    /// True from the begin-drag event to the end-drag event.
    bool dragging = false;
};

/// The pointer events, as bits for PointerHandler::pointerEvents().
enum PointerEvent : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kEndDrag = 1u << 5,
    kPressEvents = kPointerDown | kPointerUp | kPointerClick,
    kDragEvents = kBeginDrag | kDrag | kEndDrag,
    kAllPointerEvents = kPressEvents | kDragEvents,
};

/// Implemented by components that take pointer events. The event system routes a press (and
/// its release and click) to the nearest object, from the hit one up through its ancestors,
/// with a handler taking press events, and a drag to the nearest one taking drag events.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// Which events this handler takes (PointerEvent bits); routing looks only at these.
    virtual unsigned pointerEvents() const { return kAllPointerEvents; }
    /// The pointer went down on the object.
    virtual void onPointerDown(PointerData&) {}
    /// The pointer that went down on the object went up (or a drag of another object took over).
    virtual void onPointerUp(PointerData&) {}
    /// Released on the pressed object without a drag.
    virtual void onPointerClick(PointerData&) {}
    /// The pointer moved past the drag threshold with the object as the drag target.
    virtual void onBeginDrag(PointerData&) {}
    /// Every move while dragging the object.
    virtual void onDrag(PointerData&) {}
    /// The pointer went up while dragging the object.
    virtual void onEndDrag(PointerData&) {}
};

/// Keys the game reacts to.
enum class Key { Back };

/// Implemented by components that react to keys; every active one gets each key press.
class KeyHandler {
  public:
    virtual ~KeyHandler() = default;
    /// A key went down (called in the Input phase of the frame).
    virtual void onKeyDown(Key key) = 0;
};

/// Raises a SceneEvent for each pointer event on its object (scene-bound or listeners in code).
/// It takes all six events, so it also captures drags from its ancestors. The events are
/// raised with the object as their value. Derived components override the hooks.
class PointerEvents : public Component, public PointerHandler {
    TL_COMPONENT(PointerEvents);

  public:
    /// Raised on press.
    SceneEvent pointerDown;
    /// Raised on release.
    SceneEvent pointerUp;
    /// Raised on click.
    SceneEvent pointerClick;
    /// Raised when a drag begins.
    SceneEvent beginDrag;
    /// Raised on every drag move.
    SceneEvent drag;
    /// Raised when the drag ends.
    SceneEvent endDrag;

    /// Raises pointerDown.
    void onPointerDown(PointerData&) override;
    /// Raises pointerUp.
    void onPointerUp(PointerData&) override;
    /// Raises pointerClick.
    void onPointerClick(PointerData&) override;
    /// Raises beginDrag.
    void onBeginDrag(PointerData&) override;
    /// Raises drag.
    void onDrag(PointerData&) override;
    /// Raises endDrag.
    void onEndDrag(PointerData&) override;

  protected:
    /// Raises `e` with this object as the value.
    void raise(const SceneEvent& e);
};

}  // namespace tl
