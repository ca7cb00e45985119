#pragma once
// Registration of the UI and render component types, and installation of their systems.
//   registerUiTypes(registry)   Canvas, RectTransform, UiGroup, Image, Text, Button, Toggle,
//                               Slider, ScrollView, PointerEvents, Camera, SpriteRenderer
//   installUi(engine)           Screen, EventSystem (Input), DrawList (Draw), GuiSystem (Gui)
namespace tl {

class Registry;
class Engine;

/// Registers every component type of the UI and render modules.
void registerUiTypes(Registry& registry);
/// Creates the UI systems of an engine in their phases (safe to call more than once).
void installUi(Engine& engine);

}  // namespace tl
