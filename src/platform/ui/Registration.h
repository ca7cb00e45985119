#pragma once
// Registration of the UI component types, and installation of the UI and drawing systems.
//   registerUiTypes(registry)   Canvas, RectTransform, UiGroup, Image, Text, Button, Toggle,
//                               Slider, ScrollView, PointerEvents
//   installUi(engine)           Screen, EventSystem (Input), DrawList (Draw) with the canvases as
//                               its UI source (CanvasDrawing), GuiSystem (Gui)
// Its scenario commands: UiScenarioCommands.h.
namespace tl {

class Registry;
class Engine;

/// Registers every component type of platform/ui.
void registerUiTypes(Registry& registry);
/// Creates the UI systems of an engine in their phases (safe to call more than once).
void installUi(Engine& engine);

}  // namespace tl
