#pragma once
// Time: game time (scaled by timeScale), real time (unscaled), the frame step and frame count.

#include <cstdint>

namespace tl {

struct Time {
    /// Game seconds since start, scaled by timeScale.
    double time = 0.0;
    /// Game seconds of the current frame (frame time), scaled by timeScale.
    float deltaTime = 0.0f;
    /// Real seconds since start, never scaled.
    double realTime = 0.0;
    /// Real seconds of the current frame.
    float unscaledDeltaTime = 0.0f;
    /// Multiplier from real to game time; 0 freezes game time. Never negative.
    float timeScale = 1.0f;
    /// Frames completed so far; the current frame's number while it runs (first frame: 1).
    std::uint64_t frameCount = 0;
    /// Physics step in game seconds.
    float fixedDeltaTime = 1.0f / 50.0f;
};

}  // namespace tl
