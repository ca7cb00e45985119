#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Prefetch.h"
#include "platform/render/SpriteRenderer.h"

namespace tl {

// A 100k-sprite frame writes one item per sprite: keep the item from growing unnoticed.
static_assert(sizeof(DrawItem) <= 72 + 3 * sizeof(void*), "DrawItem grew");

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

void DrawList::addInPlace(Component& c, const DrawsInPlace& drawer) {
    for (const InPlaceEntry& en : inPlace_)
        if (en.component.get() == &c) return;
    inPlace_.push_back({Ref<Component>(&c), &drawer});
}

void DrawList::sortInPlace(Engine&) {
    std::erase_if(inPlace_, [](const InPlaceEntry& en) { return !en.component; });
    canvasInPlace_.clear();
    worldInPlace_.clear();
    for (const InPlaceEntry& en : inPlace_) {
        const Component* c = en.component.get();
        if (!c->isActiveAndEnabled()) continue;
        if (drawnByCanvas_ && drawnByCanvas_(c->object()))
            canvasInPlace_.push_back({&c->object(), en.drawer});
        else
            worldInPlace_.push_back({en.drawer, &c->transform(), 0});
    }
}

namespace {
// The world z of a transform's origin: T + R (S p) up the parents. The same map as the
// transform's matrix, without building one matrix per ancestor (a 2D turn leaves z exact).
float worldZ(const Transform& t) {
    glm::vec3 p = t.localPosition();
    for (const Transform* a = t.parent(); a; a = a->parent())
        p = a->localPosition() + a->localRotation() * (a->localScale() * p);
    return p.z;
}
}  // namespace

void DrawList::addWorldSprites(Engine& e) {
    // The in-place drawables outside every canvas go among the sprites at sorting order 0, by
    // hierarchy: before the first sprite that comes after them. Ranks are read here, after the
    // sources drawn before this layer, so they match the sprites' ranks.
    for (WorldInPlace& w : worldInPlace_) w.rank = e.hierarchyRank(*w.transform);
    std::stable_sort(worldInPlace_.begin(), worldInPlace_.end(),
                     [](const WorldInPlace& a, const WorldInPlace& b) { return a.rank < b.rank; });
    size_t next = 0;
    auto addWorldUpTo = [&](const SpriteRenderer* s, const Transform* tr) {
        if (next >= worldInPlace_.size()) return;
        const std::uint32_t rank = s && s->sortingOrder == 0 ? e.hierarchyRank(*tr) : 0;
        while (next < worldInPlace_.size() &&
               (!s || s->sortingOrder > 0 || (s->sortingOrder == 0 && worldInPlace_[next].rank < rank))) {
            const DrawsInPlace* d = worldInPlace_[next++].drawer;
            guarded("DrawList", "in-place items", [&] { d->addDrawItems(*this, 1.0f); });
        }
    };
    const auto& order = SpriteRenderer::drawOrder(e);
    items_.reserve(items_.size() + order.size());
    constexpr size_t kAhead = 8;  // how far ahead a renderer's lines are asked for
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size()) {
            const auto* ahead = reinterpret_cast<const char*>(order[i + kAhead].renderer);
            prefetchRead(ahead);
            prefetchRead(ahead + 64);
        }
        const SpriteRenderer& s = *order[i].renderer;
        const Transform& tr = *order[i].transform;
        addWorldUpTo(&s, &tr);
        if (!(s.color.a > 0.0f)) continue;
        DrawItem& it = items_.emplace_back();  // filled in place: no item is copied
        it.kind = DrawKind::Sprite;
        it.layer = currentLayer_;
        it.object = &tr.object();
        it.sprite = &s.sprite;
        it.color = glm::clamp(s.color, glm::vec4(0.0f), glm::vec4(1.0f));
        it.flipX = s.flipX;
        it.flipY = s.flipY;
        const glm::vec2 half = s.size() * 0.5f;
        placeBox(worldAffine(tr), -half, half, it);
        it.center.z = worldZ(tr);
    }
    addWorldUpTo(nullptr, nullptr);
}

void DrawList::build(Engine& e) {
    items_.clear();
    ++builds_;
    sortInPlace(e);
    // Built-in layers first at their order, then the sources (stable by order).
    struct Step {
        int order;
        int rank;  // 0: built-in, then sources in the order they were added
        int sourceId;
        int builtin;  // 0 world, -1 a source
    };
    std::vector<Step> steps{{kWorldLayer, 0, 0, 0}};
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
        } else {
            auto it = std::find_if(sources.begin(), sources.end(),
                                   [&](const SourceEntry& s) { return s.id == st.sourceId; });
            if (it != sources.end() && it->fn) guarded("DrawList", "source", [&] { it->fn(*this); });
        }
    }
    currentLayer_ = 0;
}

}  // namespace tl
