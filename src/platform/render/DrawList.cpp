#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiTree.h"

namespace tl {
namespace {

using uitree::Affine2;

// Centre, size, rotation and mirroring of a local box under a 2D map.
void placeBox(const Affine2& a, const glm::vec2& lo, const glm::vec2& hi, DrawItem& it) {
    glm::vec2 c = a.apply((lo + hi) * 0.5f);
    it.center = {c.x, c.y, 0.0f};
    glm::vec2 ext = hi - lo;
    it.size = {ext.x * glm::length(a.c0), ext.y * glm::length(a.c1)};
    glm::vec2 xAxis = a.c0;
    if (a.det() < 0.0f) {
        // Mirrored: read it as a flip along x of the turned quad.
        it.flipX = !it.flipX;
        xAxis = -xAxis;
    }
    it.rotation = glm::degrees(std::atan2(xAxis.y, xAxis.x));
}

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
        walkUi(out, child, world.then(uitree::localAffine(*ct)), groupAlpha);
    }
}

}  // namespace

int DrawList::addSource(int order, Source fn) {
    int id = nextId_++;
    sources_.push_back({id, order, std::move(fn)});
    return id;
}

void DrawList::removeSource(int id) {
    std::erase_if(sources_, [id](const SourceEntry& s) { return s.id == id; });
}

void DrawList::add(DrawItem item) {
    item.layer = currentLayer_;
    items_.push_back(std::move(item));
}

size_t DrawList::count(DrawKind k) const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [k](const DrawItem& i) { return i.kind == k; }));
}

void DrawList::addWorldSprites(Engine& e) {
    for (SpriteRenderer* s : SpriteRenderer::inDrawOrder(e)) {
        if (!(s->color.a > 0.0f)) continue;
        DrawItem it;
        it.kind = DrawKind::Sprite;
        it.object = &s->object();
        it.sprite = s->sprite;
        it.color = glm::clamp(s->color, glm::vec4(0.0f), glm::vec4(1.0f));
        it.flipX = s->flipX;
        it.flipY = s->flipY;
        glm::vec2 half = s->size() * 0.5f;
        placeBox(uitree::worldAffine(s->transform()), -half, half, it);
        it.center.z = s->transform().position().z;
        add(std::move(it));
    }
}

void DrawList::addCanvases(Engine& e) {
    for (Canvas* c : Canvas::inDrawOrder(e))
        walkUi(*this, c->object(), uitree::worldAffine(c->transform()), 1.0f);
}

void DrawList::build(Engine& e) {
    items_.clear();
    ++builds_;
    // Built-in layers first at their order, then the sources (stable by order).
    struct Step {
        int order;
        int rank;  // 0: built-in, then sources in the order they were added
        int sourceId;
        int builtin;  // 0 world, 1 ui, -1 a source
    };
    std::vector<Step> steps{{kWorldLayer, 0, 0, 0}, {kUiLayer, 0, 0, 1}};
    int rank = 1;
    for (const SourceEntry& s : sources_) steps.push_back({s.order, rank++, s.id, -1});
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.order != b.order ? a.order < b.order : a.rank < b.rank;
    });
    // A source may add or remove sources while it runs; run from a copy.
    std::vector<SourceEntry> sources = sources_;
    for (const Step& st : steps) {
        currentLayer_ = st.order;
        if (st.builtin == 0) {
            addWorldSprites(e);
        } else if (st.builtin == 1) {
            addCanvases(e);
        } else {
            auto it = std::find_if(sources.begin(), sources.end(),
                                   [&](const SourceEntry& s) { return s.id == st.sourceId; });
            if (it != sources.end() && it->fn) guarded("DrawList", "source", [&] { it->fn(*this); });
        }
    }
    currentLayer_ = 0;
}

}  // namespace tl
