/*
 * Forwards the button click sound to the current AudioControl, if there is one.
 */
#include "toolkit/detail/ShellSounds.h"

#include "shell/Audio.h"

namespace toolkit::detail {

void playAudioControlButtonClick() {
    if (AudioControl* audio = AudioControl::instance.get()) audio->PlayBtnClick();
}

}  // namespace toolkit::detail
