/*
 * Turns the UI hierarchy into draw items whenever the draw list calls the source registered in
 * of(). From there control goes to addCanvases, which sorts the in-place drawables by object, and
 * then to walkUi, which recurses through each canvas. The walk carries the accumulated transform
 * and group alpha downward and appends items in visiting order. The sort has to come first,
 * because walkUi finds an object's drawables by binary search.
 */
#include "platform/ui/CanvasDrawing.h"

#include <algorithm>
#include <functional>

#include "platform/render/DrawList.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiTree.h"

namespace tl {
namespace {

// The in-place drawables under the canvases, by object (listing order kept among one object's).
using InPlaceByObject = std::vector<InPlaceItem>;

// std::less gives a total order over unrelated pointers, which the built-in < does not promise.
// The sort and the search must both use this comparison.
bool byObject(const InPlaceItem& a, const InPlaceItem& b) {
    return std::less<const SceneObject*>()(a.object, b.object);
}

void walkUi(DrawList& out, const InPlaceByObject& inPlace, const SceneObject& obj, const Affine2& world,
            float parentAlpha) {
    const uitree::NodeParts parts = uitree::partsOf(obj);
    const float groupAlpha = parentAlpha * parts.groupAlpha;
    // Alpha only multiplies on the way down, so a zero here hides the whole subtree.
    if (groupAlpha <= 0.0f) return;
    for (int i = 0; i < parts.graphicCount; ++i) {
        const Graphic& g = *parts.graphics[i];
        const float a = groupAlpha * g.drawnAlpha() * std::clamp(g.color.a, 0.0f, 1.0f) *
                        std::clamp(g.tint.a, 0.0f, 1.0f);
        // The negated test also skips a NaN alpha. Group alpha 0.5, drawn alpha 1, colour alpha
        // 0.8 and tint alpha 0.5 give 0.2.
        if (!(a > 0.0f)) continue;
        DrawItem it;
        it.object = &obj;
        it.color = glm::vec4(glm::vec3(g.color) * glm::vec3(g.tint), a);
        glm::vec2 lo, hi;
        uitree::graphicRect(parts, g, lo, hi);
        if (auto* img = dynamic_cast<const Image*>(&g)) {
            if (img->fillMethod != FillMethod::None && !(img->fillAmount > 0.0f)) continue;
            it.kind = DrawKind::Image;
            // Only the address is stored, here and for the text below, so the graphic must outlive
            // the item.
            it.sprite = &img->sprite;
            it.fillMethod = img->fillMethod;
            it.fillOrigin = img->fillOrigin;
            it.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
            it.fillClockwise = img->fillClockwise;
        } else if (auto* txt = dynamic_cast<const Text*>(&g)) {
            if (txt->text.empty()) continue;
            it.kind = DrawKind::Text;
            it.text = &txt->text;
            it.fontSize = static_cast<float>(txt->fontSize) * glm::length(world.c1);
            it.align = txt->alignment;
        } else {
            it.kind = DrawKind::Image;  // another graphic: a plain quad
        }
        placeBox(world, lo, hi, it);
        out.add(std::move(it));
    }
    // Effects on the object (particles) come after its graphics, before its children.
    if (!inPlace.empty()) {
        // The probe's null drawer has no effect, since byObject compares objects alone.
        const auto [first, last] =
            std::equal_range(inPlace.begin(), inPlace.end(), InPlaceItem{&obj, nullptr}, byObject);
        for (auto it = first; it != last; ++it) {
            const DrawsInPlace* d = it->drawer;
            guarded("CanvasDrawing", "in-place items", [&] { d->addDrawItems(out, groupAlpha); });
        }
    }
    for (Transform* ct : obj.transform().children()) {
        const SceneObject& child = ct->object();
        if (!child.activeSelf() || child.isDestroyed()) continue;
        walkUi(out, inPlace, child, world.then(localAffine(*ct)), groupAlpha);
    }
}

}  // namespace

CanvasDrawing& CanvasDrawing::of(Engine& e) {
    // Finding the system first keeps repeated calls from registering the source again.
    if (CanvasDrawing* existing = e.findSystem<CanvasDrawing>()) return *existing;
    CanvasDrawing& drawing = e.system<CanvasDrawing>();
    DrawList& list = DrawList::of(e);
    list.addSource(DrawList::kUiLayer, [&e](DrawList& l) { addCanvases(e, l); });
    // What lies below a canvas is the canvas's to draw, its effects too.
    list.setDrawnByCanvas([](const SceneObject& o) {
        // The climb starts at the object itself, so a canvas's own object counts too.
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (t->object().getComponent<Canvas>()) return true;
        return false;
    });
    return drawing;
}

void CanvasDrawing::addCanvases(Engine& e, DrawList& list) {
    InPlaceByObject inPlace = list.canvasInPlace();
    // Must be stable: items of one object compare equal, and a plain sort could reorder them.
    std::stable_sort(inPlace.begin(), inPlace.end(), byObject);
    for (Canvas* c : Canvas::inDrawOrder(e))
        walkUi(list, inPlace, c->object(), worldAffine(c->transform()), 1.0f);
}

}  // namespace tl
