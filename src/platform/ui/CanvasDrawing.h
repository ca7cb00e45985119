#pragma once
// The UI's part of the draw list: the canvases, added as the draw list's source at
// DrawList::kUiLayer.
//   CanvasDrawing   the engine system that adds that source once (installUi creates it)
#include "platform/core/Engine.h"

namespace tl {

class DrawList;

/// Adds every canvas to the engine's draw list: canvases by sorting order, then hierarchy; inside
/// a canvas, hierarchy order (parent before children, siblings in order, an object's graphics in
/// component order, then its in-place drawables, such as a particle effect, times the UI groups'
/// alpha). Items whose alpha comes out 0 and inactive objects are left out. It also tells the
/// draw list that what lies below a canvas is drawn here, not in the world layer.
class CanvasDrawing : public System {
  public:
    /// The engine's canvas drawing; the first call adds the draw list's UI source.
    static CanvasDrawing& of(Engine& e);

    /// Appends the items of every canvas to `list`.
    static void addCanvases(Engine& e, DrawList& list);
};

}  // namespace tl
