#pragma once
// Internal to the toolkit: what the hint components read of the game shell's state, in one
// place, so that the toolkit's other files do not depend on the shell's headers.
namespace tl {
class Engine;
}

namespace toolkit::detail {

/// True when the settings' tutorial toggle is on (the stored "MiniTutor" is 1, its default).
bool tutorialOn(tl::Engine& e);
/// True while a popup of the shell (settings panel, exit dialog, offer, parent gate) is open.
bool popupOpen(tl::Engine& e);

}  // namespace toolkit::detail
