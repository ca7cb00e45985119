/*
 * Looks up the shared settings manager; the caller owns the flag, so repeated misses log one line
 * per flag, not per call.
 */
#include "activities/bedroom/detail/Sound.h"

#include "shell/Settings.h"

namespace bedroomdetail {

SettingsManager* sceneSound(const tl::Component& c, bool& reported) {
    SettingsManager* s = SettingsManager::Instance.get();
    if (!s && !reported) {
        reported = true;
        tl::dataLog(c, "no SettingsManager in the scene; its sounds are skipped");
    }
    return s;
}

}  // namespace bedroomdetail
