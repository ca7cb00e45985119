#pragma once
// A parent gate: before something a child should not do alone (leave the game, start a rewarded
// video), the gate asks for three digits spelt out as words ("seven, two, five") on a keypad of
// digits. An adult reads and taps them in a second; a child who cannot read does not find them by
// chance (one in a thousand). A wrong digit, the close button, a tap outside or the back key close
// the gate and leave the child where it was (`onCancelled`); the right three run `onPassed`.
// Scene data places it (the ParentGate prefab): `panel` is shown while asking, `prompt` the
// label with the words, the keypad's buttons are bound to Press(digit).
//   ParentGate   Ask(), Press(digit), Cancel(), asking(), answer()
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

/// The gate itself; one per use in the scene.
class ParentGate : public tl::Component {
    TL_COMPONENT(ParentGate);

  public:
    /// Number of digits asked for.
    static constexpr int kDigits = 3;

    /// The gate's panel (hidden until Ask).
    tl::Ref<tl::SceneObject> panel;
    /// The label that spells the digits out.
    tl::Ref<tl::Text> prompt;
    /// Raised when the three digits were tapped in order.
    tl::SceneEvent onPassed;
    /// Raised when the gate closed without them.
    tl::SceneEvent onCancelled;

    /// Hides the panel.
    void start() override;
    /// Draws three new digits (the engine's generator) and shows the panel with them spelt out.
    void Ask();
    /// A keypad button (0 to 9): the next digit, or a wrong one, which cancels.
    void Press(int digit);
    /// Closes the gate without passing (close button, tap outside, back key).
    void Cancel();
    /// True while the panel is up.
    bool asking() const { return asking_; }
    /// The digits asked for, in order (for tests and the log).
    const std::vector<int>& answer() const { return answer_; }
    /// "seven, two, five" for the digits 7, 2, 5.
    static std::string spell(const std::vector<int>& digits);

  private:
    void close();
    std::vector<int> answer_;
    size_t entered_ = 0;
    bool asking_ = false;
};
