#pragma once
// Camera and screen: how pointer pixels map to world units and back.
//   Screen        engine-wide window size and the letter-boxed viewport of the reference screen
//   ViewRect      a rectangle in window pixels (origin top-left, y down)
//   CameraView    the conversion itself (orthographic), usable without a scene object
//   Camera        the component; the scene object "Main Camera" carries the main one
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Core.h"

namespace tl {

/// A rectangle in window pixels: origin at the top left, y grows downwards.
struct ViewRect {
    /// Left edge, top edge, width and height in pixels.
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool operator==(const ViewRect&) const = default;
};

/// The window the game draws into and the viewport the reference screen occupies in it.
/// Back ends set the window size; headless runs keep the reference size (1920 x 1080).
class Screen : public System {
  public:
    /// Width of the reference screen in pixels (the scenes are laid out for it).
    static constexpr float kReferenceWidth = 1920.0f;
    /// Height of the reference screen in pixels.
    static constexpr float kReferenceHeight = 1080.0f;

    /// The engine's screen (created on first use).
    static Screen& of(Engine& e) { return e.system<Screen>(); }

    /// Sets the window size in pixels; the viewport becomes the letter-box of the reference screen.
    void setWindowSize(float w, float h);
    /// Window width in pixels.
    float width() const { return width_; }
    /// Window height in pixels.
    float height() const { return height_; }
    /// Where the reference screen is drawn in the window (letter-boxed, centred).
    const ViewRect& viewport() const { return viewport_; }

    /// The largest rectangle of the reference aspect ratio centred in a w x h window.
    static ViewRect letterbox(float w, float h);

  private:
    float width_ = kReferenceWidth;
    float height_ = kReferenceHeight;
    ViewRect viewport_{0.0f, 0.0f, kReferenceWidth, kReferenceHeight};
};

/// An orthographic view: position and rotation of the eye, half-height of the view in world
/// units, and the viewport in window pixels. The camera looks along its +z axis; "depth" is the
/// distance from the camera along that axis.
struct CameraView {
    /// Eye position in world units.
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    /// Eye rotation (the view looks along its +z).
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Half the view height in world units (5.4 shows the 10.8 units of the reference screen).
    float orthographicSize = 5.4f;
    /// Where the view is drawn, window pixels.
    ViewRect viewport{0.0f, 0.0f, Screen::kReferenceWidth, Screen::kReferenceHeight};

    /// Width over height of the viewport.
    float aspect() const { return viewport.h > 0.0f ? viewport.w / viewport.h : 1.0f; }
    /// Window pixels (x right, y down) at `depth` world units in front of the camera -> world point.
    glm::vec3 screenToWorld(float x, float y, float depth) const;
    /// World point -> window pixels (x, y) and depth in front of the camera (z).
    glm::vec3 worldToScreen(const glm::vec3& world) const;
    /// Window pixels per world unit (the same along x and y).
    float pixelsPerUnit() const {
        return orthographicSize > 0.0f ? viewport.h / (2.0f * orthographicSize) : 0.0f;
    }
};

/// An orthographic camera. Its view follows the object's position and rotation; the viewport
/// is the engine Screen's unless one was set on the camera.
class Camera : public Component {
    TL_COMPONENT(Camera);

  public:
    /// Half the view height in world units (default 5.4: the reference screen at 100 px a unit).
    float orthographicSize = 5.4f;

    /// The camera component of the scene object named "Main Camera", or null.
    static Camera* main(Engine& e);
    /// The main camera's view, or the default view (eye at (0, 0, -10)) when there is none.
    static CameraView mainView(Engine& e);

    /// The current view (position, rotation, size, viewport).
    CameraView view() const;
    /// Window pixels at `depth` world units in front of the camera -> world point.
    glm::vec3 screenToWorld(float x, float y, float depth) const { return view().screenToWorld(x, y, depth); }
    /// World point -> window pixels (x, y) and depth (z).
    glm::vec3 worldToScreen(const glm::vec3& world) const { return view().worldToScreen(world); }

    /// Gives this camera its own viewport in window pixels (instead of the Screen's).
    void setViewport(const ViewRect& r);
    /// Goes back to the Screen's viewport.
    void clearViewport() { hasViewport_ = false; }

  private:
    bool hasViewport_ = false;
    ViewRect viewport_{};
};

}  // namespace tl
