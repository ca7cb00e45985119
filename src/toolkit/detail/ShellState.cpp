/*
 * Turns the stored tutorial preference and the shell's open popups into two yes-or-no answers,
 * keeping no state between calls.
 */
#include "toolkit/detail/ShellState.h"

#include "platform/prefs/Prefs.h"
#include "shell/GameState.h"
#include "shell/PopupClose.h"

namespace toolkit::detail {

bool tutorialOn(tl::Engine& e) {
    // Any stored value other than 1 counts as off.
    return readPrefInt(tl::Prefs::of(e), PrefKeys::MiniTutor) == 1;
}

bool popupOpen(tl::Engine& e) {
    return PopupClose::anyOpen(e);
}

}  // namespace toolkit::detail
