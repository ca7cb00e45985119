#pragma once
// Internal to the toolkit: the one place where the pointer components reach the game shell's
// sound objects, so that the toolkit's other files do not depend on the shell's headers.

namespace toolkit::detail {

/// AudioControl.PlayBtnClick on the current AudioControl instance; nothing when there is none.
void playAudioControlButtonClick();

}  // namespace toolkit::detail
