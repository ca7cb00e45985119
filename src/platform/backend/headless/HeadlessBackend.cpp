/*
 * Runs the engine's frames at a fixed step without a window or devices. A given frame count runs
 * without waiting and stops early on a quit request; a negative count runs until the quit and is
 * paced by the steady clock.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"

namespace tl {
namespace {

class HeadlessBackend : public Backend {
  public:
    const char* name() const override { return "headless"; }
    int run(Engine& engine, const RunOptions& options) override {
        if (!options.screenshot.empty()) {
            std::fprintf(stderr,
                         "teddylane: --screenshot needs the desktop front end, which this build lacks\n");
            return 2;
        }
        int frames = options.frames;
        if (frames >= 0) {
            for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(engine.fixedStep());
            return 0;
        }
        // Open-ended: keep to real time, so a headless game is not a busy loop.
        auto next = std::chrono::steady_clock::now();
        const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(engine.fixedStep()));
        while (!engine.quitRequested()) {
            engine.frame(engine.fixedStep());
            // The deadline moves by whole steps and is not taken from the current time, so
            // lateness does not add up: with a 20 ms step, a first frame of 30 ms is followed at
            // once by the second, whose deadline is still 40 ms.
            next += step;
            std::this_thread::sleep_until(next);
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace tl
