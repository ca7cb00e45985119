#pragma once
// Small pointer components that scenes attach to UI objects.
//   CustomButton       pulses to invite a tap; a click runs OnClick (when bound in the scene)
//   Pulsate            the same pulse without a click; StopPulsate for scene bindings
//   ButtonNew          the standard button plus the click sound of AudioControl
//   CustomDrag         lifts the object above all UI, follows the pointer, reads its id and
//                      group from its name into the scene's CustomDragHandler, and returns home
//   CustomDragHandler  the scene-wide record of the object most recently picked up
//   ArrowAnimate       swings an arrow back and forth towards a target; optional recolouring
//   Floating           bobs an object up and down (or left and right) in game time
//
// Pulses run on real time (not slowed by the time scale), floating on game time; both take
// their phase from the global clock, so objects with the same speed move in step.
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

/// A clickable object that pulses its scale about startScale while its UI group (if any) is
/// interactable. A click runs OnClick when the scene bound a handler to it, pulsing or not.
class CustomButton : public tl::Component, public tl::PointerHandler {
    TL_COMPONENT(CustomButton);

  public:
    /// Whether the button pulses.
    bool Pulsate = true;
    /// Angular speed of the pulse in radians per second of real time.
    float speed = 4.0f;
    /// Scale about which the button pulses.
    glm::vec3 startScale{1.0f, 1.0f, 1.0f};
    /// Handlers run on a click.
    tl::SceneEvent OnClick;

    /// Pulses: local scale = startScale + cos(realTime × speed) × 0.1 on each axis.
    void update() override;
    /// Takes clicks only (drags go to an ancestor such as a scroll view).
    unsigned pointerEvents() const override { return tl::kPointerClick; }
    /// Runs OnClick when at least one handler is bound in the scene.
    void onPointerClick(tl::PointerData&) override;

  private:
    float pulseScale = 0.1f;
};

/// The pulse of CustomButton without a click.
class Pulsate : public tl::Component {
    TL_COMPONENT(Pulsate);

  public:
    /// Whether the object pulses.
    bool Pulsating = true;
    /// Angular speed of the pulse in radians per second of real time.
    float speed = 4.0f;
    /// Scale about which the object pulses.
    glm::vec3 startScale{1.0f, 1.0f, 1.0f};

    /// Pulses like CustomButton while Pulsating and the object's UI group (if any) is interactable.
    void update() override;
    /// Stops pulsing and puts the local scale back to startScale (for scene bindings).
    void StopPulsate();

  private:
    float pulseScale = 0.1f;
};

/// The standard button; after its own click handling (onClick when interactable) it plays the
/// button sound of AudioControl, when there is one, whether or not it is interactable.
class ButtonNew : public tl::Button {
    TL_COMPONENT(ButtonNew);

  public:
    /// Button click, then AudioControl.PlayBtnClick.
    void onPointerClick(tl::PointerData& d) override;
};

/// Scene-wide record of the drag in progress or last made (on the object "CustomDragHandler").
class CustomDragHandler : public tl::Component {
    TL_COMPONENT(CustomDragHandler);

  public:
    /// The object most recently picked up.
    tl::Ref<tl::SceneObject> curObj;
    /// The id read from its name.
    int curDragID = 0;
    /// The group read from its name.
    int GroupID = 0;
};

/// A drag component over the pointer-event trigger: while dragged the object is a child of
/// "Canvas" drawn above all other UI and follows the pointer; when let go it goes back to its
/// parent and sibling place and moves back to where it was picked up in 0.3 s. Its name gives the
/// id and group written to the scene's CustomDragHandler ("12-3": id 12, group 3; "7": id 7).
/// Press and release bindings of the trigger run as usual; its click and drag bindings are
/// replaced by the events below.
class CustomDrag : public tl::PointerEvents {
    TL_COMPONENT(CustomDrag);

  public:
    /// Raised at the end of the pick-up (after the handler's record is written), when bound.
    tl::SceneEvent BeginDrag;
    /// Raised on every drag movement, after the object followed the pointer, when bound.
    tl::SceneEvent Drag;
    /// Raised when the drag ends, before the object goes back, when bound.
    tl::SceneEvent EndDrag;

    /// Finds the CustomDragHandler of the scene object "CustomDragHandler" (one log line if none).
    void start() override;
    /// Does nothing: a click on a drag object is no event.
    void onPointerClick(tl::PointerData&) override;
    /// Remembers the place, lifts the object under "Canvas" on top, records its id and group.
    void onBeginDrag(tl::PointerData&) override;
    /// Follows the pointer, then raises Drag.
    void onDrag(tl::PointerData&) override;
    /// Raises EndDrag, puts the object back in its place and moves it home in 0.3 s.
    void onEndDrag(tl::PointerData&) override;

  private:
    void readName();

    int tempIndx = 0;
    tl::Ref<tl::SceneObject> tempParent;
    bool hadParent_ = false;
    glm::vec3 Pos{0.0f};
    tl::Ref<CustomDragHandler> custom;
};

/// Swings an arrow between where it stands and moveToObj (each leg AnimSpeed seconds) while
/// isAnimate is set; when enabled with isColorChange it recolours the arrow with ArrowColor and
/// arrowSprs[1].
class ArrowAnimate : public tl::Component {
    TL_COMPONENT(ArrowAnimate);

  public:
    /// The point the arrow swings towards.
    tl::Ref<tl::SceneObject> moveToObj;
    /// The arrow (a UI image).
    tl::Ref<tl::SceneObject> Arrow;
    /// Whether the arrow swings.
    bool isAnimate = false;
    /// Whether the arrow is recoloured when the component is enabled.
    bool isColorChange = false;
    /// Seconds of one leg of the swing.
    float AnimSpeed = 0.3f;
    /// Arrow sprites; entry 1 is used when recolouring.
    std::vector<tl::Sprite> arrowSprs;
    /// Colour (RGBA) of the recoloured arrow.
    glm::vec4 ArrowColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Recolours when isColorChange is set.
    void onEnable() override;
    /// Asks for the swing (a repeated identical request changes nothing).
    void update() override;

  private:
    bool reportedNoTarget_ = false;
};

/// Floats an object about its start position: y (Vertical) or else x (Horizontal) =
/// start + floatDistance × sin(floatSpeed × game time).
class Floating : public tl::Component {
    TL_COMPONENT(Floating);

  public:
    /// Angular speed in radians per second of game time.
    float floatSpeed = 2.0f;
    /// Amplitude in world units.
    float floatDistance = 0.5f;
    /// Whether the object floats.
    bool isFloating = true;
    /// Float up and down.
    bool Vertical = true;
    /// Float left and right (only when Vertical is off).
    bool Horizontal = false;
    /// Draw floatSpeed from FloatSpeedRange at scene start.
    bool RandomSpeed = false;
    /// Lower (x) and upper (y) bound of the random speed.
    glm::vec2 FloatSpeedRange{0.0f, 0.0f};

    /// Takes the start position; draws the speed when RandomSpeed.
    void start() override;
    /// Floats.
    void update() override;

  private:
    float posX = 0.0f;
    float posY = 0.0f;
};
