#include "platform/ui/CanvasDrawing.h"

#include <algorithm>

#include "platform/render/DrawList.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiTree.h"

namespace tl {
namespace {

void walkUi(DrawList& out, const SceneObject& obj, const Affine2& world, float parentAlpha) {
    const uitree::NodeParts parts = uitree::partsOf(obj);
    const float groupAlpha = parentAlpha * parts.groupAlpha;
    if (groupAlpha <= 0.0f) return;
    for (int i = 0; i < parts.graphicCount; ++i) {
        const Graphic& g = *parts.graphics[i];
        const float a = groupAlpha * g.drawnAlpha() * std::clamp(g.color.a, 0.0f, 1.0f) *
                        std::clamp(g.tint.a, 0.0f, 1.0f);
        if (!(a > 0.0f)) continue;
        DrawItem it;
        it.object = &obj;
        it.color = glm::vec4(glm::vec3(g.color) * glm::vec3(g.tint), a);
        glm::vec2 lo, hi;
        uitree::graphicRect(parts, g, lo, hi);
        if (auto* img = dynamic_cast<const Image*>(&g)) {
            if (img->fillMethod != FillMethod::None && !(img->fillAmount > 0.0f)) continue;
            it.kind = DrawKind::Image;
            it.sprite = img->sprite;
            it.fillMethod = img->fillMethod;
            it.fillOrigin = img->fillOrigin;
            it.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
            it.fillClockwise = img->fillClockwise;
        } else if (auto* txt = dynamic_cast<const Text*>(&g)) {
            if (txt->text.empty()) continue;
            it.kind = DrawKind::Text;
            it.text = txt->text;
            it.fontSize = static_cast<float>(txt->fontSize) * glm::length(world.c1);
            it.align = txt->alignment;
        } else {
            it.kind = DrawKind::Image;  // another graphic: a plain quad
        }
        placeBox(world, lo, hi, it);
        out.add(std::move(it));
    }
    for (Transform* ct : obj.transform().children()) {
        const SceneObject& child = ct->object();
        if (!child.activeSelf() || child.isDestroyed()) continue;
        walkUi(out, child, world.then(localAffine(*ct)), groupAlpha);
    }
}

}  // namespace

CanvasDrawing& CanvasDrawing::of(Engine& e) {
    if (CanvasDrawing* existing = e.findSystem<CanvasDrawing>()) return *existing;
    CanvasDrawing& drawing = e.system<CanvasDrawing>();
    DrawList::of(e).addSource(DrawList::kUiLayer, [&e](DrawList& list) { addCanvases(e, list); });
    return drawing;
}

void CanvasDrawing::addCanvases(Engine& e, DrawList& list) {
    for (Canvas* c : Canvas::inDrawOrder(e)) walkUi(list, c->object(), worldAffine(c->transform()), 1.0f);
}

}  // namespace tl
