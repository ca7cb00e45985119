/*
 * Tests each scene reference or list entry before using it, so a gap in the scene data costs one
 * step; nothing is remembered between calls.
 */
#include "activities/kitchen/detail/KitchenData.h"

#include <string>

#include "platform/core/SceneData.h"
#include "toolkit/ExtensionMethods.h"

namespace kitchendetail {

void show(const tl::Component& c, const tl::Ref<tl::SceneObject>& r, bool on, std::string_view field) {
    if (tl::isSet(r, c, field)) r->setActive(on);
}

void showEntry(const tl::Component& c, const ObjList& list, int n, bool on, std::string_view field) {
    if (tl::SceneObject* o = tl::entry(list, n, c, field)) o->setActive(on);
}

const tl::Sprite* spriteAt(const tl::Component& c, const std::vector<tl::Sprite>& list, int n,
                           std::string_view field) {
    // Has to pass before the cast below, which would turn an n of -1 into a huge index.
    if (!tl::hasEntry(list, n, c, field)) return nullptr;
    const tl::Sprite& s = list[static_cast<size_t>(n)];
    if (s.empty()) {
        tl::dataLog(c, std::string(field) + "[" + std::to_string(n) + "] is not set");
        return nullptr;
    }
    // Points into the caller's list, so it dangles once that vector reallocates or is destroyed.
    return &s;
}

void guide(const tl::Component& c, const tl::Ref<tl::SceneObject>& hand, tl::SceneObject* from,
           tl::SceneObject* to) {
    // The hand is tested first, so an unset one is reported even when an end is null too.
    if (!tl::isSet(hand, c, "Hand") || !from || !to) return;
    ExtensionMethods::arrowhandAnim(hand, from, to, kHandSeconds);
}

void hideHand(const tl::Ref<tl::SceneObject>& hand) {
    if (hand) ExtensionMethods::HideHand(hand);
}

}  // namespace kitchendetail
