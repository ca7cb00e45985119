#pragma once
// Screen overlays of the desktop front end (see SdlBackend.h for the index).
//   OverlayPainter  fills and texts in window pixels, over everything else
//   Overlay         something drawn over the game and the Gui that may take the pointer first:
//                   the seam for the test adverts of the advertising SDK (banner strip,
//                   interstitial cover with its close button, rewarded-video countdown), which
//                   the front end draws once that SDK is part of the engine
#include <glm/glm.hpp>
#include <string_view>

#include "platform/ui/Gui.h"

namespace tl {

/// What an overlay draws with, in window pixels (origin top left, y down).
class OverlayPainter {
  public:
    virtual ~OverlayPainter() = default;
    /// Window width in pixels.
    virtual float width() const = 0;
    /// Window height in pixels.
    virtual float height() const = 0;
    /// Fills a rectangle with a colour (RGBA 0..1, blended).
    virtual void fill(const GuiRect& r, const glm::vec4& color) = 0;
    /// Draws a text of `px` pixels per line in the rectangle, placed by `align`.
    virtual void text(const GuiRect& r, std::string_view text, int px, const glm::vec4& color,
                      TextAlign align) = 0;
};

/// Drawn over the game and the Gui each frame; presses go to the overlays first.
class Overlay {
  public:
    virtual ~Overlay() = default;
    /// Draws the overlay (nothing when it has nothing to show).
    virtual void paint(OverlayPainter& painter) = 0;
    /// A press at a window point. True when the overlay takes it; the Gui and the game then do
    /// not see it (nor its release).
    virtual bool press(glm::vec2 point) { return (void)point, false; }
    /// True while the overlay covers the game: the game gets no pointer input (a press it had
    /// under way is cancelled).
    virtual bool blocksGame() const { return false; }
};

}  // namespace tl
