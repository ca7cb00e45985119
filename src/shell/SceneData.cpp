/*
 * Shows an object and restarts one state of its Animator; activation comes first, so the object
 * appears even when it has no Animator.
 */
#include "shell/SceneData.h"

#include "platform/anim/Animator.h"

namespace shelldetail {

void playState(tl::SceneObject& obj, std::string_view state, const tl::Component& c, std::string_view field) {
    obj.setActive(true);
    auto* anim = obj.getComponent<tl::Animator>();
    if (!anim) {
        tl::dataLog(c, std::string(field) + " has no Animator to play \"" + std::string(state) + "\"");
        return;
    }
    anim->setEnabled(true);
    anim->play(state, 0, 0.0f);
}

}  // namespace shelldetail
