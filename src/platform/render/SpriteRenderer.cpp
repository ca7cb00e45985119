#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/assets/SpriteTable.h"

namespace tl {
/// The sprite renderers that were ever enabled (pruned as they die), and their drawing order.
///
/// The order (sortingOrder, then the hierarchy's order, then the order of enabling) is sorted
/// only when it may have changed: a renderer was listed or died, the engine's hierarchy version
/// moved, or a sortingOrder differs from the one it was sorted with (checked in the pass that
/// hands out the order, one read a renderer). Each frame then costs one pass and no allocation.
class SpriteList : public System {
  public:
    void add(SpriteRenderer& s) {
        if (s.listed_.v) return;
        s.listed_.v = true;
        list_.emplace_back(&s);
        dirty_ = true;
    }

    const std::vector<SpriteRenderer*>& order(Engine& e) {
        if (!dirty_ && version_ == e.hierarchyVersion() && collect()) return out_;
        sort(e);
        collect();
        return out_;
    }

  private:
    struct Entry {
        Ref<SpriteRenderer> renderer;
        int sortingOrder;        // the value it was sorted with
        std::uint32_t rank;      // the hierarchy's order
        std::uint32_t enabling;  // place in list_, which breaks ties
    };

    /// The live, active and enabled renderers of the sorted order into out_; false (and out_ left
    /// incomplete) when the order is stale.
    bool collect() {
        out_.clear();
        for (const Entry& en : sorted_) {
            SpriteRenderer* s = en.renderer.get();
            if (!s) {
                dirty_ = true;  // died: pruned at the next sort; the order of the others holds
                continue;
            }
            if (s->sortingOrder != en.sortingOrder) return false;
            if (s->isActiveAndEnabled()) out_.push_back(s);
        }
        return true;
    }

    void sort(Engine& e) {
        std::erase_if(list_, [](const Ref<SpriteRenderer>& r) { return !r; });
        sorted_.clear();
        sorted_.reserve(list_.size());
        for (size_t i = 0; i < list_.size(); ++i) {
            SpriteRenderer* s = list_[i].get();
            sorted_.push_back(
                {list_[i], s->sortingOrder, e.hierarchyRank(s->transform()), static_cast<std::uint32_t>(i)});
        }
        std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.enabling < b.enabling;
        });
        version_ = e.hierarchyVersion();
        dirty_ = false;
    }

    std::vector<Ref<SpriteRenderer>> list_;  // in the order they were first enabled
    std::vector<Entry> sorted_;
    std::vector<SpriteRenderer*> out_;
    std::uint64_t version_ = 0;
    bool dirty_ = true;
};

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
    return drawOrder(e);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::drawOrder(Engine& e) {
    return e.system<SpriteList>().order(e);
}

}  // namespace tl

namespace tl {
void SpriteRenderer::setAnimatedSprite(std::string_view id) {
    if (id == sprite.id()) return;
    if (Sprite s = engine().system<SpriteTable>().findForUse(id, "SpriteRenderer on " + object().path()))
        sprite = s;
}
}  // namespace tl
