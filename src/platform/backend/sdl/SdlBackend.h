#pragma once
// The desktop front end over SDL2, SDL2_ttf, Dear ImGui and stb's PNG coder.
//   makeSdlBackend     tl::Backend: a resizable, letter-boxed window at the 1920 x 1080
//                      reference (F11 full screen, closing it quits), real clock, mouse and touch
//                      as the one pointer, Escape and the Android back key as Key::Back, audio
//                      mixed on SDL's audio device; with RunOptions::screenshot it draws off-screen instead
//                      (software renderer, fixed step, no display needed) and writes the last frame as PNG;
//                      without a display it says so, suggests --headless and returns 1; in the
//                      web build the window is the page's canvas and the browser runs the frames
//                      (the call does not return; see Web.h)
//   OffscreenView      the engine drawn into a memory surface (screenshots, tests, benchmarks)
//   openSdlMixer       the AudioMixer on SDL's audio device, or null when there is none
//   registerSdlScenarioCommands   `screenshot FILE`: a script writes the scene as it stands
//                      as a 1920 x 1080 PNG (drawn off-screen; game time does not advance)
//   Overlay, OverlayPainter   things drawn over the game and the Gui, with the first say over
//                      presses and the back key (Overlay.h); the advertising SDK's test adverts
//                      are one (AdvertOverlay.h): banner strip, interstitial cover with its close
//                      button, rewarded-video countdown
//
// Drawing: each frame paints the engine's DrawList (world sprites, then canvases, then
// the particles above the UI; a particle without a sprite is a round dot) through the main camera into the
// letter-box viewport, then the immediate-mode Gui on top. Sprites (emoji of the colour emoji font at size
// 109, procedural shapes, text sprites in the text font, PNGs) are drawn once into textures and
// kept; a sprite that cannot be drawn shows a magenta placeholder with a question mark, and
// one log line says why.
//
// Internal parts (same folder): Raster.h (CPU pictures, shape rasterisation), Fonts.h,
// EmojiAtlas.h (emoji pictures made ahead, for the web), AdvertOverlay.h,
// SpriteCache.h, Painter.h (DrawList drawing), GuiLayer.h (ImGui Gui),
// SdlMixer.h, Web.h (the page around the web build).
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/backend/Backend.h"
#include "platform/backend/sdl/Overlay.h"

namespace tl {

class Engine;

/// The SDL back end (see the index above).
std::unique_ptr<Backend> makeSdlBackend();

class ScenarioRunner;
/// Adds `screenshot FILE` to a runner.
void registerSdlScenarioCommands(ScenarioRunner& runner);

/// The mixer on the default audio device; null with `why` set when none opens.
std::unique_ptr<AudioMixer> openSdlMixer(std::string& why);

/// Draws an engine off-screen with SDL's software renderer into a width x height surface. While
/// it lives, it is the engine's Gui (ImGui, no input); the Screen is set to its size. Destroy it
/// before the engine.
class OffscreenView {
  public:
    /// A view of `engine` at width x height pixels; check ok().
    OffscreenView(Engine& engine, int width, int height);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    /// True when the surface and renderer were made.
    bool ok() const;
    /// Why the view could not be made ("" when ok).
    const std::string& error() const;
    /// Paints the engine's last DrawList and Gui pass, then the overlays, into the surface.
    void paint();
    /// Adds an overlay drawn over everything (the last added on top).
    void addOverlay(std::unique_ptr<Overlay> overlay);
    /// Runs one engine frame of the fixed step, then paints it.
    void frame();
    /// Writes the surface as a PNG (no alpha); false with a log line on failure.
    bool savePng(const std::string& file) const;
    /// The pixel at (x, y) from the top left as RGBA bytes (alpha is always 255).
    glm::u8vec4 pixel(int x, int y) const;
    /// Width in pixels.
    int width() const;
    /// Height in pixels.
    int height() const;
    /// Number of sprite textures made so far.
    size_t spriteTextures() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tl
