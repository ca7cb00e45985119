// The animated operations of ExtensionMethods: which ones show their object, placement at the
// start, targets read once, curves, loops, callbacks by name, the replacement rule as the hint
// hand and the arrow rely on it, pop-ups, turns the short way, fades in real time, HideHand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/ToolkitFixture.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
using tktest::expectVec3Near;

namespace {

// The tests start tweens on scene objects, let time pass with seconds() or frame(), and compare
// position, rotation, scale or drawn alpha with the value the curve should have reached. The start
// and end objects lie 4 units apart in x at the same height, so a linear move is at x = 1 + 4 *
// fraction of its time. Completion and value callbacks arrive by name at a Receiver, whose lists
// keep them in order of arrival. Whether something still runs is asked through tl::isTweening and
// tweens().running.
struct ToolkitTweens : tktest::ToolkitFixture {
    tl::SceneObject& obj = object("obj", {0, 0, 0});
    tl::SceneObject& from = object("from", {1, 2, 0});
    tl::SceneObject& to = object("to", {5, 2, 0});
};

// ---- Shows / placed at start ----

struct ShowCase {
    // Serves both as the trace text and as part of the test object's name, so a failing row can be
    // told from the others.
    const char* name;
    // All operations are wrapped in one signature so that a single loop can run them; a row leaves
    // unnamed the objects it does not need.
    std::function<void(tl::SceneObject& obj, tl::SceneObject& from, tl::SceneObject& to)> call;
    bool shows;
};

TEST_F(ToolkitTweens, OnlyTheOperationsMarkedShowMakeAHiddenObjectActive) {
    // In these rows, moves towards an end object and pop-ups show the object, while moves to a
    // point or by an offset, turns and scalings leave it hidden.
    const std::vector<ShowCase> cases = {
        {"moveTo(obj, start, end, time)", [](auto& o, auto& a, auto& b) { EM::moveTo(o, a, b, 1.0f); }, true},
        {"moveTo(..., ScriptRef, onComplete)",
         [](auto& o, auto& a, auto& b) { EM::moveTo(o, a, b, 1.0f, o, "X"); }, true},
        {"moveTo(..., paramInt)", [](auto& o, auto& a, auto& b) { EM::moveTo(o, a, b, 1.0f, o, "X", 1); },
         true},
        {"moveTo(obj, start, Position, time)",
         [](auto& o, auto& a, auto&) { EM::moveTo(o, a, glm::vec3(3, 3, 0), 1.0f); }, false},
        {"moveTo(obj, start, addX, addY, time)",
         [](auto& o, auto& a, auto&) { EM::moveTo(o, a, 1.0f, 1.0f, 1.0f); }, false},
        {"moveTo(obj, start, Position, time, ScriptRef, onComplete)",
         [](auto& o, auto& a, auto&) { EM::moveTo(o, a, glm::vec3(3, 3, 0), 1.0f, o, "X"); }, false},
        {"moveToEffect",
         [](auto& o, auto& a, auto& b) { EM::moveToEffect(o, a, b, tl::Ease::OutQuad, 1.0f); }, true},
        {"moveToEffect(..., paramInt)",
         [](auto& o, auto& a, auto& b) { EM::moveToEffect(o, a, b, tl::Ease::OutQuad, 1.0f, o, "X", 2); },
         true},
        {"moveToLoop", [](auto& o, auto& a, auto& b) { EM::moveToLoop(o, a, b, 1.0f); }, true},
        {"arrowhandAnim", [](auto& o, auto& a, auto& b) { EM::arrowhandAnim(o, a, b, 1.0f); }, true},
        {"resetObjPos", [](auto& o, auto&, auto&) { EM::resetObjPos(o, glm::vec3(3, 3, 0), false); }, false},
        {"RotateToZ", [](auto& o, auto& a, auto&) { EM::RotateToZ(o, a, 90.0f, 1.0f); }, false},
        {"RotateTo", [](auto& o, auto& a, auto& b) { EM::RotateTo(o, a, b, 1.0f); }, false},
        {"scaleTo", [](auto& o, auto&, auto&) { EM::scaleTo(o, 2, 2, 2, 1.0f); }, false},
        {"scaleToLoop", [](auto& o, auto&, auto&) { EM::scaleToLoop(o, 2, 2, 2, 1.0f); }, false},
        {"popUp", [](auto& o, auto&, auto&) { EM::popUp(o, 0.0f, 1.0f, 1.0f); }, true},
        {"popUp(..., paramInt)", [](auto& o, auto&, auto&) { EM::popUp(o, 0.0f, 1.0f, 1.0f, o, "X", 3); },
         true},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, because the tween started by one row would otherwise still be
        // running in the next.
        tl::SceneObject& o = object(std::string("hidden ") + c.name);
        o.setActive(false);
        c.call(o, from, to);
        EXPECT_EQ(o.activeSelf(), c.shows);
        // Checked right after the call and again one frame later, so an object shown only by the
        // tween's first step is caught too.
        frame();
        EXPECT_EQ(o.activeSelf(), c.shows);
    }
}

TEST_F(ToolkitTweens, MovesStartAtTheStartObjectAndReachTheTargetReadAtTheCall) {
    EM::moveTo(obj, from, to, 1.0f);
    // No frame has passed yet, so the call itself must have placed the object at the start.
    expectVec3Near(obj.transform().position(), {1, 2, 0});
    // Moving the target afterwards changes nothing.
    to.transform().setPosition({-9, -9, 0});
    seconds(0.5f);
    expectVec3Near(obj.transform().position(), {3, 2, 0}, 1e-3f);
    // The total is now 1.1 s for a 1 s move. The end is compared without tolerance, because a
    // finished tween must land on the target and not merely near it.
    seconds(0.6f);
    EXPECT_EQ(obj.transform().position(), glm::vec3(5, 2, 0));
    EXPECT_FALSE(tl::isTweening(obj));
}

TEST_F(ToolkitTweens, OffsetMoveTargetsTheStartPlusTheOffsetAtZeroDepth) {
    from.transform().setPosition({1, 2, 3});
    // The end is (1 + 0.5, 2 - 1, 0): the offset applies to x and y, and the start's depth of 3 is
    // not carried over.
    EM::moveTo(obj, from, 0.5f, -1.0f, 0.2f);
    expectVec3Near(obj.transform().position(), {1, 2, 3});
    seconds(0.3f);
    EXPECT_EQ(obj.transform().position(), glm::vec3(1.5f, 1.0f, 0.0f));
}

TEST_F(ToolkitTweens, MoveToEffectUsesTheCallersCurve) {
    EM::moveToEffect(obj, from, to, tl::Ease::OutQuad, 1.0f);
    seconds(0.5f);
    // Out-quad is 0.75 of the way at half time; linear would be 0.5.
    EXPECT_NEAR(obj.transform().position().x, 1.0f + 4.0f * 0.75f, 0.02f);
}

TEST_F(ToolkitTweens, ResetObjPosMovesFromWhereTheObjectStandsInAFixedThirdOfASecond) {
    obj.transform().setPosition({2, 0, 0});
    EM::resetObjPos(obj, glm::vec3(2, 3, 0), true);
    expectVec3Near(obj.transform().position(), {2, 0, 0});
    // Half of the 3 units after 0.15 s puts the whole move at about 0.3 s. The call takes no
    // duration, so callers cannot change this.
    seconds(0.15f);
    EXPECT_NEAR(obj.transform().position().y, 1.5f, 0.06f);
    seconds(0.2f);
    EXPECT_EQ(obj.transform().position(), glm::vec3(2, 3, 0));
    EXPECT_TRUE(obj.activeSelf());  // HideAfterAnim has no effect
}

// ---- callbacks ----

TEST_F(ToolkitTweens, CompletionCallbacksGoByNameWithOrWithoutTheInteger) {
    tktest::Receiver& rx = receiver();
    tl::SceneObject& a = object("a");
    tl::SceneObject& b = object("b");
    tl::SceneObject& c = object("c");
    tl::SceneObject& d = object("d");
    // Passing an object as its own start makes it move from where it stands.
    EM::moveTo(a, a, to, 0.1f, rx.object(), "Done");
    EM::moveToEffect(b, b, to, tl::Ease::InQuad, 0.2f, rx.object(), "DoneWith", 7);
    EM::scaleTo(c, 2, 2, 2, 0.3f, rx.object(), "DoneWith", -1);
    EM::popUp(d, 0, 1, 0.4f, rx.object(), "Done");
    // The four tweens last 0.1, 0.2, 0.3 and 0.4 s on separate objects, so they finish one after
    // another and the order of the recorded calls is fixed.
    seconds(0.5f);
    EXPECT_EQ(rx.calls, (std::vector<std::string>{"Done", "DoneWith:7", "DoneWith:-1", "Done"}));
}

TEST_F(ToolkitTweens, ACallbackNoComponentOffersEndsTheTweenSilently) {
    tktest::Receiver& rx = receiver();
    tl::LogCapture log;
    EM::moveTo(obj, from, to, 0.1f, rx.object(), "NoSuchMethod");
    // The second tween covers the form with an integer argument, which must stay just as silent.
    EM::RotateTo(from, from, to, 0.1f, rx.object(), "AlsoMissing", 4);
    seconds(0.2f);
    EXPECT_EQ(obj.transform().position(), glm::vec3(5, 2, 0));
    EXPECT_TRUE(rx.calls.empty());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_FALSE(tl::isTweening(obj));
}

TEST_F(ToolkitTweens, ValueUpdateReportsEveryFrameThenCompletes) {
    tktest::Receiver& rx = receiver();
    EM::ValueUpdate(obj, 10.0f, 20.0f, 0.5f, rx.object(), "OnValue", "Done");
    seconds(0.25f);
    ASSERT_FALSE(rx.values.empty());
    // Half of the 0.5 s has passed, so the value is halfway between 10 and 20. Completion must not
    // have been reported yet.
    EXPECT_NEAR(rx.values.back(), 15.0f, 0.2f);
    EXPECT_TRUE(rx.calls.empty());
    seconds(0.3f);
    // The last report must be the end value itself, or a receiver that stores what it is told
    // would stop slightly short.
    EXPECT_FLOAT_EQ(rx.values.back(), 20.0f);
    EXPECT_TRUE(std::is_sorted(rx.values.begin(), rx.values.end()));
    EXPECT_EQ(rx.calls, (std::vector<std::string>{"Done"}));

    // Without completion, and value tweens do not replace one another.
    tktest::Receiver& rx2 = receiver("rx2");
    EM::ValueUpdate(obj, 0.0f, 1.0f, 0.2f, rx2.object(), "OnValue");
    // Both value tweens run on the same object, and their ranges do not overlap. Finding both 1
    // and 6 among the reports shows that each reached its own end.
    EM::ValueUpdate(obj, 5.0f, 6.0f, 0.2f, rx2.object(), "OnValue");
    seconds(0.3f);
    EXPECT_TRUE(rx2.calls.empty());
    EXPECT_NE(std::find(rx2.values.begin(), rx2.values.end(), 1.0f), rx2.values.end());
    EXPECT_NE(std::find(rx2.values.begin(), rx2.values.end(), 6.0f), rx2.values.end());
}

// ---- loops and the replacement rule ----

TEST_F(ToolkitTweens, ArrowhandAnimSlidesJumpsBackAndSlidesAgain) {
    EM::arrowhandAnim(obj, from, to, 0.5f);
    seconds(0.25f);
    EXPECT_NEAR(obj.transform().position().x, 3.0f, 0.1f);
    seconds(0.30f);  // past the end: jumped back and a little on
    // At 0.55 s the hand is 0.05 s into its second slide, so x is about 1 + 4 * 0.1 = 1.4. Running
    // backwards instead would put it near 4.6.
    EXPECT_LT(obj.transform().position().x, 1.5f);
    // Ten more slides go by, and the tween must still count as running.
    seconds(5.0f);
    EXPECT_TRUE(tl::isTweening(obj, tl::TweenKind::Move));  // never completes
}

TEST_F(ToolkitTweens, ArrowhandAnimRepeatedUnchangedLeavesTheRunningHandAlone) {
    EM::arrowhandAnim(obj, from, to, 1.0f);
    seconds(0.5f);
    // The id is kept because an equal position alone would not prove that the same tween went on.
    const tl::TweenId running = tweens().running(obj, tl::TweenKind::Move);
    const glm::vec3 where = obj.transform().position();
    ASSERT_GT(where.x, 2.5f);
    // The same request every frame (as a hint routine may issue it): no jump back to the start.
    for (int i = 0; i < 6; ++i) {
        // The position is read right before and right after the repeated call, with no frame
        // between, so any jump must come from the call.
        const glm::vec3 before = obj.transform().position();
        EM::arrowhandAnim(obj, from, to, 1.0f);
        EXPECT_EQ(obj.transform().position(), before);
        frame();
    }
    EXPECT_EQ(tweens().running(obj, tl::TweenKind::Move), running);
    // Six frames at 60 a second are 0.1 s, and at 4 units a second that is 0.4 units, exactly as
    // if no repeated call had been made.
    EXPECT_NEAR(obj.transform().position().x, where.x + 4.0f * 6.0f / 60.0f, 1e-3f);
}

TEST_F(ToolkitTweens, ArrowhandAnimWithOtherObjectsRestartsAtTheNewStartAtOnce) {
    EM::arrowhandAnim(obj, from, to, 1.0f);
    seconds(0.5f);
    tl::SceneObject& from2 = object("from2", {-3, -3, 0});
    tl::SceneObject& to2 = object("to2", {-3, 1, 0});
    // Different start and end objects make this a new request, so the running slide is dropped and
    // the hand is at the new start before any frame passes.
    EM::arrowhandAnim(obj, from2, to2, 1.0f);
    expectVec3Near(obj.transform().position(), {-3, -3, 0});
    seconds(0.5f);
    expectVec3Near(obj.transform().position(), {-3, -1, 0}, 1e-3f);
}

TEST_F(ToolkitTweens, MoveToLoopRunsBackAndForth) {
    EM::moveToLoop(obj, from, to, 0.5f);
    seconds(0.5f);
    EXPECT_NEAR(obj.transform().position().x, 5.0f, 0.01f);
    // One second is there and back, so the object is at its start again; a quarter second later it
    // is halfway out at 1 + 4 * 0.5 = 3.
    seconds(0.5f);
    EXPECT_NEAR(obj.transform().position().x, 1.0f, 0.01f);
    seconds(0.25f);
    EXPECT_NEAR(obj.transform().position().x, 3.0f, 0.1f);
}

TEST_F(ToolkitTweens, ScaleToLoopRunsBetweenTheCurrentScaleAndTheTarget) {
    obj.transform().setLocalScale(glm::vec3(1.0f));
    // There is no start argument: the scale found at the call is the other end of the loop, and
    // the object returns to it after one second.
    EM::scaleToLoop(obj, 2, 3, 1, 0.5f);
    seconds(0.5f);
    expectVec3Near(obj.transform().localScale(), {2, 3, 1}, 0.02f);
    seconds(0.5f);
    expectVec3Near(obj.transform().localScale(), {1, 1, 1}, 0.02f);
}

TEST_F(ToolkitTweens, ANewMoveReplacesTheRunningOneWhereItStands) {
    EM::moveTo(obj, from, to, 1.0f);
    seconds(0.5f);
    const glm::vec3 mid = obj.transform().position();
    // The new target keeps the x reached so far. If the first move were still running it would
    // pull x on towards 5, and the final exact check would fail.
    EM::moveTo(obj, obj, glm::vec3(mid.x, 10.0f, 0.0f), 1.0f);
    expectVec3Near(obj.transform().position(), mid);
    seconds(1.1f);
    EXPECT_EQ(obj.transform().position(), glm::vec3(mid.x, 10.0f, 0.0f));
}

// ---- turns, scales, pop-ups ----

TEST_F(ToolkitTweens, RotateToZTurnsTheShortWayThroughZero) {
    // From 350 to 10 degrees is 20 degrees through zero or 340 the other way; the turn must take
    // the 20.
    from.transform().setEulerAngles({0, 0, 350});
    EM::RotateToZ(obj, from, 10.0f, 1.0f);
    EXPECT_NEAR(obj.transform().eulerAngles().z, 350.0f, 1e-3f);
    float travelled = 0.0f;
    float last = 350.0f;
    // One frame more than the 60 that make up the second, so the turn is sure to have ended.
    for (int i = 0; i < 61; ++i) {
        frame();
        const float z = obj.transform().eulerAngles().z;
        EXPECT_TRUE(z >= 349.99f || z <= 10.01f) << z;  // never through 180
        float d = z - last;
        // Passing zero makes the raw difference jump: from 355 to 2 it is -353, and adding 360
        // gives the true step of 7.
        if (d < -180.0f) d += 360.0f;
        travelled += d;
        last = z;
    }
    EXPECT_NEAR(travelled, 20.0f, 1e-2f);
    EXPECT_NEAR(obj.transform().eulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(ToolkitTweens, RotateToZKeepsTheStartsXAndYAngles) {
    from.transform().setEulerAngles({0, 30, 45});
    EM::RotateToZ(obj, from, 90.0f, 0.2f);
    // The end takes z from the argument and the other two angles from the start object, so 30 in y
    // must survive the turn.
    seconds(0.3f);
    expectVec3Near(obj.transform().eulerAngles(), {0, 30, 90}, 1e-2f);
}

TEST_F(ToolkitTweens, RotateToStartsFromTheStartRotationOnTheEaseOutCurve) {
    from.transform().setEulerAngles({0, 0, 0});
    to.transform().setEulerAngles({0, 0, 100});
    // The object's own 45 degrees must play no part; the turn begins at the start object's 0.
    obj.transform().setEulerAngles({0, 0, 45});
    EM::RotateTo(obj, from, to, 1.0f);
    EXPECT_NEAR(obj.transform().eulerAngles().z, 0.0f, 1e-3f);
    seconds(0.2f);
    // Ease-out exponential: 1 - 2^(-10 * 0.2) = 0.75 of the way after a fifth of the time.
    EXPECT_NEAR(obj.transform().eulerAngles().z, 75.0f, 1.5f);
    // The steep curve has nearly arrived long before this, but the check waits until the full
    // second is over to see the final angle.
    seconds(0.85f);
    EXPECT_NEAR(obj.transform().eulerAngles().z, 100.0f, 1e-3f);
}

TEST_F(ToolkitTweens, ScaleToStartsFromTheCurrentScale) {
    obj.transform().setLocalScale({2, 2, 2});
    // One axis grows, one shrinks to zero and one stays, so at half time the scale is (3, 1, 2).
    EM::scaleTo(obj, 4, 0, 2, 1.0f);
    seconds(0.5f);
    expectVec3Near(obj.transform().localScale(), {3, 1, 2}, 0.02f);
    seconds(0.6f);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(4, 0, 2));
}

TEST_F(ToolkitTweens, PopUpGrowsFromZeroPastFullSizeAndSettlesOnExactlyOne) {
    tktest::Receiver& rx = receiver();
    obj.setActive(false);
    // Hidden and three times full size: the call has to show the object and overwrite this scale
    // at once, or it would flash up large before growing.
    obj.transform().setLocalScale({3, 3, 3});
    EM::popUp(obj, 0.0f, 1.0f, 0.5f, rx.object(), "DoneWith", 9);
    EXPECT_TRUE(obj.activeSelf());
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(0.0f));
    float peak = 0.0f;
    // Forty frames are about 0.67 s, enough for the 0.5 s pop-up to overshoot and settle again.
    for (int i = 0; i < 40; ++i) {
        frame();
        peak = std::max(peak, obj.transform().localScale().x);
    }
    // The overshoot belongs to the curve; the end scale must still be exactly 1 and the callback
    // must come just once.
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(rx.calls, (std::vector<std::string>{"DoneWith:9"}));
}

TEST_F(ToolkitTweens, PopUpRepeatedWhileRunningDoesNotRestartFromTheStartScale) {
    EM::popUp(obj, 0.0f, 1.0f, 1.0f);
    seconds(0.3f);
    const glm::vec3 grown = obj.transform().localScale();
    // Makes sure that the object has visibly grown, so that a restart from scale 0 could not be
    // mistaken for going on.
    ASSERT_GT(grown.x, 0.2f);
    EM::popUp(obj, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(obj.transform().localScale(), grown);
}

// ---- fades ----

TEST_F(ToolkitTweens, FadeToSetsTheStartAtOnceAndRunsInRealTimeWhileTweensStop) {
    tl::SceneObject& img = image("img");
    tl::Image& im = *img.getComponent<tl::Image>();
    im.color = {1, 0, 0, 1};
    img.setActive(false);
    // Stops game time completely, while seconds() still lets real time pass for the fade.
    engine.time().timeScale = 0.0f;
    EM::FadeTo(img, 1.0f, 0.0f, 1.0f);
    // An ordinary move runs alongside for comparison: it gets placed at its start but must not
    // advance.
    EM::moveTo(obj, from, to, 1.0f);
    EXPECT_TRUE(img.activeSelf());
    EXPECT_FLOAT_EQ(im.drawnAlpha(), 1.0f);
    seconds(0.5f);
    EXPECT_NEAR(im.drawnAlpha(), 0.5f, 0.02f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(im.drawnAlpha(), 0.0f);
    EXPECT_EQ(im.color, glm::vec4(1, 0, 0, 1));             // the colour is not the fade
    expectVec3Near(obj.transform().position(), {1, 2, 0});  // game-time tweens stood still
}

TEST_F(ToolkitTweens, ANewFadeOnTheSameImageReplacesTheOldAndHideHandLeavesFadesAlone) {
    tl::SceneObject& img = image("img");
    tl::Image& im = *img.getComponent<tl::Image>();
    EM::FadeTo(img, 0.0f, 1.0f, 1.0f);
    seconds(0.5f);
    // Started halfway through the first fade, with a different start and end, so the image must
    // jump to 1 at once and finish at 0.5.
    EM::FadeTo(img, 1.0f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(im.drawnAlpha(), 1.0f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(im.drawnAlpha(), 0.5f);
    seconds(0.6f);  // the first fade does not come back to drag it to 1
    EXPECT_FLOAT_EQ(im.drawnAlpha(), 0.5f);

    EM::FadeTo(img, 1.0f, 0.0f, 1.0f);
    seconds(0.5f);
    // Fades are kept apart from tweens. The object is shown again straight away, and 0.6 s later
    // the fade from 1 to 0 has still reached its end.
    EM::HideHand(img);
    img.setActive(true);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(im.drawnAlpha(), 0.0f);
}

TEST_F(ToolkitTweens, FadeToOnAnArrayFadesEachElement) {
    std::vector<EM::ObjRef> imgs = {&image("a"), &image("b")};
    EM::FadeTo(imgs, 0.0f, 1.0f, 0.2f);
    seconds(0.3f);
    for (auto& r : imgs) EXPECT_FLOAT_EQ(r->getComponent<tl::Image>()->drawnAlpha(), 1.0f);
}

TEST_F(ToolkitTweens, FadeToWithoutAnImageNamesTheObject) {
    try {
        // obj was made without an Image, so there is nothing to fade and the call must throw.
        EM::FadeTo(obj, 0.0f, 1.0f, 1.0f);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "ExtensionMethods.FadeTo: \"obj\" has no Image");
    }
}

// ---- HideHand ----

TEST_F(ToolkitTweens, HideHandStopsEveryTweenWhereItStandsAndHides) {
    tktest::Receiver& rx = receiver();
    EM::arrowhandAnim(obj, from, to, 1.0f);
    // A move, a scaling and a value tween run on one object, so HideHand has to stop every kind
    // and not just the move.
    EM::scaleToLoop(obj, 2, 2, 2, 1.0f);
    EM::ValueUpdate(obj, 0, 1, 1.0f, rx.object(), "OnValue", "Done");
    seconds(0.5f);
    const glm::vec3 where = obj.transform().position();
    const glm::vec3 size = obj.transform().localScale();
    // Counted just before HideHand, so a single further report would change the number.
    const size_t values = rx.values.size();
    EM::HideHand(obj);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_FALSE(tl::isTweening(obj));
    obj.setActive(true);  // shown again later, it stands still until a new arrowhandAnim
    seconds(1.0f);
    EXPECT_EQ(obj.transform().position(), where);
    EXPECT_EQ(obj.transform().localScale(), size);
    EXPECT_EQ(rx.values.size(), values);
    // A stopped tween does not count as finished, so its completion callback must stay silent.
    // Code that waits for that callback will not be woken by HideHand.
    EXPECT_TRUE(rx.calls.empty());
}

TEST_F(ToolkitTweens, HideHandOnAnObjectWithoutTweensOnlyHidesIt) {
    obj.transform().setPosition({7, 7, 7});
    EM::HideHand(obj);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(obj.transform().position(), glm::vec3(7, 7, 7));
}

// ---- missing objects ----

TEST_F(ToolkitTweens, AMissingObjectArgumentIsAnErrorNamingTheParameter) {
    EM::ObjRef none;
    try {
        EM::moveTo(obj, from, none, 1.0f);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "ExtensionMethods.moveTo: endPosObj is missing");
    }
    // The missing end object must be noticed before anything starts, so a failed call leaves no
    // tween behind.
    EXPECT_FALSE(tl::isTweening(obj));
}

}  // namespace
