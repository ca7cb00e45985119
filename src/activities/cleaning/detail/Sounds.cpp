/*
 * Looks up the shared settings manager and uses the caller's flag to keep a missing one to a
 * single log line.
 */
#include "activities/cleaning/detail/Sounds.h"

#include "platform/core/SceneData.h"
#include "shell/Settings.h"

namespace cleaning::detail {

SettingsManager* settings(const tl::Component& c, bool& reported) {
    SettingsManager* s = SettingsManager::Instance.get();
    if (!s && !reported) {
        reported = true;
        tl::dataLog(c, "no SettingsManager in the scene; its sounds are skipped");
    }
    return s;
}

}  // namespace cleaning::detail
