// ArrowAnimate.
#include <string>

#include "toolkit/ExtensionMethods.h"
#include "toolkit/PointerComponents.h"
#include "toolkit/detail/Require.h"

// Sets an arrow sprite in motion: enabling the component can recolour it and give it its second
// sprite, and update keeps it swinging between its place and the target.
void ArrowAnimate::describe(tl::ClassInfo<ArrowAnimate>& c) {
    c.field("moveToObj", &ArrowAnimate::moveToObj)
        .field("Arrow", &ArrowAnimate::Arrow)
        .field("isAnimate", &ArrowAnimate::isAnimate)
        .field("isColorChange", &ArrowAnimate::isColorChange)
        .field("AnimSpeed", &ArrowAnimate::AnimSpeed)
        .field("arrowSprs", &ArrowAnimate::arrowSprs)
        .field("ArrowColor", &ArrowAnimate::ArrowColor);
}

void ArrowAnimate::onEnable() {
    if (!isColorChange) return;
    // Recolouring needs the arrow and entry 1 of the sprites; without them nothing changes.
    const std::string who = tl::who(*this);
    if (!Arrow) {
        tl::log(who + ": Arrow is not set");
        return;
    }
    // The sprite used is entry 1, so a list holding just entry 0 is refused here as well.
    if (arrowSprs.size() < 2) {
        tl::log(who + ": arrowSprs has no entry 1 (" + std::to_string(arrowSprs.size()) + " entries)");
        return;
    }
    ExtensionMethods::SetColor(Arrow, ArrowColor);
    ExtensionMethods::SetSprite(Arrow, arrowSprs[1], 100.0f, true);
}

void ArrowAnimate::update() {
    if (!isAnimate || !Arrow) return;
    if (!moveToObj) {
        if (!reportedNoTarget_) tl::log(tl::who(*this) + ": moveToObj is not set");
        reportedNoTarget_ = true;
        return;
    }
    // Clearing the flag lets a target that goes missing again be logged once more, while a lasting
    // gap gives one line instead of one per frame.
    reportedNoTarget_ = false;
    // Asking again every frame is fine because the tween facility drops a request identical to the
    // running one.
    ExtensionMethods::moveToLoop(Arrow, Arrow, moveToObj, AnimSpeed);
}
