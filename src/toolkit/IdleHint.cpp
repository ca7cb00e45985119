// IdleHint, its steps and their conditions.
#include <string>

#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Hints.h"
#include "toolkit/detail/ShellState.h"

using EM = ExtensionMethods;

namespace tl {

// The table is a function-local static, built on the first call, so the returned reference stays
// valid for later callers.
const std::vector<std::pair<std::string, int>>& EnumNames<HintKind>::get() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"slide", static_cast<int>(HintKind::Slide)},
        {"pulse", static_cast<int>(HintKind::Pulse)},
    };
    return names;
}

const std::vector<std::pair<std::string, int>>& EnumNames<HintTest>::get() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"none", static_cast<int>(HintTest::None)},
        {"active", static_cast<int>(HintTest::Active)},
        {"inactive", static_cast<int>(HintTest::Inactive)},
        {"alphaAtLeast", static_cast<int>(HintTest::AlphaAtLeast)},
        {"alphaBelow", static_cast<int>(HintTest::AlphaBelow)},
        {"takesPointer", static_cast<int>(HintTest::TakesPointer)},
        {"refusesPointer", static_cast<int>(HintTest::RefusesPointer)},
        {"destroyed", static_cast<int>(HintTest::Destroyed)},
    };
    return names;
}

}  // namespace tl

namespace {

// Null, destroyed and inactive objects all count as not shown. Null and destruction are tested
// first, so the hierarchy is asked only about a live object.
bool shown(const tl::SceneObject* o) {
    return o && !o->isDestroyed() && o->activeInHierarchy();
}

// The alpha of the object's own UI group, or false when it has none.
bool groupAlpha(const tl::SceneObject& o, float& alpha) {
    const auto* group = o.getComponent<tl::UiGroup>();
    if (!group) return false;
    alpha = group->alpha();
    return true;
}

}  // namespace

void HintCheck::describe(tl::ClassInfo<HintCheck>& c) {
    c.field("test", &HintCheck::test).field("target", &HintCheck::target).field("value", &HintCheck::value);
}

// Active and Inactive are exact opposites, as are TakesPointer and RefusesPointer, so a missing
// target satisfies the second of each pair. The two alpha tests are not: without a target or a UI
// group both fail. With value 0.5, an alpha of exactly 0.5 passes AlphaAtLeast and fails
// AlphaBelow.
bool HintCheck::holds() const {
    const tl::SceneObject* o = target.get();
    float alpha = 0.0f;
    switch (test) {
        case HintTest::None:
            return true;
        case HintTest::Active:
            return shown(o);
        case HintTest::Inactive:
            return !shown(o);
        case HintTest::AlphaAtLeast:
            return o && groupAlpha(*o, alpha) && alpha >= value;
        case HintTest::AlphaBelow:
            return o && groupAlpha(*o, alpha) && alpha < value;
        case HintTest::TakesPointer:
            return shown(o) && tl::uiGroupBlocksPointer(*o);
        case HintTest::RefusesPointer:
            return !shown(o) || !tl::uiGroupBlocksPointer(*o);
        case HintTest::Destroyed:
            return !o || o->isDestroyed();
    }
    // Reached only when test holds a value that none of the cases handles; such a check does not
    // hold.
    return false;
}

void HintStep::describe(tl::ClassInfo<HintStep>& c) {
    c.field("hint", &HintStep::hint)
        .field("from", &HintStep::from)
        .field("to", &HintStep::to)
        .field("seconds", &HintStep::seconds)
        .field("hintOnMiss", &HintStep::hintOnMiss)
        .field("ready", &HintStep::ready)
        .field("stage", &HintStep::stage)
        .field("done", &HintStep::done);
}

void IdleHint::describe(tl::ClassInfo<IdleHint>& c) {
    c.field("Hand", &IdleHint::Hand)
        .field("steps", &IdleHint::steps)
        .field("quietWhile", &IdleHint::quietWhile)
        .field("idleSeconds", &IdleHint::idleSeconds)
        .field("missSeconds", &IdleHint::missSeconds)
        .field("showSeconds", &IdleHint::showSeconds)
        .field("pulseScale", &IdleHint::pulseScale);
    c.method("Miss", &IdleHint::Miss);
}

// ---------------------------------------------------------------- steps

void IdleHint::start() {
    // Each step starts as usable and the loop withdraws those that lack a reference. The size set
    // here is also what update() compares with steps before it does anything.
    usable_.assign(steps.size(), true);
    for (size_t i = 0; i < steps.size(); ++i) {
        const HintStep& s = steps[i];
        const std::string step = "steps[" + std::to_string(i) + "]";
        // Holds the first missing reference only, because the later checks run while it is still
        // empty. A slide step 2 without from and to logs just "steps[2].from".
        std::string missing;
        if (!s.from) missing = step + ".from";
        if (missing.empty() && s.hint == HintKind::Slide && !s.to) missing = step + ".to";
        if (missing.empty() && s.hint == HintKind::Slide && !Hand) missing = "Hand";
        if (missing.empty() && s.ready.test != HintTest::None && !s.ready.target)
            missing = step + ".ready.target";
        // An unset target would satisfy Inactive, RefusesPointer and Destroyed at once, and the
        // step would count as done before anything happened.
        if (missing.empty() && s.done.test != HintTest::None && !s.done.target)
            missing = step + ".done.target";
        if (missing.empty()) continue;
        usable_[i] = false;
        tl::dataLog(*this, missing + " is not set; " + step + " is left out");
    }
    tl::EventSystem& events = tl::EventSystem::of(engine());
    // Take the counters as they stand, so that input from before the start is not seen as new by
    // the first update.
    seenInputs_ = events.pointerInputs();
    seenDrags_ = events.dragsEnded();
    seenPresses_ = events.lastPress().count;
}

// An index beyond usable_ is not usable, which also covers calls made before start() has filled
// it.
bool IdleHint::usable(size_t i) const {
    return i < usable_.size() && usable_[i];
}

// A step left out counts as done, otherwise its stage would hold back the higher ones for good. A
// usable step whose done test is None is never done, so finished_ stays false while there is one.
bool IdleHint::isDone(size_t i) const {
    if (!usable(i)) return true;
    const HintCheck& done = steps[i].done;
    return done.test != HintTest::None && done.holds();
}

int IdleHint::currentStep() const {
    // The lowest stage with a step not done yet: steps of higher stages wait for it.
    bool any = false;
    // Means something only once any is set, so the lowest stage may be above or below 0.
    int open = 0;
    for (size_t i = 0; i < steps.size(); ++i)
        if (!isDone(i) && (!any || steps[i].stage < open)) {
            open = steps[i].stage;
            any = true;
        }
    // Within the open stage the first ready step in list order wins. With stages 0, 0, 1 and step
    // 0 done, open is 0 and step 1 is returned if ready; if it is not, the result is -1 and step 2
    // still waits.
    for (size_t i = 0; i < steps.size(); ++i)
        if (!isDone(i) && steps[i].stage <= open && steps[i].ready.holds()) return static_cast<int>(i);
    return -1;
}

// One reason is enough to be quiet. Entries of quietWhile that are empty or destroyed do not
// count, since shown() is false for them.
bool IdleHint::quiet() {
    if (!toolkit::detail::tutorialOn(engine()) || toolkit::detail::popupOpen(engine()) ||
        engine().screenCovered())
        return true;
    for (const auto& o : quietWhile)
        if (shown(o.get())) return true;
    return false;
}

// ---------------------------------------------------------------- each frame

void IdleHint::update() {
    // The sizes differ before start() has run or after steps was resized; the indices used below
    // would then not match usable_.
    if (usable_.size() != steps.size()) return;
    tl::EventSystem& events = tl::EventSystem::of(engine());
    const float dt = engine().time().deltaTime;

    // The counters are compared and stored before the early returns below, so input made while
    // finished or quiet is not taken for new input later.
    const bool input = events.pointerInputs() != seenInputs_;
    seenInputs_ = events.pointerInputs();
    const bool pressed = events.lastPress().count != seenPresses_;
    seenPresses_ = events.lastPress().count;
    const bool dragEnded = events.dragsEnded() != seenDrags_;
    seenDrags_ = events.dragsEnded();

    // Every step done: nothing to hint. Looked at again each frame, since a room may hide the
    // things of its next stage for a moment between two stages.
    finished_ = true;
    // Stops at the first step still to do; an empty list leaves finished_ true.
    for (size_t i = 0; i < steps.size() && finished_; ++i) finished_ = isDone(i);
    if (finished_) {
        stopShowing();
        idle_ = 0.0f;
        // A negative missIn_ means that no miss is pending; from 0 up it is the seconds left until
        // its hint.
        missIn_ = -1.0f;
        return;
    }

    // Kept because lastStep_ is overwritten below, while the miss test needs the step of the
    // previous update.
    const int before = lastStep_;
    const int cur = currentStep();
    // A drag that ended with the same step still to do is a miss; its hint comes once the
    // dropped thing had time to go home (a drop that completes the step a moment later is none).
    if (dragEnded && cur >= 0 && cur == before && steps[static_cast<size_t>(cur)].hintOnMiss) {
        missIn_ = missSeconds;
        missStep_ = cur;
    }
    if (cur != lastStep_) {
        // Progress: the idle time starts again, and a miss of the earlier step is moot.
        lastStep_ = cur;
        idle_ = 0.0f;
        // Miss() may already have recorded the new step, in which case its request is kept.
        if (missStep_ != cur) missIn_ = -1.0f;
    }
    // Pointer input of any kind restarts the idle time, but only a new press ends a hint that is
    // playing.
    if (input) idle_ = 0.0f;
    if (pressed) stopShowing();

    // A pending miss is dropped too, so after a quiet spell the full idle time has to pass again.
    if (cur < 0 || quiet()) {
        stopShowing();
        idle_ = 0.0f;
        missIn_ = -1.0f;
        return;
    }
    if (showing_ >= 0) {
        // The step changed under the hint: end it and fall through, so the idle time already
        // counts in this frame.
        if (showing_ != cur) {
            stopShowing();
        } else {
            // A miss while the hint plays lets it play its whole time again.
            if (missIn_ >= 0.0f && missStep_ == cur) {
                missIn_ = -1.0f;
                shown_ = 0.0f;
            }
            shown_ += dt;
            if (shown_ >= showSeconds) {
                stopShowing();
                // The hint comes back after another full idleSeconds, because idle time does not
                // count while it plays.
                idle_ = 0.0f;
            }
            return;
        }
    }
    // Never while the child holds something down.
    if (events.isPressed()) return;
    if (missIn_ >= 0.0f) {
        // With missSeconds 0.5 and frames of 0.2 s this runs 0.3, 0.1, -0.1, and the hint shows in
        // the third frame.
        missIn_ -= dt;
        if (missIn_ <= 0.0f) {
            missIn_ = -1.0f;
            if (missStep_ == cur) {
                show(cur, "miss");
                return;
            }
        }
    }
    idle_ += dt;
    if (idle_ >= idleSeconds) show(cur, "idle");
}

void IdleHint::Miss() {
    // Played by the next update, after the press that led here has been seen.
    const int cur = currentStep();
    if (cur < 0) return;
    // Zero counts as pending, so the next update that gets as far as the countdown uses it up at
    // once.
    missIn_ = 0.0f;
    missStep_ = cur;
}

// Update does not run while disabled, so the hand or the pulse has to be ended here.
void IdleHint::onDisable() {
    stopShowing();
}

// ---------------------------------------------------------------- playing a hint

void IdleHint::show(int step, const char* why) {
    // Must come before pulseRest_ is read below: a pulse still running would leave its enlarged
    // scale as the new rest scale.
    stopShowing();
    const HintStep& s = steps[static_cast<size_t>(step)];
    tl::SceneObject* from = s.from.get();
    // The object may have gone since start() checked it. Leaving before showing_ is set means
    // stopShowing() has nothing to undo.
    if (!from) return;
    tl::dataLog(*this, "hint " + std::to_string(step) + " again (" + why + ")");
    idle_ = 0.0f;
    shown_ = 0.0f;
    showing_ = step;
    if (s.hint == HintKind::Slide) {
        EM::arrowhandAnim(Hand, s.from, s.to, s.seconds);
        return;
    }
    // Remembered for stopShowing(). A rest scale of 0.5 with pulseScale 1.2 pulses to 0.6 in x and
    // y; z keeps its value.
    pulseRest_ = from->transform().localScale();
    EM::scaleToLoop(from, pulseRest_.x * pulseScale, pulseRest_.y * pulseScale, pulseRest_.z, s.seconds);
}

void IdleHint::stopShowing() {
    // Makes repeated calls harmless, which update() relies on when it stops on a press and again
    // when quiet.
    if (showing_ < 0) return;
    const HintStep& s = steps[static_cast<size_t>(showing_)];
    showing_ = -1;
    if (s.hint == HintKind::Slide) {
        if (Hand) EM::HideHand(Hand);
        return;
    }
    if (tl::SceneObject* from = s.from.get()) {
        // The looping tween has to end before the scale is put back, or its next step would
        // overwrite it.
        tl::stopTweens(*from, tl::TweenKind::Scale);
        from->transform().setLocalScale(pulseRest_);
    }
}
