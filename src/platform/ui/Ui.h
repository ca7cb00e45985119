#pragma once
// The UI module, in one include:
//   Canvas, RectTransform, UiGroup          layout and groups (Layout.h)
//   Graphic, Image, Text, effectiveAlpha    what UI objects draw (Graphic.h)
//   Selectable, Button, Toggle, Slider, ScrollView   controls (Controls.h)
//   PointerData, PointerHandler, PointerEvents, Key, KeyHandler   pointer and key hooks (Pointer.h)
//   EventSystem                             pointer routing and the input queue (EventSystem.h)
//   Gui, HeadlessGui, GuiSystem             immediate-mode debug UI (Gui.h)
//   CanvasDrawing                           the canvases as the draw list's UI layer (CanvasDrawing.h)
//   kMinTargetSize, checkTargetSizes        the size check of pointer targets (TargetSizes.h)
//   registerUiTypes, installUi              registration (Registration.h)
//   registerUiScenarioCommands              tap, drag, slider, key, gui, expect alpha (UiScenarioCommands.h)
// Coordinates: window pixels have their origin at the top left, y down; world units are
// shared by UI and world objects (100 canvas pixels = 1 world unit).
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Registration.h"
#include "platform/ui/TargetSizes.h"
#include "platform/ui/UiScenarioCommands.h"
