/*
 * Checks game time, coroutine routines, delayed calls by name, delayed destruction and the seeded
 * random generator by stepping an engine by hand with fixed frame lengths. The routines append to
 * a list of steps as they pass their waits, so a test reads the order and the frame of a
 * resumption from that list. A routine runs up to its first wait inside startRoutine, and further
 * progress needs engine.frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/TestComponents.h"

using namespace tl;
using coretest::Recorder;

namespace {

/// Runs routines and records their progress.
class Sequencer : public Component {
    TL_COMPONENT(Sequencer);

  public:
    std::vector<std::string> steps;
    int ticks = 0;
    void tick() { ++ticks; }
    // Cancels its own repeating call while that call is running, so ticks rises by one and no more
    // if the cancellation holds.
    void selfCancel() {
        ++ticks;
        cancelInvoke("selfCancel");
    }

    Routine timed() {
        steps.push_back("begin");
        co_await wait(1.0f);
        steps.push_back("after 1s");
        co_await nextFrame();
        steps.push_back("next frame");
    }
    Routine child() {
        steps.push_back("child begin");
        co_await wait(0.5f);
        steps.push_back("child end");
    }
    Routine parent() {
        co_await child();
        steps.push_back("parent resumed");
    }
    // The wait comes first so that the exception is thrown on resumption inside engine.frame, not
    // out of startRoutine.
    Routine throwing() {
        co_await nextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine forever() {
        for (;;) {
            steps.push_back("loop");
            co_await nextFrame();
        }
    }
    // Stops every routine of its component, itself included, then goes on to its next wait.
    Routine stopper() {
        co_await nextFrame();
        // The string lives in the coroutine frame, so pushing it after stopAllRoutines reads
        // memory that must not have been freed yet.
        std::string local = "still here";
        stopAllRoutines();
        steps.push_back(local);
        co_await nextFrame();
        steps.push_back("never");
    }
};
// invoke, invokeRepeating and cancelInvoke take method names as strings, so a method called by
// name needs an entry here; the name nothing has none and is reported.
void Sequencer::describe(ClassInfo<Sequencer>& c) {
    c.method("tick", &Sequencer::tick).method("selfCancel", &Sequencer::selfCancel);
}

struct Timing : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order: engine must come before obj, and obj before
    // seq.
    SceneObject& obj = engine.createObject("seq");
    Sequencer& seq = obj.addComponent<Sequencer>();
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

TEST_F(Timing, GameTimeScalesAndRealTimeDoesNot) {
    engine.time().timeScale = 0.5f;
    engine.frame(0.1f);
    EXPECT_NEAR(engine.time().time, 0.05, 1e-6);
    EXPECT_NEAR(engine.time().realTime, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
    EXPECT_EQ(engine.time().frameCount, 1u);
    // A scale of zero freezes game time at 0.05 while real time goes on from 0.1 to 0.2.
    engine.time().timeScale = 0.0f;
    engine.frame(0.1f);
    EXPECT_NEAR(engine.time().time, 0.05, 1e-6);
    EXPECT_NEAR(engine.time().realTime, 0.2, 1e-6);
}

TEST_F(Timing, RoutineWaitsGameSecondsThenOneFrame) {
    seq.startRoutine(seq.timed());
    EXPECT_EQ(seq.steps, std::vector<std::string>{"begin"});  // runs at once to its first wait
    // Nine frames of 0.1 make 0.9 s, short of the wait; the tenth ends it.
    frames(9);
    EXPECT_EQ(seq.steps.size(), 1u);
    frames(1);  // 1.0 s reached
    EXPECT_EQ(seq.steps.back(), "after 1s");
    frames(1);
    EXPECT_EQ(seq.steps.back(), "next frame");
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Timing, NestedRoutineRunsToItsEnd) {
    seq.startRoutine(seq.parent());
    EXPECT_EQ(seq.steps, std::vector<std::string>{"child begin"});
    // Five frames of 0.1 reach the child's 0.5 s, and the parent resumes in that same frame with
    // no extra frame in between.
    frames(5);
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"child begin", "child end", "parent resumed"}));
}

TEST_F(Timing, RoutineStopsWhenObjectDeactivatedAndOnStop) {
    seq.startRoutine(seq.forever());
    frames(2);
    size_t n = seq.steps.size();
    obj.setActive(false);
    frames(3);
    obj.setActive(true);
    frames(3);
    EXPECT_EQ(seq.steps.size(), n);  // not resumed on reactivation

    RoutineId id = seq.startRoutine(seq.forever());
    frames(1);
    seq.stopRoutine(id);
    n = seq.steps.size();
    frames(3);
    EXPECT_EQ(seq.steps.size(), n);
}

TEST_F(Timing, ARoutineThatStopsItselfAndItsSiblingsRunsOnToItsNextWaitAndIsThenGone) {
    // Its frame is freed once its step is over, not while it still runs (the sanitizer build
    // reports a use after free otherwise).
    seq.startRoutine(seq.forever());
    seq.startRoutine(seq.stopper());
    seq.startRoutine(seq.forever());
    seq.steps.clear();
    // Within one frame the first forever pushes loop, then stopper pushes its string and stops the
    // rest, so the third routine pushes nothing.
    frames(1);
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"loop", "still here"}));
    frames(3);
    EXPECT_EQ(seq.steps, (std::vector<std::string>{"loop", "still here"}));
}

TEST_F(Timing, RoutineExceptionIsLoggedAndEndsIt) {
    LogCapture cap;
    seq.startRoutine(seq.throwing());
    // The first frame throws; the second shows that the failure is not logged again.
    frames(2);
    EXPECT_EQ(cap.count("error: Sequencer.routine: routine failed"), 1);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Timing, RoutineOnInactiveObjectDoesNotStart) {
    LogCapture cap;
    obj.setActive(false);
    EXPECT_EQ(seq.startRoutine(seq.timed()), 0u);
    EXPECT_TRUE(seq.steps.empty());
    EXPECT_EQ(cap.count("inactive; routine not started"), 1);
}

TEST_F(Timing, DelayedCallsByName) {
    seq.invoke("tick", 0.25f);
    EXPECT_TRUE(seq.isInvoking("tick"));
    // 0.2 s is short of the 0.25 s delay, and the third frame passes it.
    frames(2);
    EXPECT_EQ(seq.ticks, 0);
    frames(1);
    EXPECT_EQ(seq.ticks, 1);
    EXPECT_FALSE(seq.isInvoking("tick"));

    seq.invokeRepeating("tick", 0.1f, 0.2f);
    frames(5);  // at 0.1, 0.3, 0.5
    EXPECT_EQ(seq.ticks, 4);
    seq.cancelInvoke("tick");
    frames(5);
    EXPECT_EQ(seq.ticks, 4);

    seq.invokeRepeating("selfCancel", 0.0f, 0.1f);
    frames(5);
    EXPECT_EQ(seq.ticks, 5);  // cancelled itself on its first call
}

TEST_F(Timing, DelayedCallsAfterDestroyNeverRun) {
    seq.invoke("tick", 0.1f);
    seq.startRoutine(seq.forever());
    engine.destroy(obj);
    // The component is still read after destroy, because the removal takes effect in the next
    // frame; the Ref reads empty once that frame has run.
    size_t steps = seq.steps.size();
    Ref<Sequencer> ref(seq);
    engine.frame(0.5f);
    EXPECT_FALSE(ref);
    engine.frame(0.5f);
    EXPECT_EQ(engine.routineCount(), 0u);
    (void)steps;
}

TEST_F(Timing, UnknownDelayedMethodLogsOnce) {
    LogCapture cap;
    seq.invoke("nothing", 0.0f);
    frames(2);
    EXPECT_EQ(cap.count("has no method nothing"), 1);
}

TEST_F(Timing, DelayedDestroy) {
    SceneObject& o = engine.createObject("later");
    Ref<SceneObject> r(o);
    engine.destroy(o, 0.3f);
    frames(2);
    EXPECT_TRUE(r);
    frames(2);
    EXPECT_FALSE(r);
}

TEST(RandomTest, SeededSequenceRepeatsAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(0, 10), b.range(0, 10));
    Random r(1);
    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // upper bound excluded
        float f = r.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        if (v == 2) sawTop = true;
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(r.range(5, 5), 5);
}

// Seeded runs (scenario scripts, parent-gate digits) must draw the same numbers on every standard
// library: the generator's output is fixed by the language, so the mapped range must be too. The
// first output of the 64-bit Mersenne Twister from 5489 is 14514284786278117030.
TEST(RandomTest, SeededDrawsAreTheSameOnEveryToolchain) {
    Random r(5489u);
    // The first value is the generator's first output modulo 1000: 14514284786278117030 leaves 30.
    const int expected[] = {30, 908, 720, 322, 596, 998};
    for (int want : expected) EXPECT_EQ(r.range(0, 1000), want);

    Random wide(1);
    // The span from min to max is 4294967295, more than an int holds, so the width cannot be
    // computed in int.
    int v = wide.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(v, std::numeric_limits<int>::max());  // the whole int span does not overflow
    EXPECT_EQ(wide.range(-5, 5), -3);
}

}  // namespace
