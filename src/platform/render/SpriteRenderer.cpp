#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/assets/SpriteTable.h"
#include "platform/render/Order.h"

namespace tl {
namespace {

/// The sprite renderers that were ever enabled (pruned as they die).
class SpriteList : public System {
  public:
    void add(SpriteRenderer& s) {
        for (auto& r : list)
            if (r.get() == &s) return;
        list.emplace_back(&s);
    }
    std::vector<Ref<SpriteRenderer>> list;
};

}  // namespace

void SpriteRenderer::describe(ClassInfo<SpriteRenderer>& c) {
    c.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::onEnable() {
    engine().system<SpriteList>().add(*this);
}

std::vector<SpriteRenderer*> SpriteRenderer::inDrawOrder(Engine& e) {
    auto& reg = e.system<SpriteList>();
    std::erase_if(reg.list, [](const Ref<SpriteRenderer>& r) { return !r; });
    struct Entry {
        SpriteRenderer* renderer;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (auto& r : reg.list) {
        SpriteRenderer* s = r.get();
        if (s->isActiveAndEnabled()) entries.push_back({s, hierarchyKey(s->object(), e)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.key < b.key;
    });
    std::vector<SpriteRenderer*> out;
    out.reserve(entries.size());
    for (auto& en : entries) out.push_back(en.renderer);
    return out;
}

}  // namespace tl

namespace tl {
void SpriteRenderer::setAnimatedSprite(std::string_view id) {
    if (id == sprite.id()) return;
    if (Sprite s = engine().system<SpriteTable>().findForUse(id, "SpriteRenderer on " + object().path()))
        sprite = s;
}
}  // namespace tl
