#pragma once
// The game's icon, drawn by the game itself: `teddylane --icon FILE`.
//   kIconTemplate   the template the icon is drawn from (assets/prefabs/AppIcon.json)
//   kIconSize       the side of the picture in pixels
//   drawIcon        draws the template off-screen into a square PNG
// The template is a 1080 x 1080 canvas; a camera whose view is exactly that square draws it, so
// nothing of the 1920 x 1080 screen's letter-box shows.
#include <string>

namespace tl {
class Backend;
class Engine;
}  // namespace tl

namespace app {

/// Resource path of the icon's template (under assets/prefabs).
inline constexpr const char* kIconTemplate = "AppIcon";
/// Width and height of the icon picture in pixels (the largest of the usual desktop sizes).
inline constexpr int kIconSize = 256;

/// Puts a copy of the icon template and a camera framing it into `engine` (which has its scene
/// reader installed) and has `backend` draw one frame of it into `file`. Returns the exit code:
/// 0 when the picture was written, 1 (after a message) otherwise.
int drawIcon(tl::Engine& engine, tl::Backend& backend, const std::string& file);

}  // namespace app
