#pragma once
// Back ends: what runs the frame loop against devices. `headless` (no window, fixed step, drawing
// recorded as counts) is always there; `sdl` (window, drawing, input, audio) when built with SDL2.
#include <chrono>
#include <memory>
#include <string>

namespace tl {

class Engine;

/// How a back end runs.
struct RunOptions {
    /// Frames to run; -1 runs until the game quits.
    int frames = -1;
    /// When set, draw off-screen and write the last frame to this PNG file.
    std::string screenshot;
    /// Window width and height in pixels (desktop), or the off-screen size.
    int width = 1920;
    int height = 1080;
    /// When the program started (for the start-up time a desktop back end logs); unset: unknown.
    std::chrono::steady_clock::time_point started{};
};

class Backend {
  public:
    virtual ~Backend() = default;
    /// Short name for messages ("headless", "sdl").
    virtual const char* name() const = 0;
    /// Runs frames until `frames` are done or the game quits; returns the process exit code.
    virtual int run(Engine& engine, const RunOptions& options) = 0;
};

/// The headless back end: fixed step (the engine's fixedStep), no devices.
std::unique_ptr<Backend> makeHeadlessBackend();

}  // namespace tl
