/*
 * Wraps two lookups, the shared settings manager and an object's Animator, so that a missing one
 * costs a log line and a skipped step. switchAnimator and playState both go through animatorOf and
 * leave out their Animator calls when it returns null.
 */
#include "activities/common/ActivityData.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/SceneData.h"
#include "shell/Settings.h"

namespace activitydetail {

SettingsManager* sceneSound(const tl::Component& c, bool& reported) {
    SettingsManager* s = SettingsManager::Instance.get();
    if (!s && !reported) {
        reported = true;
        tl::dataLog(c, "no SettingsManager in the scene; its sounds are skipped");
    }
    return s;
}

tl::Animator* animatorOf(const tl::Component& c, tl::SceneObject& obj, std::string_view field) {
    tl::Animator* a = obj.getComponent<tl::Animator>();
    if (!a) tl::dataLog(c, std::string(field) + " has no Animator");
    return a;
}

void switchAnimator(const tl::Component& c, tl::SceneObject& obj, bool on, std::string_view field) {
    if (tl::Animator* a = animatorOf(c, obj, field)) a->setEnabled(on);
}

void playState(const tl::Component& c, tl::SceneObject& obj, std::string_view state, std::string_view field) {
    obj.setActive(true);
    if (tl::Animator* a = animatorOf(c, obj, field)) {
        // Undoes an earlier switchAnimator that froze this Animator, before the state is started.
        a->setEnabled(true);
        a->play(state, 0, 0.0f);
    }
}

}  // namespace activitydetail
