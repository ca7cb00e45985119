#pragma once
// The page around the web build (internal; see SdlBackend.h for the index). Only the web build
// has these; the page's script (web/pre.js) answers them.
//   canvasSize            the page's canvas in CSS pixels
//   firstFramePresented   the page hides its loading note and notes the time
//   persistData           the data folder goes on to the browser's storage (the page queues and
//                         retries; nothing is copied while the stored data could not be read)
//   gameEnded             the page says that the game has ended
// Queries for the page and its tests, answered into Module.tlAnswer (a string):
//   _tl_web_scene()              the active scene's name
//   _tl_web_screen_point(path)   "x y", the centre of an active object in canvas CSS pixels, or ""
//   _tl_web_text(path)           the text of the label at path, or ""
#include <glm/glm.hpp>

namespace tl::sdl::web {

/// The size the page gives the canvas, in CSS pixels; (0, 0) when it has none.
glm::ivec2 canvasSize();
/// Tells the page that the first frame is on screen.
void firstFramePresented();
/// Asks the page to copy the data folder to the browser's storage.
void persistData();
/// Tells the page that the game has ended (the loop is stopped).
void gameEnded();

}  // namespace tl::sdl::web
