/*
 * Gives scenario scripts two commands over the engine's preference store, one that checks a key
 * and one that writes it. Both work on Prefs::of for the runner's engine, so a check sees an
 * earlier set at once, before any save. A check turns the stored value into text, which serves
 * both for comparing and for the "found" message. A handler reports failure by filling err and
 * returning false.
 */
#include "platform/prefs/PrefsScenario.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/prefs/Prefs.h"
#include "platform/scenario/ScenarioRunner.h"

namespace tl {
namespace {

// The stored value as text, and whether the key exists. Integers are written in decimal,
// floats with up to 6 significant digits.
bool storedText(const Prefs& p, const std::string& key, std::string& out, bool& isFloat, float& f) {
    if (!p.hasKey(key)) return false;
    isFloat = false;
    // A getter returns its default when the key holds another type, so two different defaults come
    // back equal only if an int is really stored. For a stored text the calls give 1 and 2, and
    // the probe moves on.
    if (p.getInt(key, 1) == p.getInt(key, 2)) {
        out = std::to_string(p.getInt(key));
        return true;
    }
    if (p.getFloat(key, 1.0f) == p.getFloat(key, 2.0f)) {
        isFloat = true;
        f = p.getFloat(key);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
        out = buf;
        return true;
    }
    out = p.getString(key);
    return true;
}

}  // namespace

void registerPrefsScenarioCommands(ScenarioRunner& runner) {
    runner.addCommand("expect pref",
                      [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
                          // Counted before the arguments are checked, so a malformed expectation
                          // counts too.
                          r.countCheck();
                          if (a.size() != 2) return err = "usage: expect pref KEY VALUE|none", false;
                          const Prefs& p = Prefs::of(r.engine());
                          std::string text;
                          bool isFloat = false;
                          float f = 0;
                          bool has = storedText(p, a[0], text, isFloat, f);
                          if (a[1] == "none") {
                              if (has) return err = "found " + text, false;
                              return true;
                          }
                          if (!has) return err = "the key is not stored", false;
                          // Floats compare as numbers within an absolute 1e-4: a stored 0.5
                          // accepts 0.50005 but not 0.501. Anything else must match character for
                          // character, so an int 7 accepts "7" but not "07".
                          if (isFloat) {
                              char* end = nullptr;
                              float want = std::strtof(a[1].c_str(), &end);
                              if (end && *end == '\0' && std::fabs(want - f) <= 1e-4f) return true;
                          } else if (text == a[1]) {
                              return true;
                          }
                          return err = "found " + text, false;
                      });
    runner.addCommand("set pref", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        const char* usage = "usage: set pref KEY int|float|text VALUE";
        if (a.size() != 3) return err = usage, false;
        Prefs& p = Prefs::of(r.engine());
        const std::string& v = a[2];
        char* end = nullptr;
        if (a[1] == "int") {
            const long n = std::strtol(v.c_str(), &end, 10);
            // An empty value needs its own test, since strtol would give 0 with end already at the
            // terminator. "12x" stops at the x, and 2147483648 is out of range.
            if (v.empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX)
                return err = "not a 32-bit integer: " + v, false;
            p.setInt(a[0], static_cast<int>(n));
        } else if (a[1] == "float") {
            const float f = std::strtof(v.c_str(), &end);
            if (v.empty() || *end != '\0') return err = "not a number: " + v, false;
            p.setFloat(a[0], f);
        } else if (a[1] == "text") {
            p.setString(a[0], v);
        } else {
            return err = usage, false;
        }
        return true;
    });
}

}  // namespace tl
