#include "toolkit/detail/ShellSounds.h"

namespace toolkit::detail {

void playAudioControlButtonClick() {
    // Filled in with AudioControl.instance->PlayBtnClick() once the game shell is on main.
}

}  // namespace toolkit::detail
