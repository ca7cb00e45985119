#pragma once
// The advertising SDK's test adverts on screen (internal; see SdlBackend.h for the index).
//   AdvertOverlay   draws what AdSdk::currentAdvert() and banner() say is on screen and turns
//                   the player's taps into the SDK's actions:
//                   banner       a full-width strip at the top or bottom marked "Test advert";
//                                a tap on it is clickBanner()
//                   interstitial a full-screen cover marked "Test advert" with its close button
//                                (from closeButtonVisible, 2 s after the show); the button is
//                                close(), a tap elsewhere on the cover clickAdvert()
//                   video        the cover with a countdown to the reward; the close button skips
//                                it without reward
//                   While a cover is up every press is the advert's; the back key reaches the
//                   SDK through the engine (AdSdk::coverBack), as in every back end.
#include <glm/glm.hpp>

#include "platform/backend/sdl/Overlay.h"
#include "platform/core/Core.h"

namespace tl::sdl {

class AdvertOverlay : public Overlay {
  public:
    /// Reads the engine's AdSdk when it has one (it is never made here).
    explicit AdvertOverlay(Engine& engine) : engine_(engine) {}

    void paint(OverlayPainter& painter) override;
    bool press(glm::vec2 point) override;
    bool blocksGame() const override;

    /// Height in window pixels of a full-width banner for a window `windowHeight` high (the
    /// mobile full-width sizes: 32 up to 400, 50 up to 720, 90 above).
    static float bannerHeight(float windowHeight);
    /// The close button of a full-screen advert in a w x h window.
    static GuiRect closeButton(float w, float h);
    /// Where the banner is in a w x h window (top or bottom edge).
    static GuiRect bannerRect(float w, float h, bool top);

  private:
    Engine& engine_;
};

}  // namespace tl::sdl
