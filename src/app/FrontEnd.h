#pragma once
// The desktop front end of the program, wherever this build keeps it:
//   makeDesktopBackend           the SDL back end; null with a message printed when the build has
//                                none or its module cannot be loaded
//   registerFrontEndCommands     the front end's scenario commands (`screenshot FILE`)
// The desktop program keeps the front end in a module (teddylane-sdl.so) loaded on first use, so
// that a headless run maps none of SDL's libraries: from the installed place
// (../<libdir>/teddylane from the program's folder) when there is one, else from the program's
// folder (a build tree).
// Other builds (the web page, the tests) link it in; builds without SDL have none.
#include <memory>
#include <string>

namespace tl {
class Backend;
class ScenarioRunner;
}  // namespace tl

namespace app {

/// The desktop back end, or null with one line printed on standard error saying why.
std::unique_ptr<tl::Backend> makeDesktopBackend();
/// Adds the front end's scenario commands to a runner (none in a build without it); in the
/// desktop program each loads the module when a script first uses it.
void registerFrontEndCommands(tl::ScenarioRunner& runner);
/// True when this build has a desktop front end (linked in or as a module).
bool hasDesktopFrontEnd();

}  // namespace app
