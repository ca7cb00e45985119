/*
 * Keeps enabled graphics in the list that the pointer's hit test scans, and works out their size
 * and alpha. onEnable() enters a graphic in PointerTargets; onDisable() or the destructor takes it
 * out through targets_, which is null for one never enabled.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/SpriteTable.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiTree.h"

namespace tl {

namespace {
float clamp01(float v) {
    // NaN needs its own test because std::clamp would pass it through.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void Graphic::describe(ClassInfo<Graphic>& c) {
    c.field("color", &Graphic::color)
        .field("alpha", &Graphic::alpha)
        .field("pointerTarget", &Graphic::pointerTarget);
    c.method("setAlpha", &Graphic::setAlpha);
}

void Graphic::onEnable() {
    engine().system<uitree::PointerTargets>().add(*this);
}

void Graphic::onDisable() {
    if (targets_) targets_->remove(*this);
}

Graphic::~Graphic() {
    // Freed without onDisable (the engine going away, a discarded scene): leave the list.
    if (targets_) targets_->remove(*this);
}

RectTransform* Graphic::rectTransform() const {
    RectTransform* r = rect_.get();
    // A missing rectangle is looked up again on each call, so one added later is found; a
    // destroyed one is replaced the same way.
    if (!r || r->isDestroyedComponent()) {
        r = getComponent<RectTransform>();
        rect_ = r;
    }
    return r;
}

void Graphic::setAlpha(float a) {
    alpha = clamp01(a);
}

float Graphic::drawnAlpha() const {
    // Clamped again on reading because alpha is a public field that can be set without setAlpha().
    return clamp01(alpha);
}

void Image::describe(ClassInfo<Image>& c) {
    c.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise);
    c.method("setFillAmount", &Image::setFillAmount).method("setNativeSize", &Image::setNativeSize);
}

void Image::setFillAmount(float f) {
    fillAmount = clamp01(f);
}

glm::vec2 Image::naturalSize() const {
    if (sprite.empty()) return {0.0f, 0.0f};
    // A 200 x 100 sprite at 50 pixels per unit gives 400 x 200 canvas pixels. Without a positive
    // ratio 100 is used, which keeps the pixel size.
    float ppu = sprite.pixelsPerUnit() > 0.0f ? sprite.pixelsPerUnit() : 100.0f;
    return glm::vec2(static_cast<float>(sprite.width()), static_cast<float>(sprite.height())) / ppu *
           Canvas::kPixelsPerUnit;
}

void Image::setNativeSize() {
    if (auto* rt = getComponent<RectTransform>()) rt->setSize(naturalSize());
}

void Text::describe(ClassInfo<Text>& c) {
    c.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
    c.method("setText", &Text::setText);
}

float effectiveAlpha(const SceneObject& obj) {
    if (!obj.activeInHierarchy()) return 0.0f;
    float a = uiGroupAlpha(obj);
    for (auto* g : obj.getComponents<Graphic>()) {
        // Disabled graphics are passed over and the first enabled one decides: group 0.5, drawn
        // alpha 0.8 and colour alpha 0.5 give 0.2.
        if (!g->enabled()) continue;
        a *= g->drawnAlpha() * clamp01(g->color.a);
        break;
    }
    return a;
}

}  // namespace tl

namespace tl {
void Image::setAnimatedSprite(std::string_view id) {
    // An animator may repeat the same frame id; returning here spares the table lookup and
    // building the path text.
    if (id == sprite.id()) return;
    if (Sprite s = engine().system<SpriteTable>().findForUse(id, "Image on " + object().path())) sprite = s;
}
}  // namespace tl
