/*
 * Turns each co_await in a routine into a wait record on its promise and resumes the body once
 * that record is met. The await_transform overloads fill the record as the body suspends; step()
 * asks ready() about it, resumes the body, then rethrows its exception or starts a new child.
 * Deadlines are absolute and taken from the current engine's time, so step() must be given times
 * from the same clocks.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"

namespace tl {
namespace {
// Null without an engine; the waits then count from time and frame zero.
const Time* now() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->time() : nullptr;
}
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    const Time* t = now();
    wait = {RoutineWait::What::Seconds, (t ? t->time : 0.0) + w.seconds, 0, {}};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
    const Time* t = now();
    wait = {RoutineWait::What::Realtime, (t ? t->realTime : 0.0) + w.seconds, 0, {}};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    const Time* t = now();
    // Awaited in frame 10 this gives 11, so another step within frame 10 does not resume it.
    wait = {RoutineWait::What::Frame, 0.0, (t ? t->frameCount : 0) + 1, {}};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {RoutineWait::What::Until, 0.0, 0, std::move(w.pred)};
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& r) {
    child = std::make_unique<Routine>(std::move(r));
    wait = {RoutineWait::What::Child, 0.0, 0, {}};
    return {};
}

bool Routine::ready(double gameTime, double realTime, std::uint64_t frame) {
    auto& p = h_.promise();
    switch (p.wait.what) {
        case RoutineWait::What::Start:
            return true;
        case RoutineWait::What::Seconds:
            // The tolerance absorbs rounding in summed times: a wait until 2.0 ends at 1.9999995.
            return gameTime >= p.wait.until - 1e-6;
        case RoutineWait::What::Realtime:
            return realTime >= p.wait.until - 1e-6;
        case RoutineWait::What::Frame:
            return frame >= p.wait.frame;
        case RoutineWait::What::Until:
            return !p.wait.pred || p.wait.pred();
        case RoutineWait::What::Child:
            // A child runs until its end; the parent resumes in the same step it ends.
            if (p.child && !p.child->step(gameTime, realTime, frame)) return false;
            p.child.reset();
            return true;
    }
    return true;
}

bool Routine::step(double gameTime, double realTime, std::uint64_t frame) {
    if (done()) return true;
    if (!ready(gameTime, realTime, frame)) return false;
    h_.resume();
    auto& p = h_.promise();
    if (p.error) {
        // The exception is held in the coroutine frame that reset() destroys, so it is copied out
        // first.
        auto e = p.error;
        p.error = nullptr;
        reset();
        std::rethrow_exception(e);
    }
    // A child that was just started runs at once up to its first wait, as a started routine does.
    if (!h_.done() && p.wait.what == RoutineWait::What::Child && p.child) {
        if (p.child->step(gameTime, realTime, frame)) {
            p.child.reset();
            // With child null, ready() returns true and the parent continues within this same
            // step.
            return step(gameTime, realTime, frame);
        }
    }
    return h_.done();
}

}  // namespace tl
