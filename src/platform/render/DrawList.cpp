#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

#include "platform/core/Prefetch.h"
#include "platform/render/SpriteList.h"

namespace tl {

// A 100k-sprite frame writes one item per sprite: keep the item from growing unnoticed.
static_assert(sizeof(DrawItem) <= 72 + 3 * sizeof(void*), "DrawItem grew");
// Items are kept between builds and written over or cut off: they own nothing.
static_assert(std::is_trivially_destructible_v<DrawItem>, "DrawItem owns something");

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
    if (gathering_)
        inPlaceItems_.push_back(item);
    else
        nextSlot() = item;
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
            worldInPlace_.push_back({en.drawer, &c->transform(), 0, 0, 0});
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

// A sprite not drawn this build: its item is gone and its placement may miss a move. (Stored to
// only when it changes: an unchanged frame writes no entry.)
inline void forget(SpriteList::Entry& en) {
    if (en.drawn || en.placed) en.drawn = en.placed = false;
}
}  // namespace

void DrawList::addWorldSprites(Engine& e) {
    // The in-place drawables outside every canvas go among the sprites at sorting order 0, by
    // hierarchy: before the first sprite that comes after them. Ranks are read here, after the
    // sources drawn before this layer, so they match the sprites' ranks. Their items are made
    // first, so the sprites' pass can start over (after a sort) without asking for them again.
    for (WorldInPlace& w : worldInPlace_) w.rank = e.hierarchyRank(*w.transform);
    std::stable_sort(worldInPlace_.begin(), worldInPlace_.end(),
                     [](const WorldInPlace& a, const WorldInPlace& b) { return a.rank < b.rank; });
    inPlaceItems_.clear();
    gathering_ = true;
    for (WorldInPlace& w : worldInPlace_) {
        w.begin = inPlaceItems_.size();
        guarded("DrawList", "in-place items", [&] { w.drawer->addDrawItems(*this, 1.0f); });
        w.end = inPlaceItems_.size();
    }
    gathering_ = false;
    const size_t start = cursor_;
    movedRead_.clear();
    while (!placeWorldSprites(e, movedRead_)) {
        // A sortingOrder changed: sort again (every entry keeps what it knew) and start over.
        SpriteList& list = e.system<SpriteList>();
        list.sort(e);
        cursor_ = start;
    }
    // Every sprite under a moved transform has been placed again.
    for (const Transform* t : movedRead_) t->clearMoved();
}

bool DrawList::placeWorldSprites(Engine& e, std::vector<const Transform*>& moved) {
    size_t next = 0;
    auto addWorldUpTo = [&](const SpriteRenderer* s, const Transform* tr) {
        if (next >= worldInPlace_.size()) return;
        const std::uint32_t rank = s && s->sortingOrder == 0 ? e.hierarchyRank(*tr) : 0;
        while (next < worldInPlace_.size() &&
               (!s || s->sortingOrder > 0 || (s->sortingOrder == 0 && worldInPlace_[next].rank < rank))) {
            const WorldInPlace& w = worldInPlace_[next++];
            for (size_t k = w.begin; k < w.end; ++k) nextSlot() = inPlaceItems_[k];
        }
    };
    SpriteList& list = e.system<SpriteList>();
    std::vector<SpriteList::Entry>& entries = list.prepare(e);
    // The renderers' enabled and destroyed flags (the component's line) are read only after a
    // change of any component's flags; otherwise the entries know them.
    const std::uint64_t flagsVersion = e.componentFlagsVersion();
    const bool flagsKept = list.flagsVersion() == flagsVersion;
    // The items the entries remember are this list's (another list builds its own).
    const bool ownItems = list.drawnBy() == this;
    std::vector<SpriteList::Placement>& placements = list.placements();
    const size_t n = entries.size();
    // How far ahead a renderer's and a transform's lines are asked for: the renderers lie apart
    // in memory, and an unchanged sprite costs little beside reading them.
    constexpr size_t kAhead = 24;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            // The renderer's own line, and the component's flags when they are read.
            const SpriteRenderer* ahead = entries[i + kAhead].renderer;
            if (!flagsKept) prefetchRead(reinterpret_cast<const char*>(ahead) + sizeof(void*) * 4);
            prefetchRead(&ahead->sortingOrder);
            prefetchRead(entries[i + kAhead].transform);
        }
        SpriteList::Entry& en = entries[i];
        const SpriteRenderer& s = *en.renderer;
        const Transform& tr = *en.transform;
        if (s.sortingOrder != en.sortingOrder) return false;
        // An entry is stored to only when something changed: an unchanged frame reads the
        // entries, renderers and transforms and writes nothing.
        if (!flagsKept || !en.flagsKnown) {
            const bool on = s.enabled() && !s.isDestroyedComponent();
            if (!en.flagsKnown || en.flagsOn != on) {
                en.flagsOn = on;
                en.flagsKnown = true;
            }
        }
        if (!en.flagsOn || !tr.ownerActiveInHierarchy()) {
            forget(en);
            continue;
        }
        addWorldUpTo(&s, &tr);
        if (!(s.color.a > 0.0f)) {
            forget(en);
            continue;
        }
        // Placed again when it was not placed in the last build, its sprite's size changed, or
        // its transform or an ancestor moved (every moved one is noted, to be cleared after).
        bool place = !en.placed;
        for (const Transform* a = &tr; a; a = a->parent())
            if (a->moved()) {
                place = true;
                if (moved.empty() || moved.back() != a) moved.push_back(a);
            }
        const glm::vec2 spriteSize = s.size();
        if (spriteSize != en.spriteSize) place = true;
        SpriteList::Placement& p = placements[i];
        if (place) {
            DrawItem box;
            const glm::vec2 half = spriteSize * 0.5f;
            placeBox(worldAffine(tr), -half, half, box);
            p = {{box.center.x, box.center.y, worldZ(tr)}, box.size, box.rotation, box.flipX};
            en.spriteSize = spriteSize;
            en.placed = true;
        }
        // Its item is written unless the previous build's item at this place is its own and
        // nothing it was made from changed.
        const auto slot = static_cast<std::uint32_t>(cursor_);
        const bool same = ownItems && en.drawn && en.slot == slot && cursor_ < items_.size() && !place &&
                          s.color == en.color && s.flipX == en.flipX && s.flipY == en.flipY;
        if (same) {
            ++cursor_;
            continue;
        }
        en.slot = slot;
        en.drawn = true;
        DrawItem& it = nextSlot();
        it = DrawItem{};
        it.kind = DrawKind::Sprite;
        it.layer = currentLayer_;
        it.object = &tr.object();
        it.sprite = &s.sprite;
        it.color = glm::clamp(s.color, glm::vec4(0.0f), glm::vec4(1.0f));
        it.flipX = s.flipX != p.mirrored;
        it.flipY = s.flipY;
        it.center = p.center;
        it.size = p.size;
        it.rotation = p.rotation;
        en.color = s.color;
        en.flipX = s.flipX;
        en.flipY = s.flipY;
    }
    addWorldUpTo(nullptr, nullptr);
    list.flagsRead(flagsVersion);
    list.setDrawnBy(this);
    return true;
}

void DrawList::build(Engine& e) {
    // The last build's items stay until written over; what is left past the end goes.
    cursor_ = 0;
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
    items_.resize(cursor_);
}

}  // namespace tl
