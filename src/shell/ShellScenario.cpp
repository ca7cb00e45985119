/*
 * Lets scenario scripts read and set the shell's shared statics, check the settings panel and
 * trigger sound operations. Each phrase is bound to a handler that receives the words after it and
 * returns true on success, or false with the reason in err. The statics go through one name table,
 * so "set static" and "expect static" accept the same names. The expect handlers count their check
 * before looking at the arguments, so a badly written one is counted too.
 */
#include "shell/ShellScenario.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/scenario/ScenarioRunner.h"
#include "shell/GameState.h"
#include "shell/Settings.h"

namespace {

using Args = std::vector<std::string>;
using Slot = std::variant<std::string*, bool*, int*>;

// The pointer type held in slot decides how the value is parsed and printed.
struct Static {
    const char* name;
    Slot slot;
};

// Holds addresses, not copies, so reads see the current value. The table is built on the first
// call and lives until exit, which keeps the pointers from findStatic valid.
const std::vector<Static>& statics() {
    static const std::vector<Static> all = {
        {"CommonManager.IsGameMode", &CommonManager::IsGameMode},
        {"CommonManager.isCleanCompleted", &CommonManager::isCleanCompleted},
        {"CommonManager.isDishMake", &CommonManager::isDishMake},
        {"CommonManager.kitchenId", &CommonManager::kitchenId},
        {"CommonManager.IsHallCleanup", &CommonManager::IsHallCleanup},
        {"TempVars.playGroundValue[0]", &TempVars::playGroundValue[0]},
        {"TempVars.playGroundValue[1]", &TempVars::playGroundValue[1]},
        {"TempVars.playgroundCount", &TempVars::playgroundCount},
        {"TempVars.playgroundTemp", &TempVars::playgroundTemp},
        {"TempVars.Checkvars", &TempVars::Checkvars},
        {"TempVars.BallHit", &TempVars::BallHit},
        {"TempVars.popvar", &TempVars::popvar},
    };
    return all;
}

// The name must match exactly, index included, as in "TempVars.playGroundValue[1]". On a miss err
// is already filled, so callers just return false.
const Static* findStatic(const std::string& name, std::string& err) {
    for (const Static& s : statics())
        if (name == s.name) return &s;
    err = "no shared static " + name;
    return nullptr;
}

// Prints numbers in plain form: after setting an int to "007", the text to expect is "7".
std::string textOf(const Slot& slot) {
    if (auto* s = std::get_if<std::string*>(&slot)) return **s;
    if (auto* b = std::get_if<bool*>(&slot)) return **b ? "true" : "false";
    return std::to_string(*std::get<int*>(slot));
}

// A refused value leaves the static unchanged, because nothing is written until the text has been
// accepted.
bool assign(const Slot& slot, const std::string& value) {
    if (auto* s = std::get_if<std::string*>(&slot)) {
        **s = value;
        return true;
    }
    if (auto* b = std::get_if<bool*>(&slot)) {
        if (value != "true" && value != "false") return false;
        **b = value == "true";
        return true;
    }
    int v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // For "12x" the parse yields 12 and stops at the x, so the end test rejects it. Empty text and
    // numbers too large for an int fail through ec.
    if (ec != std::errc() || end != value.data() + value.size()) return false;
    *std::get<int*>(slot) = v;
    return true;
}

bool expectMode(tl::ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    // The comma operator stores the message first and then makes false the returned value.
    if (a.size() != 1) return err = "usage: expect mode TEXT", false;
    if (CommonManager::IsGameMode != a[0]) return err = "found \"" + CommonManager::IsGameMode + "\"", false;
    return true;
}

bool setStatic(tl::ScenarioRunner&, const Args& a, std::string& err) {
    if (a.size() != 2) return err = "usage: set static CLASS.FIELD VALUE", false;
    const Static* s = findStatic(a[0], err);
    if (!s) return false;
    if (!assign(s->slot, a[1])) return err = "\"" + a[1] + "\" does not fit " + a[0], false;
    return true;
}

bool expectStatic(tl::ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    if (a.size() != 2) return err = "usage: expect static CLASS.FIELD VALUE", false;
    const Static* s = findStatic(a[0], err);
    if (!s) return false;
    std::string got = textOf(s->slot);
    if (got != a[1]) return err = "found " + got, false;
    return true;
}

bool expectSettings(tl::ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    const char* usage =
        "usage: expect settings open|closed|spinning|still | music|sound VALUE | vibrate|tutorial true|false";
    SettingsManager* m = SettingsManager::Instance.get();
    if (a.empty()) return err = usage, false;
    if (!m) return err = "no settings manager in the scene", false;
    const std::string& what = a[0];
    // Compares the actual state with the word asked for: for "closed" the wanted value is false,
    // so an open panel fails with "found open".
    auto state = [&](bool got, const char* on, const char* off) {
        if (got != (what == on)) return err = std::string("found ") + (got ? on : off), false;
        return true;
    };
    if (a.size() == 1 && (what == "open" || what == "closed"))
        return state(m->settingsOpen(), "open", "closed");
    if (a.size() == 1 && (what == "spinning" || what == "still"))
        return state(m->rotating(), "spinning", "still");
    if (a.size() == 2 && (what == "music" || what == "sound")) {
        const tl::Ref<tl::Slider>& s = what == "music" ? m->BGMSlider : m->soundSlider;
        char* end = nullptr;
        float want = std::strtof(a[1].c_str(), &end);
        // Text such as "0.5x" leaves end at the x and is refused. Empty text would leave end on
        // the terminator and pass as 0, hence its own test.
        if (a[1].empty() || !end || *end != '\0') return err = usage, false;
        if (!s) return err = "the settings manager has no " + what + " slider", false;
        // The tolerance absorbs float rounding: wanting 0.5 accepts 0.505 but not 0.52.
        if (std::fabs(s->value - want) > 0.01f) return err = "found " + std::to_string(s->value), false;
        return true;
    }
    if (a.size() == 2 && (what == "vibrate" || what == "tutorial") && (a[1] == "true" || a[1] == "false")) {
        const tl::Ref<tl::Toggle>& t = what == "vibrate" ? m->VibrateToggle : m->TutorialToggle;
        if (!t) return err = "the settings manager has no " + what + " toggle", false;
        if (t->isOn != (a[1] == "true"))
            return err = std::string("found ") + (t->isOn ? "true" : "false"), false;
        return true;
    }
    // Reached by unknown words, a wrong number of words, or a toggle value other than true or
    // false, such as "vibrate yes".
    return err = usage, false;
}

bool soundCommand(tl::ScenarioRunner&, const Args& a, std::string& err) {
    if (a.empty() || a.size() > 2) return err = "usage: sound OPERATION [N]", false;
    SettingsManager* m = SettingsManager::Instance.get();
    if (!m) return err = "no settings manager in the scene", false;
    tl::Arg arg;
    if (a.size() == 2) {
        int n = 0;
        auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), n);
        if (ec != std::errc() || end != a[1].data() + a[1].size())
            return err = "usage: sound OPERATION [N]", false;
        arg = n;
    }
    // Success means the operation was found by name, not that a sound was heard: without an audio
    // manager the sound operations return quietly.
    if (!tl::callMethod(*m, a[0], arg)) return err = "SettingsManager has no operation " + a[0], false;
    return true;
}

}  // namespace

void registerShellScenarioCommands(tl::ScenarioRunner& runner) {
    runner.addCommand("expect mode", expectMode);
    runner.addCommand("set static", setStatic);
    runner.addCommand("expect static", expectStatic);
    runner.addCommand("expect settings", expectSettings);
    runner.addCommand("sound", soundCommand);
}
