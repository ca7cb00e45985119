/*
 * Exercises animation playback by building small clips, states and transitions in code and
 * stepping an engine with chosen frame times. A fixture holds the engine, one object and a
 * component that records what it receives; its tests add an Animator whose definitions are filled
 * in by a callback, advance frames, then compare recorded calls, state names, normalized times,
 * transforms or log lines. Expected values come from summing the frame times, so changing a step
 * size or a frame count changes the results. The last test runs without an engine and checks
 * registered type information instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Registration.h"
#include "platform/core/Core.h"

using namespace tl;

namespace {

/// Receives animation events and the animated alpha and sprite of its object.
class Listener : public Component, public AnimationReceiver {
    TL_COMPONENT(Listener);

  public:
    std::vector<std::string> calls;  // "<method>@<frame>" or "<method>(<arg>)"
    // Starts outside the 0 to 1 range that the tests key, so an untouched value cannot pass for an
    // animated one.
    float alpha = -1.0f;
    std::string sprite;
    bool destroySelf = false;

    void hit() {
        // The frame number is part of the entry so that a test can tell in which frame an event
        // fired, not only that it fired.
        calls.push_back("hit@" + std::to_string(engine().time().frameCount));
        if (destroySelf) tl::destroy(object());
    }
    void takeInt(int v) { calls.push_back("int(" + std::to_string(v) + ")"); }
    void takeText(const std::string& s) { calls.push_back("text(" + s + ")"); }
    // Switches state from inside an event call, while the Animator is still working through the
    // events of the current frame.
    void replay() {
        calls.push_back("replay");
        getComponent<Animator>()->play("Other", 0, 0.0f);
    }
    void setAnimatedAlpha(float a) override { alpha = a; }
    void setAnimatedSprite(std::string_view id) override { sprite = std::string(id); }
    // Counts entries that start with the prefix, because "hit" entries end in a frame number the
    // caller may not want to spell out. `rfind` with position 0 matches only at the start of the
    // string.
    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};
// Events name their method by string, so a handler has to be listed here under the name the clips
// use. A name that is not listed, such as "noSuchMethod" in a later test, ends in a log line
// instead of a call.
void Listener::describe(ClassInfo<Listener>& c) {
    c.method("hit", &Listener::hit)
        .method("takeInt", &Listener::takeInt)
        .method("takeText", &Listener::takeText)
        .method("replay", &Listener::replay);
}

AnimClip clip(std::string name, float length, bool loop) {
    AnimClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    return c;
}

// When the clip name is left out, the state plays the clip that shares its own name; most tests
// rely on this by giving both the same name.
AnimState state(std::string name, std::string clipName = "", int layer = 0) {
    AnimState s;
    s.name = std::move(name);
    s.clip = std::move(clipName);
    s.layer = layer;
    return s;
}

AnimEvent event(float time, std::string method) {
    AnimEvent e;
    e.time = time;
    e.method = std::move(method);
    return e;
}

// A `from` of "*" lets the transition leave whichever state is current.
AnimTransition transition(std::string from, std::string trigger, std::string to) {
    AnimTransition t;
    t.from = std::move(from);
    t.trigger = std::move(trigger);
    t.to = std::move(to);
    return t;
}

// Members are initialized in declaration order, and `obj` and `listener` are built from the ones
// above them, so the engine has to stay first. The listener is therefore already on the object
// when a test adds its Animator.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    SceneObject& obj = engine.createObject("girl");
    Listener& listener = obj.addComponent<Listener>();

    // The callback fills in clips, states and transitions while the component is being added.
    // Tests read the current state straight after this returns, before any frame has run, so the
    // definitions must be complete by the end of the callback.
    template <class Init>
    Animator& makeAnimator(Init&& init) {
        return obj.addComponent<Animator>(std::forward<Init>(init));
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

// ---------------------------------------------------------------- events

struct EventCase {
    const char* what;
    float length;
    bool loop;
    float eventTime;
    float dt;
    int frames;
    // A number appears once per call, so {1, 1, 1} means three calls within frame 1. Frames count
    // from 1 in a new engine.
    std::vector<int> firedAt;  // frame numbers of the calls
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.what;
}

class AnimationEvents : public AnimatorFixture, public ::testing::WithParamInterface<EventCase> {};

// Comparing the whole list checks the number of calls, their order and their frames together, so
// an extra or repeated event fails just as a missing one does.
TEST_P(AnimationEvents, FireOncePerPassThroughTheirTime) {
    const EventCase& c = GetParam();
    makeAnimator([&](Animator& a) {
        AnimClip k = clip("Eat", c.length, c.loop);
        k.events.push_back(event(c.eventTime, "hit"));
        a.clips.push_back(k);
        a.states.push_back(state("Eat"));
    });
    frames(c.frames, c.dt);
    std::vector<std::string> expected;
    for (int f : c.firedAt) expected.push_back("hit@" + std::to_string(f));
    EXPECT_EQ(listener.calls, expected) << c.what;
}

// For the last case, steps of 0.375 reach 0.375, 0.75, 1.125, 1.5, 1.875, 2.25 and 2.625. The
// event is due at 0.1, 1.1 and 2.1, which are passed in frames 1, 3 and 6. Test names may hold
// only letters, digits and underscores, so they are made from the index and not from the `what`
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEvents,
    ::testing::Values(
        // Frames at 0.3, 0.6, 0.9, 1.2: the step from 0.3 to 0.6 jumps over 0.5.
        EventCase{"step jumps over the event", 1.0f, false, 0.5f, 0.3f, 4, {2}},
        // A non-looping clip passes its end once; time keeps running past it.
        EventCase{"event at the end of a one-shot clip", 1.0f, false, 1.0f, 0.25f, 10, {4}},
        EventCase{"event at the start of a one-shot clip", 1.0f, false, 0.0f, 0.25f, 10, {1}},
        // Looping: 0.9 is passed in the frames reaching 1.0 and 2.0 (0.25 steps), and 3.0 is not yet.
        EventCase{"loop wrap", 1.0f, true, 0.9f, 0.25f, 10, {4, 8}},
        // An event at 0 of a looping clip fires at every pass start, including the first.
        EventCase{"loop start", 1.0f, true, 0.0f, 0.25f, 9, {1, 4, 8}},
        // One long frame that covers three passes of a looping clip fires three times.
        EventCase{"long frame over several passes", 0.5f, true, 0.25f, 1.4f, 1, {1, 1, 1}},
        // A frame step that crosses the loop boundary and the event just after it.
        EventCase{"wrap lands past the event", 1.0f, true, 0.1f, 0.375f, 7, {1, 3, 6}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The type of the handler's parameter decides which argument of the event is passed: `takeInt`
// receives `intArg` and `takeText` receives `stringArg`.
TEST_F(AnimatorFixture, EventArgumentsFollowTheMethodParameter) {
    makeAnimator([&](Animator& a) {
        AnimClip k = clip("Talk", 1.0f, false);
        AnimEvent e1 = event(0.2f, "takeInt");
        e1.intArg = 7;
        AnimEvent e2 = event(0.4f, "takeText");
        e2.stringArg = "hello";
        k.events = {e2, e1};  // out of order: sorted by time when built
        a.clips.push_back(k);
        a.states.push_back(state("Talk"));
    });
    // The frames end at 0.25, 0.5 and so on, so 0.2 is passed in the first and 0.4 in the second.
    // The remaining frames run beyond the one-shot clip's end and must not repeat either call.
    frames(5, 0.25f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"int(7)", "text(hello)"}));
}

// Once a handler has moved the layer to another state, the remaining events of the old state are
// dropped. Here 0.6 also lies within the 0.75 s frame, yet "hit" must not be recorded, and the
// state chosen by the handler must survive the rest of the update.
TEST_F(AnimatorFixture, AHandlerThatChangesTheStateEndsThePass) {
    makeAnimator([&](Animator& a) {
        AnimClip k = clip("Main", 1.0f, false);
        k.events = {event(0.5f, "replay"), event(0.6f, "hit")};
        a.clips.push_back(k);
        a.clips.push_back(clip("Other", 1.0f, true));
        a.states.push_back(state("Main"));
        a.states.push_back(state("Other"));
    });
    engine.frame(0.75f);  // both event times passed in one frame; the first plays "Other"
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"replay"}));
    EXPECT_EQ(obj.getComponent<Animator>()->currentStateName(), "Other");
}

TEST_F(AnimatorFixture, AHandlerThatDestroysTheObjectStopsFurtherEvents) {
    listener.destroySelf = true;
    makeAnimator([&](Animator& a) {
        AnimClip k = clip("Eat", 0.5f, true);
        // Both events lie inside the first 0.3 s frame, so the object is destroyed by the first
        // while the second is still due.
        k.events = {event(0.1f, "hit"), event(0.2f, "hit")};
        a.clips.push_back(k);
        a.states.push_back(state("Eat"));
    });
    // The plain `listener` reference dangles once the object is gone. The `Ref` turns false
    // instead, so it can still be tested after the frame.
    Ref<Listener> l(listener);
    engine.frame(0.3f);
    EXPECT_FALSE(l);
    engine.frame(0.3f);  // nothing left to run; must not crash
    EXPECT_EQ(engine.objectCount(), 0u);
}

// ---------------------------------------------------------------- transitions

TEST_F(AnimatorFixture, TriggersAndExitTimeTransitions) {
    Animator& a = makeAnimator([&](Animator& an) {
        an.clips = {clip("Idle", 1.0f, true), clip("Jump", 0.5f, false), clip("Land", 1.0f, false)};
        // Placed exactly at the clip's length, so it is passed in the same frame in which Jump is
        // left.
        an.clips[1].events.push_back(event(0.5f, "hit"));
        an.states = {state("Idle"), state("Jump"), state("Land")};
        // Jump leads to Land without any trigger being set: reaching the end of the clip is
        // enough. The other two transitions wait for their trigger.
        an.transitions = {transition("Idle", "jump", "Jump"), transition("Jump", "", "Land"),
                          transition("Land", "again", "Idle")};
    });
    EXPECT_EQ(a.currentStateName(), "Idle");
    frames(3, 0.1f);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.setTrigger("jump");
    engine.frame(0.1f);
    EXPECT_EQ(a.currentStateName(), "Jump");
    EXPECT_NEAR(a.normalizedTime(), 0.2f, 1e-5f);  // entered at the frame's start, advanced 0.1 s

    // "again" only leads out of Land: it waits while Jump plays and is taken once Land is reached.
    a.setTrigger("again");
    engine.frame(0.25f);
    EXPECT_EQ(a.currentStateName(), "Jump");
    // Jump stood at 0.35 s, so this frame brings it to 0.6 s. The 0.1 s beyond its 0.5 s length
    // carries over into Land, giving a normalized time of 0.1 / 1.0.
    engine.frame(0.25f);  // Jump ends at 0.5 s (0.1 s into this frame); Land takes the rest
    EXPECT_EQ(a.currentStateName(), "Land");
    EXPECT_NEAR(a.normalizedTime(), 0.1f, 1e-5f);
    EXPECT_EQ(listener.count("hit"), 1);  // the event at Jump's very end fired on the way out
    // The waiting "again" is used at the start of this frame, not in the frame that entered Land.
    engine.frame(0.1f);
    EXPECT_EQ(a.currentStateName(), "Idle");

    // A cleared trigger is not taken later.
    a.setTrigger("jump");
    a.resetTrigger("jump");
    frames(3, 0.1f);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

// With `defaultState` set, playback starts in "B" although "A" is listed first. The name is
// checked before any frame has run.
TEST_F(AnimatorFixture, AnyStateTransitionAndDefaultState) {
    Animator& a = makeAnimator([&](Animator& an) {
        an.clips = {clip("A", 1.0f, true), clip("B", 1.0f, true), clip("Hurt", 1.0f, true)};
        an.states = {state("A"), state("B"), state("Hurt")};
        an.defaultState = "B";
        an.transitions = {transition("*", "hurt", "Hurt")};
    });
    EXPECT_EQ(a.currentStateName(), "B");
    a.setTrigger("hurt");
    engine.frame(0.1f);
    EXPECT_EQ(a.currentStateName(), "Hurt");
}

// ---------------------------------------------------------------- speed, enabled, scrubbing

TEST_F(AnimatorFixture, SpeedZeroFreezesAtTheChosenNormalizedTime) {
    // Position keys are added to the object's own position, so x is expected to be 1 plus the
    // keyed offset.
    obj.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip k = clip("Anim", 2.0f, false);
        k.position = {{0.0f, {0.0f, 0.0f, 0.0f}}, {2.0f, {4.0f, 0.0f, 0.0f}}};
        k.events.push_back(event(0.5f, "hit"));
        an.clips.push_back(k);
        an.states.push_back(state("Anim"));
    });
    a.setSpeed(0.0f);
    struct Scrub {
        float normalized;
        float x;
    };
    // The times jump back and forth on purpose. Normalized 0.25 is 0.5 s of the 2 s clip, offset
    // 1, x = 2; going from 0.75 back to 0 must return x to exactly 1, so earlier offsets may not
    // pile up in the base position. The first entry also lands right on the event's time, and even
    // that does not fire it.
    for (Scrub s :
         {Scrub{0.25f, 2.0f}, Scrub{0.75f, 4.0f}, Scrub{0.0f, 1.0f}, Scrub{1.0f, 5.0f}, Scrub{0.5f, 3.0f}}) {
        a.play("Anim", 0, s.normalized);
        frames(3, 0.1f);
        EXPECT_NEAR(obj.transform().localPosition().x, s.x, 1e-5f) << s.normalized;
        EXPECT_NEAR(a.normalizedTime(), s.normalized, 1e-6f);
    }
    EXPECT_EQ(listener.count("hit"), 0);  // frozen time passes no event
    a.setSpeed(1.0f);
    engine.frame(0.5f);
    EXPECT_NEAR(obj.transform().localPosition().x, 4.0f, 1e-5f);  // from 0.5 on: 1.5 s of 2 → offset 3
}

// The clip turns 360 degrees in 4 s, or 90 degrees per second, so each angle below is the played
// time multiplied by 90.
TEST_F(AnimatorFixture, DisabledFreezesThePoseAndResumes) {
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip k = clip("Spin", 4.0f, true);
        k.rotationZ = {{0.0f, 0.0f}, {4.0f, 360.0f}};
        an.clips.push_back(k);
        an.states.push_back(state("Spin"));
    });
    frames(4, 0.25f);  // 1 s: 90 degrees
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 90.0f, 1e-3f);
    a.setEnabled(false);
    // These 2 s would add 180 degrees if time went on while the component is disabled.
    frames(8, 0.25f);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-6f);
    a.setEnabled(true);
    frames(4, 0.25f);  // resumes: 2 s in
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 180.0f, 1e-3f);

    // Hiding and showing the object starts over in the default state.
    obj.setActive(false);
    obj.setActive(true);
    // Read before the next frame, so the restart belongs to the activation itself. Disabling only
    // the component, as above, keeps the time; deactivating the object does not.
    EXPECT_NEAR(a.normalizedTime(), 0.0f, 1e-6f);
    // One step from zero: 0.25 s at 90 degrees per second is 22.5.
    engine.frame(0.25f);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 22.5f, 1e-3f);
}

// Showing an object normally restarts its default state, here "Idle". A `play` made while the
// object is inactive takes precedence and is not overwritten on activation.
TEST_F(AnimatorFixture, PlayWhileHiddenIsKeptWhenShown) {
    Animator& a = makeAnimator([&](Animator& an) {
        an.clips = {clip("Idle", 1.0f, true), clip("Wave", 1.0f, false)};
        an.states = {state("Idle"), state("Wave")};
    });
    obj.setActive(false);
    a.play("Wave", 0, 0.0f);
    obj.setActive(true);
    EXPECT_EQ(a.currentStateName(), "Wave");
}

// ---------------------------------------------------------------- pose

TEST_F(AnimatorFixture, ClipsKeyThePoseOfTheObjectAndOfDescendantsByPath) {
    SceneObject& arm = engine.createObject("arm", &obj.transform());
    SceneObject& hand = engine.createObject("hand", &arm.transform());
    Listener& handListener = hand.addComponent<Listener>();
    obj.transform().setLocalPosition({10.0f, 0.0f, 0.0f});
    makeAnimator([&](Animator& an) {
        AnimClip k = clip("Wave", 1.0f, false);
        k.position = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 2.0f, 0.0f}}};
        k.scale = {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {2.0f, 3.0f, 1.0f}}};
        AnimTrack armTrack;
        armTrack.path = "arm";
        armTrack.rotation = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 80.0f}}};
        AnimTrack handTrack;
        handTrack.path = "arm/hand";
        handTrack.alpha = {{0.0f, 1.0f}, {1.0f, 0.0f}};
        // Sprite and active keys are not blended: the last key at or before the current time
        // holds. "hand_open" therefore lasts until 0.5 s, and the hand stays active until 0.9 s.
        handTrack.sprite = {{0.0f, "hand_open"}, {0.5f, "hand_closed"}};
        handTrack.active = {{0.0f, true}, {0.9f, false}};
        k.tracks = {armTrack, handTrack};
        an.clips.push_back(k);
        an.states.push_back(state("Wave"));
    });
    // At a quarter of the clip, numeric keys are interpolated linearly: y is 2 * 0.25 = 0.5, the y
    // scale is 1 + 2 * 0.25 = 1.5, and the arm turns 80 * 0.25 = 20 degrees.
    engine.frame(0.25f);
    EXPECT_NEAR(obj.transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(obj.transform().localPosition().x, 10.0f, 1e-5f);  // an offset on the own position
    EXPECT_NEAR(obj.transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_NEAR(handListener.alpha, 0.75f, 1e-5f);
    EXPECT_EQ(handListener.sprite, "hand_open");
    EXPECT_TRUE(hand.activeSelf());

    // Game code moves the object: the offset rides on the new position.
    obj.transform().setLocalPosition({-3.0f, 0.0f, 0.0f});
    // The position set above becomes the new base, with y at 0. At 0.75 s the offset is 1.5, so y
    // ends at 1.5 with nothing left over from the earlier 0.5.
    engine.frame(0.5f);
    EXPECT_NEAR(obj.transform().localPosition().x, -3.0f, 1e-5f);
    EXPECT_NEAR(obj.transform().localPosition().y, 1.5f, 1e-5f);
    EXPECT_EQ(handListener.sprite, "hand_closed");
    Animator& a = *obj.getComponent<Animator>();
    EXPECT_EQ(a.animatedSprite("arm/hand"), "hand_closed");
    EXPECT_NEAR(a.animatedAlpha("arm/hand"), 0.25f, 1e-5f);
    engine.frame(0.25f);
    EXPECT_FALSE(hand.activeSelf());
}

// Overriding works per channel. Both layers key scale, so layer 1 wins with 5; only layer 0 keys
// rotation, so its 30 degrees remain. A single key acts as a constant value.
TEST_F(AnimatorFixture, LaterLayersOverrideEarlierOnes) {
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip base = clip("Base", 1.0f, true);
        base.scale = {{0.0f, {2.0f, 2.0f, 2.0f}}};
        base.rotationZ = {{0.0f, 30.0f}};
        AnimClip top = clip("Top", 1.0f, true);
        top.scale = {{0.0f, {5.0f, 5.0f, 5.0f}}};
        an.clips = {base, top};
        an.states = {state("Base", "", 0), state("Top", "", 1)};
    });
    engine.frame(0.1f);
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.currentStateName(1), "Top");
    EXPECT_NEAR(obj.transform().localScale().x, 5.0f, 1e-6f);
    EXPECT_NEAR(obj.transform().localEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(AnimatorFixture, ACopyAnimatesItsOwnObject) {
    SceneObject& child = engine.createObject("part", &obj.transform());
    makeAnimator([&](Animator& an) {
        AnimClip k = clip("Grow", 1.0f, false);
        AnimTrack t;
        t.path = "part";
        t.scale = {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {3.0f, 3.0f, 3.0f}}};
        k.tracks = {t};
        an.clips.push_back(k);
        an.states.push_back(state("Grow"));
    });
    engine.frame(0.25f);
    // The path "part" has to be looked up again below the copy. If the copy kept the original's
    // target, its own child would stay at the 1.5 it was copied with.
    SceneObject& copy = engine.instantiate(obj);
    Transform* copyPart = copy.transform().find("part");
    // Stops the test here if the child was not copied, before the pointer is dereferenced.
    ASSERT_NE(copyPart, nullptr);
    EXPECT_NEAR(copyPart->localScale().x, 1.5f, 1e-5f);  // copied as it stood
    engine.frame(0.5f);
    EXPECT_NEAR(child.transform().localScale().x, 2.5f, 1e-5f);
    // The copy runs its own default state from the beginning, on its own part: 0.5 s in.
    EXPECT_NEAR(copyPart->localScale().x, 2.0f, 1e-5f);
}

// ---------------------------------------------------------------- bad input

TEST_F(AnimatorFixture, UnknownNamesAreLoggedOnceAndChangeNothing) {
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip k = clip("Idle", 0.5f, true);
        k.events.push_back(event(0.25f, "noSuchMethod"));
        an.clips.push_back(k);
        an.states.push_back(state("Idle"));
        an.transitions.push_back(transition("Idle", "go", "Idle"));
    });
    // Capturing starts after the Animator is built, so the counts below cover only what happens
    // while it runs.
    LogCapture logs;
    frames(2, 0.1f);
    float before = a.normalizedTime();
    // Every bad call is repeated, because a scene may make the same mistake each frame and the log
    // should still get one line per distinct mistake.
    for (int i = 0; i < 3; ++i) {
        a.play("Jump");
        a.play("Idle", 3);  // exists, but not on layer 3
        a.setTrigger("fly");
    }
    // Time runs from 0.2 to 2.2 s and passes the event at 0.25, 0.75, 1.25 and 1.75.
    frames(20, 0.1f);  // four passes over the event without a receiver
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_GT(a.normalizedTime(), before);  // the state was not restarted by the bad calls
    struct Expect {
        const char* text;
    };
    for (Expect e : {Expect{"no state \"Jump\""}, Expect{"no state \"Idle\" on layer 3"},
                     Expect{"no trigger \"fly\""}, Expect{"no method \"noSuchMethod\""}}) {
        EXPECT_EQ(logs.count(e.text), 1) << e.text;
        // The same count with the prefix in front shows that the one matching line also carries
        // the object's name.
        EXPECT_EQ(logs.count(std::string("Animator girl: ") + e.text), 1) << "names the object: " << e.text;
    }
    // Four distinct mistakes give four lines in total, so nothing else may be logged.
    EXPECT_EQ(logs.lines().size(), 4u);
}

TEST_F(AnimatorFixture, BrokenDefinitionsAreLoggedNotFatal) {
    // Has to exist before the Animator does, so that messages logged while the definitions are
    // built are captured too.
    LogCapture logs;
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip k = clip("Walk", 1.0f, true);
        AnimTrack t;
        t.path = "no/such/child";
        t.scale = {{0.0f, {2.0f, 2.0f, 2.0f}}};
        k.tracks = {t};
        an.clips.push_back(k);
        an.states = {state("Walk"), state("Run", "RunClip")};
        an.transitions = {transition("Walk", "x", "Nowhere"), transition("Ghost", "y", "Walk")};
    });
    frames(3, 0.1f);
    EXPECT_TRUE(logs.contains("state \"Run\": no clip \"RunClip\""));
    EXPECT_TRUE(logs.contains("transition to unknown state \"Nowhere\""));
    EXPECT_TRUE(logs.contains("transition from unknown state \"Ghost\""));
    // Three frames have run, but the unresolved path is reported a single time and not once per
    // frame.
    EXPECT_EQ(logs.count("no object at path \"no/such/child\""), 1);
    a.play("Run");  // a state without a clip plays nothing and finishes at once
    engine.frame(0.1f);
    EXPECT_EQ(a.currentStateName(), "Run");
    EXPECT_GE(a.normalizedTime(), 1.0f);
}

TEST_F(AnimatorFixture, DestroyedTargetsAndObjectsDoNotCrash) {
    SceneObject& part = engine.createObject("part", &obj.transform());
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip k = clip("Bob", 1.0f, true);
        AnimTrack t;
        t.path = "part";
        t.position = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 1.0f, 0.0f}}};
        k.tracks = {t};
        an.clips.push_back(k);
        an.states.push_back(state("Bob"));
    });
    // Lets the track find and animate its target first, so that the destruction below concerns a
    // target that was already resolved.
    frames(2, 0.1f);
    LogCapture logs;
    tl::destroy(part);
    frames(2, 0.1f);
    EXPECT_FALSE(logs.contains("no object at path"));  // a target that went away is no data mistake
    Ref<Animator> ref(a);
    tl::destroy(obj);
    // Destruction is deferred, so the reference `a` can still be used until the next frame has
    // run. After that only `ref` may be examined.
    a.play("Bob");  // the object is on its way out: harmless
    frames(2, 0.1f);
    EXPECT_FALSE(ref);
    // The system must have dropped its entry for the destroyed Animator, or it would go on
    // updating a component that no longer exists.
    EXPECT_EQ(engine.findSystem<AnimatorSystem>()->size(), 0u);
}

TEST_F(AnimatorFixture, DefinitionsChangedAtRunTimeAreTakenOver) {
    Animator& a = makeAnimator([&](Animator& an) {
        AnimClip k = clip("Grow", 1.0f, true);
        AnimTrack t;
        t.path = "";
        t.scale = {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {2.0f, 2.0f, 2.0f}}};
        k.tracks = {t};
        k.position = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 4.0f, 0.0f}}};
        an.clips.push_back(k);
        an.states.push_back(state("Grow"));
    });
    frames(2, 0.25f);
    EXPECT_NEAR(obj.transform().localPosition().y, 2.0f, 1e-5f);
    // At this point y is 2, all of it offset. If the rebuild took that as the base, the next frame
    // would give 2 + 3 = 5; the expected 3 shows that the base stays at 0.
    a.rebuild();  // the offset keeps riding on the same base
    engine.frame(0.25f);
    EXPECT_NEAR(obj.transform().localPosition().y, 3.0f, 1e-5f);
    // Tracks removed under the running state: nothing is read past the end.
    a.clips[0].tracks.clear();
    // The time goes from 0.75 to 1.25 s. Normalized time is not wrapped for a looping clip, so its
    // whole part counts completed passes.
    frames(2, 0.25f);
    EXPECT_EQ(a.currentStateName(), "Grow");
    EXPECT_NEAR(a.normalizedTime(), 1.25f, 1e-6f);  // the state kept its time
    // A state added later can be played at once, without an explicit rebuild.
    AnimClip shrink = clip("Shrink", 1.0f, false);
    shrink.scale = {{0.0f, {0.5f, 0.5f, 0.5f}}};
    a.clips.push_back(shrink);
    a.states.push_back(state("Shrink"));
    a.play("Shrink");
    engine.frame(0.1f);
    EXPECT_NEAR(obj.transform().localScale().x, 0.5f, 1e-6f);
    // Removes the running state together with its clip, so the following frames must cope with a
    // current state that no longer has a definition.
    a.clips.clear();
    a.states.clear();
    frames(2, 0.1f);  // everything gone: the animator idles
    EXPECT_EQ(a.currentStateName(), "");
}

// ---------------------------------------------------------------- scene data

TEST(AnimatorSceneData, RegisteredTypesCarryTheFieldNamesScenesUse) {
    Registry registry;
    registerAnimTypes(registry);
    const ClassInfoBase* animator = registry.find("Animator");
    ASSERT_NE(animator, nullptr);
    for (const char* f : {"clips", "states", "transitions", "defaultState", "speed"})
        EXPECT_NE(animator->field(f), nullptr) << f;
    for (const char* m : {"play", "setTrigger", "resetTrigger", "setSpeed"})
        EXPECT_NE(animator->method(m), nullptr) << m;
    const ClassInfoBase* clipInfo = registry.find("AnimClip");
    ASSERT_NE(clipInfo, nullptr);
    for (const char* f : {"name", "length", "loop", "path", "position", "rotation", "rotationZ", "scale",
                          "alpha", "sprite", "active", "tracks", "events"})
        EXPECT_NE(clipInfo->field(f), nullptr) << f;
    // A list of clips is a list of structs the reader fills field by field.
    const FieldInfo* clips = animator->field("clips");
    // An assertion rather than an expectation, since the lines below follow `elem`, which is only
    // meaningful for a list.
    ASSERT_EQ(clips->type->kind, Kind::List);
    EXPECT_EQ(clips->type->elem->kind, Kind::Struct);
    // Compares pointers: the element type must lead to the very class info registered as
    // "AnimClip", not merely to one that looks alike.
    EXPECT_EQ(clips->type->elem->cls(), clipInfo);
}

}  // namespace
