/*
 * Adds the UI component types and the target size check to a registry, and separately brings up
 * the UI systems of an engine.
 */
#include "platform/ui/Registration.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/TargetSizes.h"

namespace tl {

void registerUiTypes(Registry& r) {
    r.add<Canvas>();
    r.add<RectTransform>();
    r.add<UiGroup>();
    r.add<LayoutGroup>();
    r.add<Image>();
    r.add<Text>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<Slider>();
    r.add<ScrollView>();
    r.add<PointerEvents>();
    r.addSceneCheck("target sizes", checkTargetSizes);
}

void installUi(Engine& e) {
    // The results are ignored: each call is made so that the system exists in this engine.
    Screen::of(e);
    EventSystem::of(e);
    DrawList::of(e);
    CanvasDrawing::of(e);
    GuiSystem::of(e);
}

}  // namespace tl
