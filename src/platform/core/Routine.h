#pragma once
// Routines: timed sequences written as C++20 coroutines.
//   Routine seq() { co_await wait(2.0f); co_await nextFrame(); co_await other(); }
//   component.startRoutine(seq());
// Waits: wait(seconds of game time), waitRealtime(seconds of real time), nextFrame(),
// waitUntil(predicate, checked once per frame), or another Routine (runs it to its end).
// A routine stops when stopped, when its object becomes inactive, or when it is destroyed.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Portability.h"  // <coroutine>, also where the library lacks it

namespace tl {

class Routine;

/// Awaitable: resume after `seconds` of game time.
struct WaitSeconds {
    float seconds;
};
/// Awaitable: resume after `seconds` of real (unscaled) time.
struct WaitRealtime {
    float seconds;
};
/// Awaitable: resume in the next frame.
struct NextFrame {};
/// Awaitable: resume in the first frame in which the predicate holds.
struct WaitUntil {
    std::function<bool()> pred;
};

inline WaitSeconds wait(float seconds) {
    return {seconds};
}
inline WaitRealtime waitRealtime(float seconds) {
    return {seconds};
}
inline NextFrame nextFrame() {
    return {};
}
inline WaitUntil waitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

/// What a suspended routine waits for.
struct RoutineWait {
    enum class What { Start, Seconds, Realtime, Frame, Until, Child } what = What::Start;
    double until = 0.0;       // game or real time to resume at
    std::uint64_t frame = 0;  // resume when frameCount >= frame
    std::function<bool()> pred;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::unique_ptr<Routine> child;  // a nested routine being awaited
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& r);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// True when there is no coroutine or it has finished.
    bool done() const { return !h_ || h_.done(); }
    /// Resumes once if what it waits for has come (times from the engine). Returns true when the
    /// routine has finished. An exception from the body is rethrown here.
    bool step(double gameTime, double realTime, std::uint64_t frame);

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    bool ready(double gameTime, double realTime, std::uint64_t frame);
    Handle h_;
};

}  // namespace tl
