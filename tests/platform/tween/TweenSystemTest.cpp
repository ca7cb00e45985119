// The tween facility: kinds, replacement, endpoints, loops, clocks, paths, callbacks, and objects
// or receivers that go away mid-tween.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/tween/Tween.h"

using namespace tl;

namespace {

/// Receives tween callbacks by name and records them.
class Listener : public Component {
    TL_COMPONENT(Listener);

  public:
    std::vector<std::string> calls;
    std::vector<float> values;
    std::function<void()> onDone;  // run inside the completion callback

    void done() {
        calls.push_back("done");
        if (onDone) onDone();
    }
    void doneWith(int n) {
        std::string call = "doneWith:";
        call += std::to_string(n);
        calls.push_back(call);
        if (onDone) onDone();
    }
    void other() { calls.push_back("other"); }
    void value(float v) { values.push_back(v); }
};
void Listener::describe(ClassInfo<Listener>& c) {
    c.method("done", &Listener::done)
        .method("doneWith", &Listener::doneWith)
        .method("other", &Listener::other)
        .method("value", &Listener::value);
}

/// A component without tween methods.
class Bystander : public Component {
    TL_COMPONENT(Bystander);

  public:
    int n = 0;
};
void Bystander::describe(ClassInfo<Bystander>& c) {
    c.field("n", &Bystander::n);
}

// Signed difference between two angles in degrees, in [-180, 180].
float angleDiff(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

struct Tweens : ::testing::Test {
    Engine engine;
    SceneObject& obj = engine.createObject("obj");
    SceneObject& rx = engine.createObject("receiver");
    Listener& listener = rx.addComponent<Listener>();
    TweenSystem& sys = tl::tweens(engine);

    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    glm::vec3 pos() const { return obj.transform().position(); }
    TweenOptions withDone(float duration = 1.0f) { return TweenOptions(duration).withCompletion(rx, "done"); }
};

// ---------------------------------------------------------------- the kinds

TEST_F(Tweens, MoveLandsExactlyOnItsTargetAndCompletesOnce) {
    obj.transform().setPosition({0.1f, 0.7f, 0.0f});
    const glm::vec3 target{0.3f, -0.9f, 2.2f};
    moveTo(obj, target, withDone());
    EXPECT_TRUE(isTweening(obj));
    frames(2);
    EXPECT_NEAR(pos().x, 0.2f, 1e-6f);
    EXPECT_NEAR(pos().z, 1.1f, 1e-6f);
    EXPECT_TRUE(listener.calls.empty());
    frames(2);
    EXPECT_EQ(pos(), target);  // exact, not nearly
    EXPECT_EQ(listener.calls, std::vector<std::string>{"done"});
    EXPECT_FALSE(isTweening(obj));
    frames(4);
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(sys.count(), 0u);
}

TEST_F(Tweens, MoveIsInWorldSpaceUnderAMovedParent) {
    SceneObject& parent = engine.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& child = engine.createObject("child", &parent.transform());
    moveTo(child, {4, 4, 0}, TweenOptions(0.5f));
    frames(2);
    glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localPosition().x, -3.0f, 1e-5f);
}

// A linear move without callbacks takes the step's short path while its object is a live root;
// parenting, destruction and the real clock must read the same there as on the general path.
TEST_F(Tweens, MoveWithoutCallbacksFollowsParentingDestructionAndTheRealClock) {
    SceneObject& parent = engine.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& mover = engine.createObject("mover");
    SceneObject& doomed = engine.createObject("doomed");
    SceneObject& realMover = engine.createObject("realMover");
    moveTo(mover, {4, 0, 0}, TweenOptions(1.0f));
    moveTo(doomed, {4, 0, 0}, TweenOptions(1.0f));
    moveTo(realMover, {4, 0, 0}, TweenOptions(1.0f).withClock(TweenClock::Real));
    sys.step(0.25f, 0.25f);
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-6f);

    mover.transform().setParent(&parent.transform());  // now a child: the tween stays in world space
    destroy(doomed);                                   // not freed before the next frame's end
    sys.step(0.0f, 0.25f);                             // game time stands still, real time runs
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-6f);
    EXPECT_NEAR(mover.transform().localPosition().x, -4.5f, 1e-6f);
    EXPECT_NEAR(realMover.transform().position().x, 2.0f, 1e-6f);
    EXPECT_EQ(sys.count(), 2u);  // the destroyed object's tween ended in the pass

    sys.step(0.25f, 0.25f);
    EXPECT_NEAR(mover.transform().position().x, 2.0f, 1e-6f);
    EXPECT_NEAR(mover.transform().localPosition().x, -4.0f, 1e-6f);
    EXPECT_NEAR(doomed.transform().position().x, 1.0f, 1e-6f);  // it stays where it stood
    mover.transform().setParent(nullptr);                       // a root again
    sys.step(0.25f, 0.25f);
    sys.step(0.25f, 0.25f);
    EXPECT_EQ(mover.transform().position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(realMover.transform().position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(sys.count(), 0u);
}

// A tween's time is its clock less its start: after ten days of play a tween still ends on the
// frame it would end on at the first second, and its halfway point is where it was.
TEST_F(Tweens, TimingHoldsAfterDaysOfPlay) {
    constexpr float kFrame = 1.0f / 60.0f;
    for (const float before : {0.0f, 864000.0f}) {
        SceneObject& mover = engine.createObject("mover");
        sys.step(before, before);
        moveTo(mover, {4, 0, 0}, TweenOptions(1.0f));
        int frames = 0;
        while (isTweening(mover) && frames < 100) {
            sys.step(kFrame, kFrame);
            if (++frames == 30) {
                EXPECT_NEAR(mover.transform().position().x, 2.0f, 1e-5f) << before;
            }
        }
        EXPECT_EQ(frames, 60) << before;
        EXPECT_EQ(mover.transform().position(), glm::vec3(4, 0, 0)) << before;
    }
}

TEST_F(Tweens, ScaleAndValueTweens) {
    obj.transform().setLocalScale({1, 1, 1});
    scaleTo(obj, {3, 2, 1}, TweenOptions(1.0f));
    valueTo(obj, 10.0f, 20.0f, TweenOptions(1.0f).withCompletion(rx, "done").withUpdate(rx, "value"));
    frames(4);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(3, 2, 1));
    EXPECT_EQ(listener.values, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"done"});
}

TEST_F(Tweens, CompletionArgumentReachesTheMethod) {
    moveTo(obj, {1, 0, 0}, TweenOptions(0.5f).withCompletion(rx, "doneWith", -7));
    frames(2);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"doneWith:-7"});
}

TEST_F(Tweens, CodeCallbacksGetValueOrProgress) {
    std::vector<float> seen;
    bool completed = false;
    moveTo(obj, {8, 0, 0},
           TweenOptions(1.0f)
               .withEase(Ease::InQuad)
               .withUpdateFn([&](float v) { seen.push_back(v); })
               .withCompletionFn([&] { completed = true; }));
    frames(4);
    EXPECT_EQ(seen, (std::vector<float>{0.0625f, 0.25f, 0.5625f, 1.0f}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(pos(), glm::vec3(8, 0, 0));
}

TEST_F(Tweens, UnknownCompletionNameEndsSilently) {
    SceneObject& quiet = engine.createObject("quiet");
    quiet.addComponent<Bystander>();
    LogCapture logs;
    moveTo(obj, {2, 0, 0}, TweenOptions(0.5f).withCompletion(quiet, "NoSuchMethod", 3));
    valueTo(obj, 0, 1, TweenOptions(0.5f).withUpdate(quiet, "NoSuchEither"));
    frames(3);
    EXPECT_EQ(pos(), glm::vec3(2, 0, 0));
    EXPECT_FALSE(isTweening(obj));
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(Tweens, ZeroDurationLandsAtOnceAndDelayHoldsTheStart) {
    moveTo(obj, {5, 0, 0}, withDone(0.0f));
    frames(1);
    EXPECT_EQ(pos(), glm::vec3(5, 0, 0));
    EXPECT_EQ(listener.calls.size(), 1u);

    scaleTo(obj, {2, 2, 2}, TweenOptions(0.5f).withDelay(0.75f).withCompletion(rx, "doneWith", 1));
    frames(3);  // 0.75 s: the delay is just over
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(1, 1, 1));
    frames(1);
    EXPECT_NEAR(obj.transform().localScale().x, 1.5f, 1e-6f);
    frames(1);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(listener.calls.back(), "doneWith:1");
}

TEST_F(Tweens, HiddenObjectsStillTween) {
    obj.setActive(false);
    moveTo(obj, {3, 0, 0}, TweenOptions(0.5f));
    frames(2);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(pos(), glm::vec3(3, 0, 0));
}

// ---------------------------------------------------------------- turns

struct Turn {
    float fromZ, toZ, halfwayZ;
};

TEST_F(Tweens, EachAngleTurnsTheShorterWay) {
    const Turn turns[] = {
        {350, 10, 0},     // through 0, 20 degrees in all
        {10, 350, 0},     // backwards through 0
        {0, 270, 315},    // 270 is -90: a quarter turn back
        {30, 750, 15},    // 750 is 30 past two full turns: nothing to turn... halfway of 0
        {100, 200, 150},  // the plain case
    };
    for (const Turn& t : turns) {
        obj.transform().setEulerAngles({0, 0, t.fromZ});
        rotateTo(obj, {0, 0, t.toZ}, TweenOptions(1.0f));
        float largestStep = 0.0f;
        float last = obj.transform().eulerAngles().z;
        for (int i = 0; i < 2; ++i) {
            frames(1);
            float z = obj.transform().eulerAngles().z;
            largestStep = std::max(largestStep, std::abs(angleDiff(last, z)));
            last = z;
        }
        // 750 and 30 name the same angle, so the object stays put.
        const float halfway = t.toZ == 750 ? 30.0f : t.halfwayZ;
        EXPECT_NEAR(angleDiff(obj.transform().eulerAngles().z, halfway), 0.0f, 1e-3f)
            << t.fromZ << "->" << t.toZ;
        frames(2);
        EXPECT_NEAR(angleDiff(obj.transform().eulerAngles().z, t.toZ), 0.0f, 1e-3f)
            << t.fromZ << "->" << t.toZ;
        EXPECT_LE(largestStep, 45.0f + 1e-3f) << t.fromZ << "->" << t.toZ;
    }
}

TEST_F(Tweens, TurnFrom350To10PassesThroughZero) {
    obj.transform().setEulerAngles({0, 0, 350});
    rotateTo(obj, {0, 0, 10}, TweenOptions(1.0f).withEase(Ease::OutExpo));
    float turned = 0.0f;
    float last = 350.0f;
    bool crossedZero = false;
    for (int i = 0; i < 60; ++i) {
        engine.frame(1.0f / 60);
        float z = obj.transform().eulerAngles().z;
        turned += angleDiff(last, z);
        if (z < 180.0f) crossedZero = true;
        EXPECT_TRUE(z >= 349.99f || z <= 10.01f) << "went the long way: " << z;
        last = z;
    }
    EXPECT_TRUE(crossedZero);
    EXPECT_NEAR(turned, 20.0f, 1e-3f);
    EXPECT_NEAR(obj.transform().eulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(Tweens, SpringPopUpOvershootsAndSettlesOnExactlyOne) {
    obj.transform().setLocalScale(glm::vec3(0.0f));
    scaleTo(obj, glm::vec3(1.0f), TweenOptions(1.0f).withEase(Ease::Spring));
    float peak = 0.0f;
    engine.frame(1.0f / 60);
    const float first = obj.transform().localScale().x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.1f);
    for (int i = 0; i < 70; ++i) {
        engine.frame(1.0f / 60);
        peak = std::max(peak, obj.transform().localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(1.0f));
}

// ---------------------------------------------------------------- replacement

struct Variation {
    const char* name;
    std::function<void(glm::vec3& target, TweenOptions&)> change;
    bool replaces;
};

TEST_F(Tweens, SameKindReplacesUnlessEverySettingMatches) {
    SceneObject& rx2 = engine.createObject("receiver2");
    rx2.addComponent<Listener>();
    const Variation variations[] = {
        {"identical", [](glm::vec3&, TweenOptions&) {}, false},
        {"target", [](glm::vec3& t, TweenOptions&) { t.y = 1; }, true},
        {"duration", [](glm::vec3&, TweenOptions& o) { o.duration = 2; }, true},
        {"curve", [](glm::vec3&, TweenOptions& o) { o.ease = Ease::OutExpo; }, true},
        {"loop", [](glm::vec3&, TweenOptions& o) { o.loop = LoopType::PingPong; }, true},
        {"delay", [](glm::vec3&, TweenOptions& o) { o.delay = 0.1f; }, true},
        {"clock", [](glm::vec3&, TweenOptions& o) { o.clock = TweenClock::Real; }, true},
        {"callback name", [](glm::vec3&, TweenOptions& o) { o.onComplete = "other"; }, true},
        {"callback argument", [](glm::vec3&, TweenOptions& o) { o.completeArg = 2; }, true},
        {"receiver", [&](glm::vec3&, TweenOptions& o) { o.receiver = rx2; }, true},
        {"code callback", [](glm::vec3&, TweenOptions& o) { o.complete = [] {}; }, true},
    };
    for (const Variation& v : variations) {
        sys.stopAll(obj);
        listener.calls.clear();
        obj.transform().setPosition({0, 0, 0});
        const TweenOptions first = withDone(1.0f);
        const TweenId id = moveTo(obj, {4, 0, 0}, first);
        frames(2);  // halfway, at x = 2
        glm::vec3 target{4, 0, 0};
        TweenOptions second = first;
        v.change(target, second);
        const TweenId again = moveTo(obj, target, second);
        EXPECT_EQ(again == id, !v.replaces) << v.name;
        EXPECT_EQ(sys.isRunning(id), !v.replaces) << v.name;
        EXPECT_EQ(sys.running(obj, TweenKind::Move), again) << v.name;
        frames(2);
        if (v.replaces) {
            // The first tween never completes; the second started from x = 2.
            EXPECT_TRUE(listener.calls.empty()) << v.name;
        } else {
            // The running tween carried on undisturbed: it ends on its own schedule.
            EXPECT_EQ(listener.calls, std::vector<std::string>{"done"}) << v.name;
            EXPECT_EQ(pos(), glm::vec3(4, 0, 0)) << v.name;
        }
    }
}

TEST_F(Tweens, CodeCallbacksNeverCountAsIdentical) {
    int ends = 0;
    const TweenId first = moveTo(obj, {4, 0, 0}, TweenOptions(1.0f).withCompletionFn([&] { ++ends; }));
    // Same settings without the code callback: a different request, so it replaces.
    const TweenId second = moveTo(obj, {4, 0, 0}, TweenOptions(1.0f));
    EXPECT_NE(first, second);
    EXPECT_FALSE(sys.isRunning(first));
    frames(4);
    EXPECT_EQ(ends, 0);
}

TEST_F(Tweens, ReplacementStartsFromWhereTheOldTweenStood) {
    moveTo(obj, {4, 0, 0}, withDone(1.0f));
    frames(2);
    moveTo(obj, {4, 4, 0}, TweenOptions(1.0f));
    EXPECT_EQ(pos(), glm::vec3(2, 0, 0));  // stopped where it stands
    frames(2);
    EXPECT_NEAR(pos().x, 3.0f, 1e-6f);
    EXPECT_NEAR(pos().y, 2.0f, 1e-6f);
    frames(2);
    EXPECT_EQ(pos(), glm::vec3(4, 4, 0));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(Tweens, RepeatedLoopingRequestKeepsOneSteadySwing) {
    // A component asking for the same ping-pong every frame gets one swing, not a restart.
    for (int i = 0; i < 12; ++i) {
        moveTo(obj, {4, 0, 0}, TweenOptions(1.0f).withLoop(LoopType::PingPong));
        engine.frame(0.25f);
    }
    // 3 s: out (1 s), back (1 s), out again for 1 s: at the far end.
    EXPECT_EQ(pos(), glm::vec3(4, 0, 0));
    EXPECT_EQ(sys.count(), 1u);
}

TEST_F(Tweens, KindsDoNotInterfere) {
    moveTo(obj, {1, 0, 0}, TweenOptions(1.0f));
    rotateTo(obj, {0, 0, 90}, TweenOptions(1.0f));
    scaleTo(obj, {2, 2, 2}, TweenOptions(1.0f));
    valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdate(rx, "value"));
    EXPECT_EQ(sys.count(), 4u);
    frames(4);
    EXPECT_EQ(pos(), glm::vec3(1, 0, 0));
    EXPECT_NEAR(obj.transform().eulerAngles().z, 90.0f, 1e-4f);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(listener.values.size(), 4u);
}

TEST_F(Tweens, ValueTweensNeitherReplaceNorAreReplaced) {
    std::vector<float> a, b;
    valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdateFn([&](float v) { a.push_back(v); }));
    valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdateFn([&](float v) { b.push_back(v); }));
    valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdate(rx, "value"));
    valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdate(rx, "value"));  // identical: both run
    moveTo(obj, {1, 0, 0}, TweenOptions(1.0f));
    EXPECT_TRUE(isTweening(obj, TweenKind::Value));
    frames(4);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(b.size(), 4u);
    EXPECT_EQ(listener.values.size(), 8u);
    EXPECT_EQ(pos(), glm::vec3(1, 0, 0));
}

// ---------------------------------------------------------------- endpoints

TEST_F(Tweens, EndpointsAreReadOnceWhenTheTweenStarts) {
    SceneObject& end = engine.createObject("end");
    end.transform().setPosition({4, 0, 0});
    moveTo(obj, end.transform().position(), withDone(1.0f));
    end.transform().setPosition({-50, 9, 0});  // moving the target object afterwards changes nothing
    frames(2);
    obj.transform().setPosition({100, 100, 0});  // someone else moves the object: the tween keeps its line
    frames(1);
    EXPECT_NEAR(pos().x, 3.0f, 1e-6f);
    EXPECT_NEAR(pos().y, 0.0f, 1e-6f);
    frames(1);
    EXPECT_EQ(pos(), glm::vec3(4, 0, 0));
}

TEST_F(Tweens, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    moveTo(obj, {0, 0, 0}, TweenOptions(1.0f).withDelay(0.5f));
    frames(1);
    obj.transform().setPosition({8, 0, 0});
    frames(1);  // the delay ends here; the start is x = 8
    EXPECT_EQ(pos(), glm::vec3(8, 0, 0));
    frames(2);
    EXPECT_NEAR(pos().x, 4.0f, 1e-6f);
}

// ---------------------------------------------------------------- loops

TEST_F(Tweens, LoopJumpsBackAndPingPongRunsBackAndForth) {
    SceneObject& other = engine.createObject("other");
    moveTo(obj, {4, 0, 0}, TweenOptions(1.0f).withLoop(LoopType::Loop).withCompletion(rx, "done"));
    moveTo(other, {4, 0, 0}, TweenOptions(1.0f).withLoop(LoopType::PingPong).withCompletion(rx, "done"));
    std::vector<float> loop, pingPong;
    for (int i = 0; i < 10; ++i) {
        engine.frame(0.25f);
        loop.push_back(pos().x);
        pingPong.push_back(other.transform().position().x);
    }
    EXPECT_EQ(loop, (std::vector<float>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(pingPong, (std::vector<float>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    // A long frame skips whole legs: 3.25 s on from 2.5 s is 5.75 s, three quarters into the sixth
    // leg, which runs back.
    engine.frame(3.25f);
    EXPECT_EQ(other.transform().position().x, 1.0f);
    EXPECT_EQ(pos().x, 3.0f);
    engine.frame(2.0f);  // two whole legs more: same place, same direction
    EXPECT_EQ(other.transform().position().x, 1.0f);
    engine.frame(0.25f);
    EXPECT_EQ(other.transform().position().x, 0.0f);
    // Looping tweens never complete.
    frames(40);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(isTweening(obj));
    EXPECT_TRUE(isTweening(other));
}

TEST_F(Tweens, PingPongWithACurveRetracesItsWay) {
    moveTo(obj, {1, 0, 0}, TweenOptions(1.0f).withEase(Ease::InQuad).withLoop(LoopType::PingPong));
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        xs.push_back(pos().x);
        frames(1);
    }
    // At 0.25 s and 0.75 s out, then 1.25 s and 1.75 s, the same places on the way back.
    EXPECT_EQ(xs, (std::vector<float>{0.0625f, 0.5625f, 0.5625f, 0.0625f}));
}

// ---------------------------------------------------------------- clocks

TEST_F(Tweens, RealClockRunsAtTimeScaleZeroWhileGameTweensStop) {
    float alpha = 0.0f;
    bool faded = false;
    valueTo(obj, 0, 1,
            TweenOptions(1.0f)
                .withClock(TweenClock::Real)
                .withUpdateFn([&](float v) { alpha = v; })
                .withCompletionFn([&] { faded = true; }));
    SceneObject& mover = engine.createObject("mover");
    moveTo(mover, {4, 0, 0}, TweenOptions(1.0f));
    engine.time().timeScale = 0.0f;
    frames(2);
    EXPECT_EQ(alpha, 0.5f);
    EXPECT_EQ(mover.transform().position(), glm::vec3(0, 0, 0));
    frames(2);
    EXPECT_TRUE(faded);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_TRUE(isTweening(mover));
    engine.time().timeScale = 0.5f;  // half speed: 0.125 s of game time per frame
    frames(2);
    EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-6f);
}

// ---------------------------------------------------------------- paths

TEST_F(Tweens, PathAtSpeedTakesLengthOverSpeed) {
    obj.transform().setPosition({0, 0, 0});
    std::vector<glm::vec3> pts{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    moveAlongPath(obj, pts, TweenOptions().withCompletion(rx, "done"), PathOptions(2.0f));
    frames(3);  // 0.75 s at 2 units/s
    EXPECT_NEAR(pos().x, 1.5f, 1e-4f);
    EXPECT_TRUE(listener.calls.empty());
    frames(3);  // 1.5 s = 3 units / 2
    EXPECT_EQ(pos(), glm::vec3(3, 0, 0));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"done"});
}

TEST_F(Tweens, PathAtSpeedKeepsASteadyPaceAlongACurve) {
    std::vector<glm::vec3> pts{{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {6, -2, 0}};
    const float speed = 7.0f;
    const float dt = 1.0f / 60;
    moveAlongPath(obj, pts, TweenOptions().withCompletion(rx, "done"), PathOptions(speed));
    glm::vec3 last = pos();
    int steps = 0;
    float travelled = 0.0f;
    while (listener.calls.empty() && steps < 1000) {
        engine.frame(dt);
        const float d = glm::distance(last, pos());
        travelled += d;
        last = pos();
        ++steps;
        if (listener.calls.empty()) {
            EXPECT_NEAR(d, speed * dt, speed * dt * 0.05f) << "frame " << steps;
        }
    }
    const float length = CatmullRomPath(pts).length();
    EXPECT_NEAR(steps * dt, length / speed, dt);
    EXPECT_NEAR(travelled, length, 0.01f);
    EXPECT_EQ(pos(), pts.back());
}

TEST_F(Tweens, PathStartsWhereTheObjectStandsUnlessToldOtherwise) {
    std::vector<glm::vec3> pts{{0, 0, 0}, {1, 0, 0}};
    obj.transform().setPosition({0, 5, 0});
    moveAlongPath(obj, pts, TweenOptions(1.0f));
    frames(1);
    EXPECT_GT(pos().y, 2.0f);  // on its way down from (0, 5), no jump to the first point

    SceneObject& jumper = engine.createObject("jumper");
    jumper.transform().setPosition({0, 5, 0});
    moveAlongPath(jumper, pts, TweenOptions(1.0f), PathOptions(0.0f, false));
    frames(1);
    EXPECT_NEAR(jumper.transform().position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(jumper.transform().position().y, 0.0f, 1e-5f);
}

TEST_F(Tweens, PathIsAMoveForReplacement) {
    std::vector<glm::vec3> pts{{0, 3, 0}, {3, 3, 0}};
    moveTo(obj, {9, 0, 0}, withDone(1.0f));
    const TweenId path = moveAlongPath(obj, pts, TweenOptions(1.0f));
    EXPECT_EQ(moveAlongPath(obj, pts, TweenOptions(1.0f)), path);  // identical: dropped
    EXPECT_NE(moveAlongPath(obj, pts, TweenOptions(1.0f), PathOptions(3.0f)), path);
    frames(12);
    EXPECT_EQ(pos(), glm::vec3(3, 3, 0));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(Tweens, EmptyPathIsRefusedWithALogLine) {
    LogCapture logs;
    EXPECT_FALSE(moveAlongPath(obj, std::vector<glm::vec3>{}, TweenOptions(1.0f)));
    EXPECT_EQ(logs.count("obj"), 1);
    EXPECT_FALSE(isTweening(obj));
}

// ---------------------------------------------------------------- stopping

TEST_F(Tweens, StopLeavesTheObjectWhereItStands) {
    moveTo(obj, {4, 0, 0}, withDone(1.0f));
    rotateTo(obj, {0, 0, 90}, withDone(1.0f));
    valueTo(obj, 0, 1, withDone(1.0f));
    frames(1);
    stopTweens(obj, TweenKind::Rotate);
    EXPECT_TRUE(isTweening(obj, TweenKind::Move));
    EXPECT_FALSE(isTweening(obj, TweenKind::Rotate));
    const float z = obj.transform().eulerAngles().z;
    frames(1);
    EXPECT_EQ(obj.transform().eulerAngles().z, z);
    stopTweens(obj);
    EXPECT_FALSE(isTweening(obj));
    EXPECT_EQ(pos(), glm::vec3(2, 0, 0));
    frames(8);
    EXPECT_EQ(pos(), glm::vec3(2, 0, 0));
    EXPECT_TRUE(listener.calls.empty());
    stopTweens(obj);  // nothing left: harmless
    SceneObject& idle = engine.createObject("idle");
    stopTweens(idle);
    EXPECT_FALSE(isTweening(idle));
}

TEST_F(Tweens, StoppingValueTweensReachesOnlyThatOwner) {
    SceneObject& other = engine.createObject("other");
    int mine = 0, theirs = 0, unowned = 0;
    for (int i = 0; i < 3; ++i) {
        valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdateFn([&](float) { ++mine; }));
        valueTo(other, 0, 1, TweenOptions(1.0f).withUpdateFn([&](float) { ++theirs; }));
    }
    sys.value(nullptr, 0, 1, TweenOptions(1.0f).withUpdateFn([&](float) { ++unowned; }));
    moveTo(obj, {4, 0, 0}, TweenOptions(1.0f));
    frames(1);
    stopTweens(obj, TweenKind::Value);
    EXPECT_FALSE(isTweening(obj, TweenKind::Value));
    EXPECT_TRUE(isTweening(obj, TweenKind::Move));
    frames(1);
    EXPECT_EQ(mine, 3);
    EXPECT_EQ(theirs, 6);
    EXPECT_EQ(unowned, 2);
    stopTweens(other);
    frames(1);
    EXPECT_EQ(theirs, 6);
    EXPECT_EQ(unowned, 3);  // an unowned value tween ends only by its id or its duration
}

TEST_F(Tweens, StoppedLoopStaysStoppedWhenShownAgain) {
    moveTo(obj, {4, 0, 0}, TweenOptions(1.0f).withLoop(LoopType::Loop));
    frames(1);
    stopTweens(obj);
    obj.setActive(false);
    frames(4);
    obj.setActive(true);
    frames(4);
    EXPECT_EQ(pos(), glm::vec3(1, 0, 0));
}

// ---------------------------------------------------------------- things that go away

TEST_F(Tweens, DestroyedObjectEndsItsTweensSilently) {
    SceneObject& doomed = engine.createObject("doomed");
    moveTo(doomed, {4, 0, 0}, withDone(1.0f));
    valueTo(doomed, 0, 1, TweenOptions(1.0f).withCompletion(rx, "done").withUpdate(rx, "value"));
    frames(2);
    const size_t updates = listener.values.size();
    destroy(doomed);
    EXPECT_FALSE(isTweening(doomed));
    frames(6);  // freed at the end of the first of these frames
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(listener.values.size(), updates);
    EXPECT_EQ(sys.count(), 0u);
    // A request on a destroyed object is refused.
    SceneObject& gone = engine.createObject("gone");
    destroy(gone);
    EXPECT_FALSE(moveTo(gone, {1, 1, 1}));
}

/// Destroys an object in a phase after the tween pass, so it is freed with its tweens still running.
struct LateDestroyer : System {
    Ref<SceneObject> target;
    void run(Engine& e) override {
        if (SceneObject* o = target.get()) e.destroy(*o);
    }
};

TEST_F(Tweens, ObjectFreedWithTweensRunningLeavesNothingBehind) {
    SceneObject& doomed = engine.createObject("doomed");
    moveTo(doomed, {4, 0, 0}, withDone(1.0f));
    valueTo(doomed, 0, 1, withDone(1.0f));
    auto& late = engine.installSystem(Phase::Animation, std::make_unique<LateDestroyer>());
    late.target = doomed;
    frames(1);  // tweens advance, then the object is destroyed and freed in the same frame
    EXPECT_EQ(sys.count(), 0u);
    for (int i = 0; i < 20; ++i) engine.createObject("newcomer");
    frames(8);  // no access to the freed object (the sanitizer build checks)
    EXPECT_TRUE(listener.calls.empty());
}

/// Reads an object's x position after the tween pass, while the object still exists.
struct LateProbe : System {
    Ref<SceneObject> target;
    float x = -1.0f;
    void run(Engine&) override {
        if (SceneObject* o = target.get()) x = o->transform().position().x;
    }
};

TEST_F(Tweens, ObjectDestroyedByACallbackInTheSamePassEndsSilently) {
    SceneObject& doomed = engine.createObject("doomed");
    SceneObject& dooms = engine.createObject("dooms");
    moveTo(dooms, {1, 0, 0}, TweenOptions(0.5f).withCompletionFn([&] { engine.destroy(doomed); }));
    moveTo(doomed, {1, 0, 0}, withDone(0.5f));  // later in the pass, would complete in the same frame
    auto& probe = engine.installSystem(Phase::Animation, std::make_unique<LateProbe>());
    probe.target = doomed;
    frames(2);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(probe.x, 0.5f);  // it made no last step after its object was destroyed
}

TEST_F(Tweens, GoneReceiverDropsTheCallbackButNotTheTween) {
    SceneObject& temp = engine.createObject("temp");
    Listener& tempListener = temp.addComponent<Listener>();
    (void)tempListener;
    LogCapture logs;
    moveTo(obj, {4, 0, 0}, TweenOptions(1.0f).withCompletion(temp, "done"));
    valueTo(obj, 0, 1, TweenOptions(1.0f).withUpdate(temp, "value"));
    frames(1);
    destroy(temp);
    frames(5);
    EXPECT_EQ(pos(), glm::vec3(4, 0, 0));
    EXPECT_FALSE(isTweening(obj));
    EXPECT_TRUE(logs.lines().empty());
}

// ---------------------------------------------------------------- callbacks that start tweens

TEST_F(Tweens, CompletionCallbackChainsANewTweenOnTheSameObject) {
    // Three legs, each started by the completion of the one before.
    std::vector<glm::vec3> legs{{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    size_t leg = 0;
    listener.onDone = [&] {
        if (++leg < legs.size()) moveTo(obj, legs[leg], TweenOptions(0.5f).withCompletion(rx, "done"));
    };
    moveTo(obj, legs[0], TweenOptions(0.5f).withCompletion(rx, "done"));
    frames(2);
    EXPECT_EQ(pos(), legs[0]);
    EXPECT_TRUE(isTweening(obj, TweenKind::Move));  // the second leg is already running
    frames(1);
    EXPECT_NEAR(pos().y, 1.0f, 1e-6f);  // it starts in the next frame from where the first ended
    frames(3);
    EXPECT_EQ(pos(), legs[2]);
    EXPECT_EQ(listener.calls.size(), 3u);
    EXPECT_FALSE(isTweening(obj));
}

TEST_F(Tweens, CallbackThatRepeatsTheFinishedRequestIsNotDropped) {
    int laps = 0;
    std::function<void()> lap = [&] {
        if (++laps < 3) {
            obj.transform().setPosition({0, 0, 0});
            moveTo(obj, {1, 0, 0}, TweenOptions(0.5f).withCompletion(rx, "done"));
        }
    };
    listener.onDone = lap;
    moveTo(obj, {1, 0, 0}, TweenOptions(0.5f).withCompletion(rx, "done"));
    frames(10);
    EXPECT_EQ(laps, 3);
}

TEST_F(Tweens, CallbackThatReplacesOrStopsALaterTweenTakesEffectAtOnce) {
    SceneObject& other = engine.createObject("other");
    // `other` first gets a short move whose completion replaces its rotation and stops its scale;
    // both of those come later in the pass.
    moveTo(other, {1, 0, 0}, TweenOptions(0.5f).withCompletionFn([&] {
        rotateTo(other, {0, 0, 10}, TweenOptions(1.0f));
        stopTweens(other, TweenKind::Scale);
    }));
    rotateTo(other, {0, 0, 90}, TweenOptions(1.0f));
    scaleTo(other, {3, 3, 3}, TweenOptions(1.0f));
    frames(1);
    const float z = other.transform().eulerAngles().z;
    const glm::vec3 s = other.transform().localScale();
    frames(1);  // the move completes; the old rotation and the scale do not advance again
    EXPECT_EQ(other.transform().eulerAngles().z, z);
    EXPECT_EQ(other.transform().localScale(), s);
    frames(4);
    EXPECT_NEAR(other.transform().eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(other.transform().localScale(), s);
}

TEST_F(Tweens, CallbackThatStartsManyTweensDuringThePass) {
    // Enough new tweens to make the store grow while the pass walks it.
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 64; ++i) crowd.push_back(&engine.createObject("crowd"));
    moveTo(obj, {1, 0, 0}, TweenOptions(0.25f).withCompletionFn([&] {
        for (SceneObject* c : crowd)
            for (int k = 0; k < 30; ++k) valueTo(*c, 0, 1, TweenOptions(0.25f).withUpdate(rx, "value"));
    }));
    for (SceneObject* c : crowd) moveTo(*c, {0, 1, 0}, TweenOptions(0.5f).withCompletion(rx, "done"));
    frames(1);
    EXPECT_EQ(sys.count(), 64u + 64u * 30u);
    EXPECT_TRUE(listener.values.empty());  // the new ones advance from the next frame on
    frames(1);
    EXPECT_EQ(listener.values.size(), 64u * 30u);
    EXPECT_EQ(listener.calls.size(), 64u);
    EXPECT_EQ(sys.count(), 0u);
}

TEST_F(Tweens, UpdateCallbackThatStopsItsOwnTweenPreventsCompletion) {
    int updates = 0;
    valueTo(obj, 0, 1, TweenOptions(0.5f).withCompletion(rx, "done").withUpdateFn([&](float) {
        if (++updates == 2) stopTweens(obj);
    }));
    frames(4);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(listener.calls.empty());
}

// ---------------------------------------------------------------- ids and bookkeeping

TEST_F(Tweens, IdsStopOneTweenAndGoStaleWhenItEnds) {
    const TweenId a = valueTo(obj, 0, 1, TweenOptions(0.5f));
    const TweenId b = valueTo(obj, 0, 1, TweenOptions(5.0f));
    EXPECT_NE(a, b);
    sys.stop(b);
    EXPECT_FALSE(sys.isRunning(b));
    EXPECT_TRUE(sys.isRunning(a));
    frames(2);
    EXPECT_FALSE(sys.isRunning(a));
    // A new tween may reuse the storage, never the id.
    const TweenId c = valueTo(obj, 0, 1, TweenOptions(5.0f));
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    sys.stop(a);  // stale: no effect on c
    EXPECT_TRUE(sys.isRunning(c));
}

TEST_F(Tweens, ManyTweensEndingAtDifferentTimesKeepTheirBookkeeping) {
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 3000; ++i) {
        SceneObject& o = engine.createObject("many");
        objs.push_back(&o);
        moveTo(o, {1, 0, 0}, TweenOptions(0.25f * static_cast<float>(i % 7)));
    }
    for (int f = 0; f < 7; ++f) {
        engine.frame(0.25f);
        for (int i = 0; i < 3000; i += 101)
            EXPECT_EQ(isTweening(*objs[i]), i % 7 > f + 1) << "object " << i << " frame " << f;
    }
    EXPECT_EQ(sys.count(), 0u);
    for (SceneObject* o : objs) EXPECT_EQ(o->transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(Tweens, RunsInTheTweenPhaseOfTheFrame) {
    EXPECT_EQ(engine.findSystem<TweenSystem>(), &sys);
    moveTo(obj, {1, 0, 0}, TweenOptions(0.25f));
    engine.frame(0.25f);
    EXPECT_EQ(pos(), glm::vec3(1, 0, 0));
}

}  // namespace
