// IdleHint: the hint that comes back after idle time and after a miss, the order of its steps,
// when it stays quiet (tutorial toggle off, a quiet object shown, a popup open) and its end;
// Wobble: the shake that answers a press nothing takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/prefs/Prefs.h"
#include "shell/GameState.h"
#include "shell/PopupClose.h"
#include "support/ToolkitFixture.h"
#include "toolkit/Hints.h"

using tktest::bind;

namespace {

/// Drops its object on `target` when let go closer than 1 world unit: the object hides.
class DropOnTarget : public tl::Component, public tl::PointerHandler {
    TL_COMPONENT(DropOnTarget);

  public:
    tl::Ref<tl::SceneObject> target;
    glm::vec3 home{0.0f};
    unsigned pointerEvents() const override { return tl::kDragEvents; }
    // Taken anew at the start of a drag, so a miss returns the object to where this drag began.
    void onBeginDrag(tl::PointerData&) override { home = transform().position(); }
    void onDrag(tl::PointerData& d) override { transform().setPosition(d.world); }
    // Measures in x and y only, so a difference in depth does not matter. The limit is strict.
    // With the plate at (4, 0), a release at (0, 3) is hypot(4, 3) = 5 away and goes home, while a
    // release on the plate is 0 away and hides the object. target must be set before a drag ends,
    // as it is dereferenced without a check.
    void onEndDrag(tl::PointerData&) override {
        const glm::vec3 p = transform().position(), t = target->transform().position();
        if (std::hypot(p.x - t.x, p.y - t.y) < 1.0f)
            object().setActive(false);
        else
            transform().setPosition(home);
    }
};
void DropOnTarget::describe(tl::ClassInfo<DropOnTarget>&) {}

// A hand, a piece of food that can be dragged, a plate to drop it on and an empty holder for the
// IdleHint. The component is added later by make(), so a test can prepare its own steps first.
// Whether the hand is active is how the tests see that a sliding hint plays.
struct IdleHints : tktest::ToolkitFixture {
    tl::SceneObject& hand = image("Hand", {0, 0}, {160, 160});
    tl::SceneObject& food = image("Food", {-400, 0}, {150, 150});
    tl::SceneObject& plate = object("Plate", {4.0f, 0.0f, 0.0f}, canvas);
    tl::SceneObject& holder = object("Hints");
    IdleHint* hints = nullptr;

    IdleHints() {
        hand.setActive(false);
        food.addComponent<DropOnTarget>([&](DropOnTarget& d) { d.target = &plate; });
    }

    /// A step sliding the food to the plate, done when the food is hidden.
    HintStep foodStep() {
        HintStep s;
        s.from = &food;
        s.to = &plate;
        s.done.test = HintTest::Inactive;
        s.done.target = &food;
        return s;
    }
    // The fields are filled in the callback, and the frame that follows lets the component start,
    // so a test can read currentStep() straight away. That frame also counts towards the idle
    // time. The steps are moved in, and the component lives on holder.
    IdleHint& make(std::vector<HintStep> steps) {
        hints = &holder.addComponent<IdleHint>([&](IdleHint& h) {
            h.Hand = &hand;
            h.steps = std::move(steps);
        });
        frame();  // start
        return *hints;
    }
    // Presses at the object's centre, moves in four equal parts and lets go, with a frame after
    // each event: six frames in all. For food dragged from world x -4 to 4, the moves land at -2,
    // 0, 2 and 4. Both ends are turned into pixels before the press, since the object itself moves
    // during the drag.
    void dragTo(tl::SceneObject& o, glm::vec3 world) {
        const glm::vec2 a = pxOfWorld(o.transform().position()), b = pxOfWorld(world);
        events().pointerDown(a);
        frame();
        for (int i = 1; i <= 4; ++i) {
            events().pointerMove(a + (b - a) * (static_cast<float>(i) / 4.0f));
            frame();
        }
        events().pointerUp(b);
        frame();
    }
    // Takes canvas pixels, which px() converts to the pointer's own. The press and the release get
    // a frame each.
    void tapAt(glm::vec2 canvasPx) {
        events().pointerDown(px(canvasPx.x, canvasPx.y));
        frame();
        events().pointerUp(px(canvasPx.x, canvasPx.y));
        frame();
    }
    void setTutorial(int on) { tl::Prefs::of(engine).setInt(PrefKeys::MiniTutor, on); }
};

TEST_F(IdleHints, TheHintComesAfterSixSecondsWithoutInputAndAgainAfterItEnds) {
    tl::LogCapture log;
    IdleHint& h = make({foodStep()});
    EXPECT_EQ(h.currentStep(), 0);
    // 5.8 s stays short of the six seconds and 0.3 s more makes 6.1, which leaves room on both
    // sides for the length of a frame.
    seconds(5.8f);
    EXPECT_FALSE(hand.activeSelf());
    seconds(0.3f);
    ASSERT_TRUE(hand.activeSelf());
    EXPECT_TRUE(h.isShowing());
    // It slides from the food towards the plate.
    frames(20);
    // Strictly between the two ends: the hand has left the food and not yet reached the plate.
    const float x = hand.transform().position().x;
    EXPECT_GT(x, food.transform().position().x);
    EXPECT_LT(x, plate.transform().position().x);
    // It plays for showSeconds, then the idle time counts again from zero.
    seconds(4.0f);
    EXPECT_FALSE(hand.activeSelf());
    // About 9.8 s have passed since the hint began (0.33 + 4 + 5.5), yet it is still hidden, so
    // the time it played did not count as idle time.
    seconds(5.5f);
    EXPECT_FALSE(hand.activeSelf());
    seconds(0.8f);
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_EQ(log.count("IdleHint Hints: hint 0 again (idle)"), 2);
}

TEST_F(IdleHints, InputRestartsTheIdleTimeAndAPressEndsAHint) {
    make({foodStep()});
    seconds(5.0f);
    tapAt({700, -400});  // on nothing
    // Without the restart, 10 s would have gone by and the hint would show. The next 1.2 s bring
    // the time since the tap to just over six.
    seconds(5.0f);
    EXPECT_FALSE(hand.activeSelf()) << "the tap restarted the six seconds";
    seconds(1.2f);
    ASSERT_TRUE(hand.activeSelf());
    events().pointerDown(px(700, -400));
    // Checked before the release, so it is the press alone that ends the hint.
    frame();
    EXPECT_FALSE(hand.activeSelf());
    events().pointerUp(px(700, -400));
    frame();
}

TEST_F(IdleHints, AMissedDragBringsTheHintBackAndADoneStepDoesNot) {
    tl::LogCapture log;
    IdleHint& h = make({foodStep()});
    dragTo(food, {0.0f, 3.0f, 0.0f});  // far from the plate: the food goes home
    // 0.4 s is short of the half second and 0.6 s is past it. Both are far from six seconds, so
    // idle time cannot be what brings the hint.
    seconds(0.4f);
    EXPECT_FALSE(hand.activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(hand.activeSelf()) << "the hint plays half a second after the miss";
    EXPECT_TRUE(log.contains("IdleHint Hints: hint 0 again (miss)"));
    // The press of the next drag ends it; this drop lands and the step is done.
    dragTo(food, plate.transform().position());
    EXPECT_FALSE(food.activeSelf());
    // Longer than the six idle seconds, so a step still open would have shown its hint by now.
    seconds(8.0f);
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_TRUE(h.finished());
}

TEST_F(IdleHints, AStepDoneByManyDragsTakesNoHintFromAMissOnlyFromIdleTime) {
    HintStep pushes = foodStep();
    pushes.hintOnMiss = false;
    make({pushes});
    dragTo(food, {0.0f, 3.0f, 0.0f});
    // Twice the delay after a miss, still without a hint. Another 5.2 s make 6.2 s since the
    // release, and idle time brings it.
    seconds(1.0f);
    EXPECT_FALSE(hand.activeSelf());
    seconds(5.2f);
    EXPECT_TRUE(hand.activeSelf());
}

TEST_F(IdleHints, TheFirstReadyStepThatIsNotDoneIsPlayed) {
    tl::SceneObject& gate = object("Gate", {}, canvas);
    tl::SceneObject& button = image("Button", {400, 300}, {200, 200});
    gate.setActive(false);
    HintStep waiting = foodStep();  // ready only once the gate shows
    waiting.ready.test = HintTest::Active;
    waiting.ready.target = &gate;
    HintStep pulse;
    pulse.hint = HintKind::Pulse;
    pulse.from = &button;
    pulse.seconds = 0.25f;
    IdleHint& h = make({waiting, pulse});
    EXPECT_EQ(h.currentStep(), 1);
    seconds(6.1f);
    // Asks the component, not the hand, because a pulse shows on the button's own scale.
    ASSERT_TRUE(h.isShowing());
    frames(8);
    EXPECT_GT(button.transform().localScale().x, 1.05f) << "the button pulses";
    // Once the first step is ready, it is the current one: the pulse stops, its scale is back.
    gate.setActive(true);
    frame();
    EXPECT_EQ(h.currentStep(), 0);
    EXPECT_FALSE(h.isShowing());
    // Exact equality: the old scale is put back, not just approached.
    EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(h.finished()) << "a step that is never done keeps the component going";
}

TEST_F(IdleHints, AStepOfALaterStageWaitsForEveryStepOfTheEarlierOnes) {
    tl::SceneObject& button = image("Button", {400, 300}, {200, 200});
    tl::SceneObject& other = image("Other", {-400, 300}, {200, 200});
    // Listed first but in stage 1, so that list order and stage order disagree.
    HintStep later;
    later.hint = HintKind::Pulse;
    later.from = &button;
    later.stage = 1;
    HintStep first = foodStep();  // stage 0, listed after the later stage's step
    // The braces fill the check's test, target and value, in that order.
    first.ready = {HintTest::Active, &plate, 1.0f};
    HintStep second = foodStep();
    second.from = &other;
    second.done.target = &other;
    IdleHint& h = make({later, first, second});
    EXPECT_EQ(h.currentStep(), 1);
    plate.setActive(false);  // the first stage-0 step is not ready: the other one is current
    // No frame runs between the changes and these reads, so currentStep() has to answer from the
    // objects as they are at the call.
    EXPECT_EQ(h.currentStep(), 2);
    other.setActive(false);
    // Step 2 is done, while step 1 is neither ready nor done. Stage 0 is therefore still open and
    // holds back step 0.
    EXPECT_EQ(h.currentStep(), -1) << "a stage-0 step is still to do";
    food.setActive(false);
    // Hiding the food completes step 1 although its plate is still hidden: a step counts as done
    // whether or not it is ready.
    EXPECT_EQ(h.currentStep(), 0);
}

TEST_F(IdleHints, StaysQuietWithTheTutorialOffAQuietObjectShownOrAPopupOpen) {
    tl::SceneObject& otherHand = image("ActivityHand", {0, 0}, {160, 160});
    tl::SceneObject& popup = image("Popup", {0, 0}, {800, 600});
    popup.setActive(false);
    popup.addComponent<PopupClose>();
    IdleHint& h = make({foodStep()});
    // Set after the start but well before six seconds have passed, so it is in force when the
    // first hint would be due.
    h.quietWhile = {&otherHand};
    seconds(8.0f);
    EXPECT_FALSE(hand.activeSelf()) << "the activity's own hand shows";
    // One reason for silence is taken away as the next is put in place, so each wait of 8 s tests
    // a single cause.
    otherHand.setActive(false);
    popup.setActive(true);
    seconds(8.0f);
    EXPECT_FALSE(hand.activeSelf()) << "a popup is open";
    popup.setActive(false);
    setTutorial(0);
    seconds(8.0f);
    EXPECT_FALSE(hand.activeSelf()) << "the tutorial toggle is off";
    dragTo(food, {0.0f, 3.0f, 0.0f});
    seconds(1.0f);
    EXPECT_FALSE(hand.activeSelf()) << "not after a miss either";
    // Switched on while the hint was due, it plays once the six seconds have passed again.
    setTutorial(1);
    // 6.5 s since the release of the missed drag, but only 5.5 s since the toggle came on. The
    // hint stays hidden, so the count began again at the toggle.
    seconds(5.5f);
    EXPECT_FALSE(hand.activeSelf());
    seconds(0.7f);
    EXPECT_TRUE(hand.activeSelf());
}

TEST_F(IdleHints, AStepWithoutWhatItNeedsIsLeftOutWithOneLine) {
    tl::LogCapture log;
    HintStep broken = foodStep();
    broken.to = nullptr;
    HintStep noTarget = foodStep();
    noTarget.done.target = nullptr;
    IdleHint& h = make({broken, noTarget});
    EXPECT_TRUE(log.contains("IdleHint Hints: steps[0].to is not set; steps[0] is left out"));
    EXPECT_TRUE(log.contains("IdleHint Hints: steps[1].done.target is not set; steps[1] is left out"));
    // Both steps are out, so no index is current. The messages above still number the steps by
    // their place in the list that was passed in.
    EXPECT_EQ(h.currentStep(), -1);
    frame();
    EXPECT_TRUE(h.finished());
    seconds(7.0f);
    EXPECT_FALSE(hand.activeSelf());
}

// Uses a bare engine without the toolkit fixture and changes one check in place, so every
// expectation depends on the state left by the lines before it.
TEST(HintChecks, EachTestReadsItsObject) {
    tl::Engine engine;
    tl::SceneObject& o = engine.createObject("Thing");
    HintCheck c;
    c.target = &o;
    c.test = HintTest::Active;
    EXPECT_TRUE(c.holds());
    c.test = HintTest::Inactive;
    EXPECT_FALSE(c.holds());
    c.test = HintTest::AlphaAtLeast;
    EXPECT_FALSE(c.holds()) << "no UI group";
    auto& group = o.addComponent<tl::UiGroup>();
    group.setAlpha(0.5f);
    // The limit equals the alpha: at 0.5 AlphaAtLeast holds and AlphaBelow does not, so one of the
    // two is true at the border. Raising the limit to 1.0 turns AlphaBelow true.
    c.value = 0.5f;
    EXPECT_TRUE(c.holds());
    c.test = HintTest::AlphaBelow;
    EXPECT_FALSE(c.holds());
    c.value = 1.0f;
    EXPECT_TRUE(c.holds());
    c.test = HintTest::TakesPointer;
    // A new group blocks the pointer until told otherwise.
    EXPECT_TRUE(c.holds());
    group.setBlocksPointer(false);
    EXPECT_FALSE(c.holds());
    c.test = HintTest::RefusesPointer;
    EXPECT_TRUE(c.holds());
    c.test = HintTest::Destroyed;
    EXPECT_FALSE(c.holds());
    engine.destroy(o);
    // The frame lets the destruction take effect before the target is read again.
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(c.holds());
    c.test = HintTest::Inactive;
    // A destroyed object also counts as inactive, so a step waiting for its object to hide is done
    // when the object is gone.
    EXPECT_TRUE(c.holds());
    c.test = HintTest::None;
    EXPECT_TRUE(c.holds());
}

// Adds a slot whose group lets presses through, which is the state in which Wobble answers. The
// members are initialised in the order they are declared, so slot has to come before the two
// components added to it.
struct Wobbles : IdleHints {
    tl::SceneObject& slot = image("Slot", {300, -200}, {170, 170});
    tl::UiGroup& slotGroup = slot.addComponent<tl::UiGroup>();
    Wobble& wobble = slot.addComponent<Wobble>();

    Wobbles() { slotGroup.setBlocksPointer(false); }
    float angle() const {
        // Brings the angle into a range around zero: 350 becomes -10. A small tilt to either side
        // then reads as small, and the checks for 0 work from both sides.
        float z = slot.transform().eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
};

TEST_F(Wobbles, APressNothingTakesShakesTheThingAndItEndsStraight) {
    frame();
    tapAt({300, -200});
    frames(2);
    EXPECT_GT(std::abs(angle()), 2.0f);
    seconds(0.6f);
    EXPECT_NEAR(angle(), 0.0f, 1e-3f);
    // Outside its rectangle, nothing.
    tapAt({500, -200});
    frames(2);
    EXPECT_NEAR(angle(), 0.0f, 1e-3f);
}

TEST_F(Wobbles, NoShakeWhenTheThingCanBeTakenOrIsNotSeen) {
    frame();
    slotGroup.setBlocksPointer(true);
    // Gives the slot a handler that can take the press, now that its group blocks the pointer
    // again.
    slot.addComponent<tl::PointerEvents>();
    tapAt({300, -200});
    frames(2);
    EXPECT_NEAR(angle(), 0.0f, 1e-3f) << "its handler took the press";
    // Back to letting presses through, so the zero alpha is the only reason left for no shake.
    slotGroup.setBlocksPointer(false);
    slotGroup.setAlpha(0.0f);
    tapAt({300, -200});
    frames(2);
    EXPECT_NEAR(angle(), 0.0f, 1e-3f) << "an invisible thing does not shake";
}

TEST_F(Wobbles, AWobbleBoundToTheIdleHintPlaysTheHintAtOnce) {
    IdleHint& h = make({foodStep()});
    bind(wobble.onWobble, holder, "IdleHint", "Miss");
    tapAt({300, -200});
    // Three frames after the press, far less than the half second a missed drag waits.
    frame();
    EXPECT_TRUE(h.isShowing());
    EXPECT_TRUE(hand.activeSelf());
}

}  // namespace
