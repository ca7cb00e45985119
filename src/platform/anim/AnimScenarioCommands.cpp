/*
 * Checks from a scenario script which state an Animator layer is in. The handler validates the
 * arguments, finds the object and its Animator, then compares currentStateName with the expected
 * name; each failing step puts its own message in err and returns false.
 */
#include "platform/anim/AnimScenarioCommands.h"

#include <cstdlib>

#include "platform/anim/Animator.h"
#include "platform/scenario/ScenarioRunner.h"

namespace tl {

void registerAnimScenarioCommands(ScenarioRunner& runner) {
    runner.addCommand(
        "expect state", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
            r.countCheck();
            const char* usage = "usage: expect state PATH STATE [LAYER]";
            if (a.size() != 2 && a.size() != 3) return err = usage, false;
            long layer = 0;
            if (a.size() == 3) {
                char* end = nullptr;
                layer = std::strtol(a[2].c_str(), &end, 10);
                // An empty argument needs its own test, as strtol leaves end at the terminator
                // there too. With "2x" end stops at the x, so the usage is returned.
                if (a[2].empty() || !end || *end != '\0' || layer < 0 || layer > 7) return err = usage, false;
            }
            SceneObject* o = r.engine().findIncludingInactive(a[0]);
            if (!o) return err = "no object " + a[0], false;
            Animator* an = o->getComponent<Animator>();
            if (!an) return err = a[0] + " has no Animator", false;
            const std::string& got = an->currentStateName(static_cast<int>(layer));
            if (got != a[1])
                return err = "found " + (got.empty() ? std::string("no state") : "\"" + got + "\""), false;
            return true;
        });
}

}  // namespace tl
