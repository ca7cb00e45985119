#pragma once
// Hints that come back, and things that answer a press, both placed in scene data so that an
// activity's own components need not know about them.
//   IdleHint   an ordered list of hint steps. The current step is the first one that is ready and
//              not done; after idleSeconds without pointer input, or missSeconds after a drag that
//              ended without the current step getting done (a miss), it plays that step's hint
//              again for showSeconds: the hand slides from one object to another, or an object
//              pulses. It stays quiet while the settings' tutorial toggle ("MiniTutor") is off, a
//              popup or a full-screen advert is up, or an object of quietWhile shows (the
//              activity's own hint hand, its end popup), and plays nothing while every step is
//              done.
//              Each hint played is one line "IdleHint <path>: hint <n> again (idle|miss)".
//   HintStep   one step: how the hint shows (HintKind), when it is ready and done, its stage
//   HintCheck  a condition on an object (HintTest): shown, hidden, its UI group's alpha, whether
//              it takes the pointer, destroyed
//   Wobble     a short rotation shake when the child presses the object while nothing takes the
//              press (a thing that cannot be taken yet); onWobble lets the scene play the hint
//
// Both poll the event system's history (EventSystem::lastPress, pointerInputs, dragsEnded) in
// update, so they see presses that no handler takes and drags of any component.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"

/// How a hint step shows.
enum class HintKind {
    Slide,  ///< the hint hand slides from `from` to `to`, again and again
    Pulse,  ///< `from` grows and shrinks about its own scale
};

/// A condition on an object.
enum class HintTest {
    None,            ///< no condition: always ready; as `done`, the step is never done
    Active,          ///< the object is shown (active in the hierarchy)
    Inactive,        ///< the object is hidden or gone
    AlphaAtLeast,    ///< the alpha of the object's own UI group is at least `value`
    AlphaBelow,      ///< the alpha of the object's own UI group is below `value`
    TakesPointer,    ///< the object is shown and no UI group on it or above blocks the pointer
    RefusesPointer,  ///< the object is hidden, or a UI group on it or above blocks the pointer
    Destroyed,       ///< the object (set in the scene) has been destroyed
};

namespace tl {
/// Names of the hint kinds in scene data: "slide", "pulse".
template <>
struct EnumNames<HintKind> {
    static const std::vector<std::pair<std::string, int>>& get();
};
/// Names of the tests in scene data: "none", "active", "inactive", "alphaAtLeast", "alphaBelow",
/// "takesPointer", "refusesPointer", "destroyed".
template <>
struct EnumNames<HintTest> {
    static const std::vector<std::pair<std::string, int>>& get();
};
}  // namespace tl

/// A condition on one object of the scene.
struct HintCheck {
    TL_STRUCT(HintCheck);
    /// What is tested.
    HintTest test = HintTest::None;
    /// The object tested (needed by every test but None).
    tl::Ref<tl::SceneObject> target;
    /// The alpha the alpha tests compare with, 0..1.
    float value = 1.0f;

    /// Whether the condition holds now (None holds). An object without the UI group an alpha test
    /// needs fails the test.
    bool holds() const;
};

/// One step of an IdleHint.
struct HintStep {
    TL_STRUCT(HintStep);
    /// How the hint shows.
    HintKind hint = HintKind::Slide;
    /// Where the hand starts (Slide), or what pulses (Pulse).
    tl::Ref<tl::SceneObject> from;
    /// Where the hand goes (Slide only).
    tl::Ref<tl::SceneObject> to;
    /// Seconds of one slide of the hand, or of one grow or shrink of the pulse.
    float seconds = 1.0f;
    /// Whether a missed drag plays the hint (off for steps done by many drags, like pushing a
    /// slider from end to end until a bar is full).
    bool hintOnMiss = true;
    /// The step can be played only while this holds (test None: always).
    HintCheck ready;
    /// The step can be played only once every step of a lower stage is done; the steps of one
    /// stage may be done in any order (the pieces of a garden before its new plants).
    int stage = 0;
    /// The step is done while this holds (test None: never).
    HintCheck done;
};

/// Plays the current step's hint again when the child seems stuck (see the header's index).
class IdleHint : public tl::Component {
    TL_COMPONENT(IdleHint);

  public:
    /// The hand the slides move (an instance of the HintHand prefab of its own).
    tl::Ref<tl::SceneObject> Hand;
    /// The steps, in the order the activity asks for them.
    std::vector<HintStep> steps;
    /// While any of these shows, no hint plays and the idle time starts again.
    std::vector<tl::Ref<tl::SceneObject>> quietWhile;
    /// Seconds of game time without pointer input (or since the step changed) before a hint.
    float idleSeconds = 6.0f;
    /// Seconds after a missed drag before the hint plays (the dropped thing goes home first).
    float missSeconds = 0.5f;
    /// Seconds one hint plays; a press ends it sooner.
    float showSeconds = 4.0f;
    /// How much a pulse grows the object (1.15: 15 per cent).
    float pulseScale = 1.15f;

    /// Checks the steps (one line per step that cannot be played; such a step is left out).
    void start() override;
    /// Watches the pointer, the steps and the quiet conditions; plays and ends hints.
    void update() override;
    /// Stops a hint that is playing.
    void onDisable() override;
    /// Plays the current step's hint now, as after a miss (for scene bindings, e.g. a Wobble).
    void Miss();

    /// Index of the current step (the first ready and not done), or -1 when there is none.
    int currentStep() const;
    /// True while a hint plays.
    bool isShowing() const { return showing_ >= 0; }
    /// True while every step is done (no hint then plays).
    bool finished() const { return finished_; }

  private:
    bool usable(size_t i) const;
    bool isDone(size_t i) const;
    bool quiet();
    void show(int step, const char* why);
    void stopShowing();

    std::vector<bool> usable_;
    int showing_ = -1;
    int lastStep_ = -1;
    float idle_ = 0.0f;
    float shown_ = 0.0f;
    float missIn_ = -1.0f;
    int missStep_ = -1;
    glm::vec3 pulseRest_{1.0f};
    std::uint64_t seenInputs_ = 0;
    std::uint64_t seenPresses_ = 0;
    std::uint64_t seenDrags_ = 0;
    bool finished_ = false;
};

/// A short rotation shake that answers a press on the object when nothing takes the press: the
/// object is shown and visible, the press lies inside its rectangle, and no handler took it (its
/// UI group blocks the pointer, or it has no handler yet).
class Wobble : public tl::Component {
    TL_COMPONENT(Wobble);

  public:
    /// What turns (the object itself when not set).
    tl::Ref<tl::SceneObject> shake;
    /// Size of the shake in degrees about z (the first swing reaches a little over half of it).
    float degrees = 16.0f;
    /// Seconds the shake lasts; it ends where it started.
    float seconds = 0.5f;
    /// Raised at each wobble (scenes bind the IdleHint's Miss to it).
    tl::SceneEvent onWobble;

    /// Starts from the presses already handled.
    void start() override;
    /// Looks at the last press.
    void update() override;
    /// Shakes now (for scene bindings); a shake under way is not restarted.
    void Shake();

  private:
    bool contains(const glm::vec3& world) const;
    std::uint64_t seenPresses_ = 0;
};
