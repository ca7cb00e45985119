/*
 * Asks for a short run of digits spelt as words and raises one of two events with the outcome. Ask
 * draws the digits and opens the panel, Press compares each tap with the next expected digit, and
 * both outcomes go through close before their event is raised.
 */
#include "shell/ParentGate.h"

#include "shell/Settings.h"

namespace {

constexpr const char* kWords[] = {"zero", "one", "two",   "three", "four",
                                  "five", "six", "seven", "eight", "nine"};

}  // namespace

void ParentGate::describe(tl::ClassInfo<ParentGate>& c) {
    c.field("panel", &ParentGate::panel)
        .field("prompt", &ParentGate::prompt)
        .field("onPassed", &ParentGate::onPassed)
        .field("onCancelled", &ParentGate::onCancelled);
    c.method("Ask", &ParentGate::Ask)
        .method("Press", &ParentGate::Press)
        .method("Cancel", &ParentGate::Cancel);
}

std::string ParentGate::spell(const std::vector<int>& digits) {
    std::string s;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i) s += ", ";
        const int d = digits[i];
        // The range test guards the table access: digits 7 and 12 give "seven, ?".
        s += d >= 0 && d <= 9 ? kWords[d] : "?";
    }
    return s;
}

void ParentGate::start() {
    // If Ask ran before start, the panel must stay up.
    if (!asking_ && panel) panel->setActive(false);
}

void ParentGate::Ask() {
    answer_.clear();
    for (int i = 0; i < kDigits; ++i) answer_.push_back(engine().random().range(0, 10));
    entered_ = 0;
    asking_ = true;
    if (tl::isSet(prompt, *this, "prompt")) prompt->setText(spell(answer_));
    if (tl::isSet(panel, *this, "panel")) panel->setActive(true);
}

void ParentGate::Press(int digit) {
    if (!asking_) return;
    if (SettingsManager* s = SettingsManager::Instance.get()) s->BtnClickSnd();
    // The count is tested first so that answer_ is not read past its end.
    if (entered_ >= answer_.size() || digit != answer_[entered_]) {
        Cancel();
        return;
    }
    // For 7, 2, 5 the first two correct taps return here with entered_ at 1 and 2; the third makes
    // it 3 and passes.
    if (++entered_ < answer_.size()) return;
    close();
    onPassed.invoke();
}

void ParentGate::Cancel() {
    if (!asking_) return;
    // Closing first lets a handler call Ask again without the new question being closed
    // afterwards.
    close();
    onCancelled.invoke();
}

void ParentGate::close() {
    asking_ = false;
    entered_ = 0;
    if (panel) panel->setActive(false);
}
