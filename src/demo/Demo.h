#pragma once
// Small components of the sandbox scene (the visual smoke test of the front end). They sit with
// the game code, above the engine; the activities do not use them (the toolkit has their
// counterparts).
//   DragToPointer   drags its object with the pointer, lifted (scaled up) while held
//   Scaler          setScale(float): a uniform scale of its object, from a slider for instance
//   SpringPopUp     show()/hide() a panel that springs open (scale tween, Ease::Spring)
//   Dropper         drop(): puts a physics body back at its start, above the scene, to fall again
//   SandboxHud      the Gui overlay (how to play, frame rate, a "Drop the ball" button); the back
//                   key quits
// Registered by registerDemoTypes (Registration.h).
#include <glm/glm.hpp>

#include "platform/core/Core.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Pointer.h"

namespace demo {

/// Moves its object with the pointer while dragged (the point grabbed stays under the pointer)
/// and lifts it: scales it by `liftScale` while held, springing back on release.
class DragToPointer : public tl::Component, public tl::PointerHandler {
    TL_COMPONENT(DragToPointer);

  public:
    /// Scale factor while held (1: no lift).
    float liftScale = 1.15f;

    /// Press, release and drag events.
    unsigned pointerEvents() const override { return tl::kPointerDown | tl::kPointerUp | tl::kDragEvents; }
    /// Lifts the object.
    void onPointerDown(tl::PointerData& d) override;
    /// Sets it down again.
    void onPointerUp(tl::PointerData& d) override;
    /// Keeps the offset from the pointer to the object.
    void onBeginDrag(tl::PointerData& d) override;
    /// Moves the object with the pointer (z kept).
    void onDrag(tl::PointerData& d) override;

  private:
    glm::vec3 offset_{0.0f};
    glm::vec3 restScale_{1.0f};
    bool lifted_ = false;
};

/// A uniform scale of `target` (its own object when none) relative to the scale it woke with.
class Scaler : public tl::Component {
    TL_COMPONENT(Scaler);

  public:
    /// The object scaled (null: this object).
    tl::Ref<tl::SceneObject> target;

    /// Remembers the starting scale.
    void awake() override;
    /// Scales the target to factor x its starting scale (factor clamped to 0.05..20).
    void setScale(float factor);

  private:
    glm::vec3 base_{1.0f};
};

/// Shows a panel that springs open and hides it again.
class SpringPopUp : public tl::Component {
    TL_COMPONENT(SpringPopUp);

  public:
    /// The panel shown and hidden (hidden at awake).
    tl::Ref<tl::SceneObject> panel;
    /// Seconds after the start before it shows by itself (negative: never).
    float showAfter = -1.0f;
    /// Seconds it stays open before it hides by itself (0: until hide()).
    float stayFor = 0.0f;
    /// Seconds of the spring.
    float duration = 0.8f;

    /// Hides the panel.
    void awake() override;
    /// Schedules the first showing.
    void start() override;
    /// Shows the panel from nothing with a spring.
    void show();
    /// Shrinks the panel away, then hides it.
    void hide();
};

/// Drops its object's physics body again from where it started (x moved at random within
/// `spread`), every `interval` seconds or on drop().
class Dropper : public tl::Component {
    TL_COMPONENT(Dropper);

  public:
    /// Seconds between drops (0: only on drop()).
    float interval = 0.0f;
    /// Random sideways offset of a drop, world units (either side).
    float spread = 0.0f;

    /// Remembers the starting point and schedules the drops.
    void start() override;
    /// Puts the body back at the start (velocity cleared, a random spin).
    void drop();

  private:
    glm::vec3 home_{0.0f};
    bool started_ = false;
};

/// The sandbox's Gui overlay and back key.
class SandboxHud : public tl::Component, public tl::KeyHandler {
    TL_COMPONENT(SandboxHud);

  public:
    /// The dropper the Gui button drops (null: no button).
    tl::Ref<Dropper> dropper;

    /// Smooths the frame rate shown.
    void update() override;
    /// How to play, the frame rate and the "Drop the ball" button.
    void onGui(tl::Gui& gui) override;
    /// Back (Escape) quits.
    void onKeyDown(tl::Key key) override;

  private:
    float fps_ = 0.0f;
};

}  // namespace demo
