/*
 * Keeps a list of enabled canvases and sorts it for drawing, hands scene-data positions to
 * transforms, combines group settings along the parent chain, and lines up children in rows or
 * columns. RectTransform::pos is a one-way hand-over: NaN means nothing is pending, and the
 * transform's local x and y then hold the position. Group values are recomputed from the hierarchy
 * on each query, so no cache has to be refreshed when a group changes or an object moves to
 * another parent.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Order.h"

namespace tl {
namespace {

/// Registry of the canvases that were ever enabled (pruned as they die), so drawing and hit
/// tests need not scan every object for canvases.
class CanvasList : public System {
  public:
    void add(Canvas& c) {
        // A canvas that is enabled again comes through here again; a second entry would make
        // inDrawOrder return it twice.
        for (auto& r : list)
            if (r.get() == &c) return;
        list.emplace_back(&c);
    }
    std::vector<Ref<Canvas>> list;
};

}  // namespace

// ---------------------------------------------------------------- Canvas

void Canvas::describe(ClassInfo<Canvas>& c) {
    c.field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::awake() {
    // Scales multiply down the hierarchy, so scaling a nested canvas too would give 0.01 * 0.01 =
    // 0.0001 units per pixel.
    if (!isNested()) transform().setLocalScale(glm::vec3(kUnitsPerPixel, kUnitsPerPixel, kUnitsPerPixel));
}

void Canvas::onEnable() {
    engine().system<CanvasList>().add(*this);
}

bool Canvas::isNested() const {
    // Starts at the parent, otherwise every canvas would find itself and count as nested.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().getComponent<Canvas>()) return true;
    return false;
}

std::vector<Canvas*> Canvas::inDrawOrder(Engine& e) {
    auto& reg = e.system<CanvasList>();
    // Must run before the loop below, which uses r.get() without a null test.
    std::erase_if(reg.list, [](const Ref<Canvas>& r) { return !r; });
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (auto& r : reg.list) {
        Canvas* c = r.get();
        if (!c->isActiveAndEnabled() || c->isNested()) continue;
        entries.push_back({c, hierarchyKey(c->object(), e)});
    }
    // Equal sorting orders fall back to comparing the keys element by element: {0, 2} sorts before
    // {1}, so the canvas with {1} is drawn later, on top. std::sort does not keep the order of
    // ties, so the key has to settle them.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (auto& en : entries) out.push_back(en.canvas);
    return out;
}

// ---------------------------------------------------------------- RectTransform

void RectTransform::describe(ClassInfo<RectTransform>& c) {
    c.field("pos", &RectTransform::pos)
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot);
}

void RectTransform::awake() {
    applyScenePosition();
}

void RectTransform::applyScenePosition() {
    // One NaN coordinate is enough to leave the transform as it is.
    if (std::isnan(pos.x) || std::isnan(pos.y)) return;
    glm::vec3 lp = transform().localPosition();
    transform().setLocalPosition(glm::vec3(pos.x, pos.y, lp.z));
    // Clearing makes a repeated call do nothing, so the old scene value cannot undo a later move.
    pos = glm::vec2(std::numeric_limits<float>::quiet_NaN());
}

glm::vec2 RectTransform::anchoredPosition() const {
    if (!std::isnan(pos.x) && !std::isnan(pos.y)) return pos;
    return glm::vec2(transform().localPosition());
}

void RectTransform::setAnchoredPosition(const glm::vec2& p) {
    // Drops a pending scene position, which awake would otherwise write over this one.
    pos = glm::vec2(std::numeric_limits<float>::quiet_NaN());
    glm::vec3 lp = transform().localPosition();
    transform().setLocalPosition(glm::vec3(p.x, p.y, lp.z));
}

glm::vec3 RectTransform::worldCenter() const {
    glm::vec2 c = localCenter();
    return transform().transformPoint(glm::vec3(c.x, c.y, 0.0f));
}

std::vector<glm::vec3> RectTransform::worldCorners() const {
    // With size 100 x 40 and pivot (0.5, 0), lo is (-50, 0) and hi is (50, 40).
    glm::vec2 lo = localMin(), hi = localMax();
    const Transform& t = transform();
    return {t.transformPoint({lo.x, lo.y, 0.0f}), t.transformPoint({lo.x, hi.y, 0.0f}),
            t.transformPoint({hi.x, hi.y, 0.0f}), t.transformPoint({hi.x, lo.y, 0.0f})};
}

// ---------------------------------------------------------------- UiGroup

void UiGroup::describe(ClassInfo<UiGroup>& c) {
    c.field("alpha", &UiGroup::alpha_)
        .field("interactable", &UiGroup::interactable_)
        .field("blocksPointer", &UiGroup::blocksPointer_);
    c.method("setAlpha", &UiGroup::setAlpha)
        .method("setInteractable", &UiGroup::setInteractable)
        .method("setBlocksPointer", &UiGroup::setBlocksPointer);
}

void UiGroup::awake() {
    // Scene data fills alpha_ directly through the field binding, so it is passed through the
    // setter's clamp here.
    setAlpha(alpha_);
}

float UiGroup::alpha() const {
    // Clamps again because alpha_ may still hold raw scene data before awake. NaN is tested first,
    // since its comparisons are all false and clamping would not replace it.
    return std::isnan(alpha_) ? 0.0f : std::clamp(alpha_, 0.0f, 1.0f);
}

void UiGroup::setAlpha(float a) {
    alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
}

namespace {
template <class F>
void forEachGroup(const SceneObject& obj, F&& f) {
    // Begins with the object itself and goes on to the root; an inner group does not shield the
    // object from outer ones.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (auto* g : t->object().getComponents<UiGroup>())
            if (g->enabled()) f(*g);
}
}  // namespace

float uiGroupAlpha(const SceneObject& obj) {
    float a = 1.0f;
    // An alpha of 0.5 on the object and 0.5 on its parent gives 0.25.
    forEachGroup(obj, [&](const UiGroup& g) { a *= g.alpha(); });
    return a;
}

bool uiGroupInteractable(const SceneObject& obj) {
    bool on = true;
    forEachGroup(obj, [&](const UiGroup& g) { on = on && g.interactable(); });
    return on;
}

bool uiGroupBlocksPointer(const SceneObject& obj) {
    bool on = true;
    forEachGroup(obj, [&](const UiGroup& g) { on = on && g.blocksPointer(); });
    return on;
}

void LayoutGroup::describe(ClassInfo<LayoutGroup>& c) {
    c.field("vertical", &LayoutGroup::vertical).field("spacing", &LayoutGroup::spacing);
    c.method("arrange", &LayoutGroup::arrange);
}

void LayoutGroup::update() {
    // Runs every frame, so a local x or y set on a child by other code lasts only until the next
    // update.
    arrange();
}

void LayoutGroup::arrange() {
    struct Item {
        RectTransform* rect;
        float extent;
    };
    std::vector<Item> items;
    const int axis = vertical ? 1 : 0;
    float total = 0.0f;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->object();
        if (!o.activeSelf() || o.isDestroyed()) continue;
        auto* rect = o.getComponent<RectTransform>();
        if (!rect) continue;
        rect->applyScenePosition();
        // The absolute value lets a mirrored child (negative scale) still take up room.
        const float extent = std::fabs(rect->size[axis] * child->localScale()[axis]);
        if (!items.empty()) total += spacing;
        total += extent;
        items.push_back({rect, extent});
    }
    // Rows run left to right, columns top to bottom (y up, so downwards).
    const float dir = vertical ? -1.0f : 1.0f;
    // The line is centred on the origin, so the total must be known before placing. Extents 100
    // and 50 with spacing 10 total 160: at starts at -80 and the centres fall at -30 and 55, or at
    // 30 and -55 in a column.
    float at = -0.5f * total;
    for (const Item& it : items) {
        const float centre = dir * (at + 0.5f * it.extent);
        const glm::vec3 scale = it.rect->transform().localScale();
        // Put the rectangle's centre on the line, whatever the pivot.
        const glm::vec2 offset = it.rect->localCenter() * glm::vec2(scale);
        glm::vec2 p = vertical ? glm::vec2(0.0f, centre) : glm::vec2(centre, 0.0f);
        // The offset uses the signed scale, so a mirrored child is centred too. With pivot x 0,
        // width 100 and scale 2 it is 100, putting the pivot 100 left of the centre.
        it.rect->setAnchoredPosition(p - offset);
        at += it.extent + spacing;
    }
}

}  // namespace tl
