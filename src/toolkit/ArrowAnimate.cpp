// ArrowAnimate.
#include <string>

#include "toolkit/ExtensionMethods.h"
#include "toolkit/PointerComponents.h"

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
    const std::string who = "ArrowAnimate \"" + object().path() + "\": ";
    if (!Arrow) {
        tl::log(who + "Arrow is not set; the arrow is not recoloured");
        return;
    }
    if (arrowSprs.size() < 2) {
        tl::log(who + "arrowSprs has " + std::to_string(arrowSprs.size()) +
                " entries, entry 1 is needed to recolour; the arrow is not recoloured");
        return;
    }
    ExtensionMethods::SetColor(Arrow, ArrowColor);
    ExtensionMethods::SetSprite(Arrow, arrowSprs[1], 100.0f, true);
}

void ArrowAnimate::update() {
    if (!isAnimate || !Arrow) return;
    if (!moveToObj) {
        if (!reportedNoTarget_)
            tl::log("ArrowAnimate \"" + object().path() +
                    "\": moveToObj is not set; the arrow does not swing");
        reportedNoTarget_ = true;
        return;
    }
    reportedNoTarget_ = false;
    ExtensionMethods::moveToLoop(Arrow, Arrow, moveToObj, AnimSpeed);
}
