#include "platform/prefs/PrefsScenario.h"

#include <cmath>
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
                          if (isFloat) {
                              char* end = nullptr;
                              float want = std::strtof(a[1].c_str(), &end);
                              if (end && *end == '\0' && std::fabs(want - f) <= 1e-4f) return true;
                          } else if (text == a[1]) {
                              return true;
                          }
                          return err = "found " + text, false;
                      });
}

}  // namespace tl
