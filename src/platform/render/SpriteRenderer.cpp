#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/assets/SpriteTable.h"
#include "platform/core/Prefetch.h"

namespace tl {
/// The sprite renderers that were ever enabled, and their drawing order.
///
/// The order (sortingOrder, then the hierarchy's order, then the order of enabling) is sorted
/// only when it may have changed: a renderer was listed or went, the engine's hierarchy version
/// moved, or a sortingOrder differs from the one it was sorted with (checked in the pass that
/// hands out the order, one read a renderer). Renderers are held by address: one that goes
/// reports itself (onDestroy, or objectFreed for objects freed without hooks) and is pruned
/// before the next renderer is listed or the order handed out, so an address used again by a
/// new renderer is never mistaken for the old one.
class SpriteList : public System {
  public:
    void add(SpriteRenderer& s) {
        if (s.listed_.v) return;
        prune();
        s.listed_.v = true;
        list_.push_back(&s);
        dirty_ = true;
    }

    void gone(SpriteRenderer& s) {
        if (!s.listed_.v) return;
        s.listed_.v = false;
        gone_.push_back(&s);
    }

    void objectFreed(SceneObject& obj) override {
        for (auto& c : obj.components())
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) gone(*s);
    }

    const std::vector<SpriteRenderer::Drawn>& order(Engine& e) {
        prune();
        if (dirty_ || version_ != e.hierarchyVersion() || !collect()) {
            sort(e);
            collect();
        }
        return out_;
    }

  private:
    struct Entry {
        SpriteRenderer* renderer;
        const Transform* transform;
        int sortingOrder;        // the value it was sorted with
        std::uint32_t rank;      // the hierarchy's order
        std::uint32_t enabling;  // place in list_, which breaks ties
    };
    // How many entries ahead collect asks for a renderer's and a transform's cache lines.
    static constexpr size_t kAhead = 8;

    void prune() {
        if (gone_.empty()) return;
        std::sort(gone_.begin(), gone_.end());
        auto isGone = [&](const SpriteRenderer* s) {
            return std::binary_search(gone_.begin(), gone_.end(), s);
        };
        std::erase_if(list_, isGone);
        std::erase_if(sorted_, [&](const Entry& en) { return isGone(en.renderer); });
        gone_.clear();
    }

    /// The active, enabled renderers of the sorted order into out_; false (and out_ left
    /// incomplete) when a sortingOrder changed since the sort.
    bool collect() {
        out_.clear();
        const size_t n = sorted_.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                prefetchRead(sorted_[i + kAhead].renderer);
                prefetchRead(sorted_[i + kAhead].transform);
            }
            const Entry& en = sorted_[i];
            SpriteRenderer* s = en.renderer;
            if (s->sortingOrder != en.sortingOrder) return false;
            if (s->enabled() && !s->isDestroyedComponent() && en.transform->ownerActiveInHierarchy())
                out_.push_back({s, en.transform});
        }
        return true;
    }

    void sort(Engine& e) {
        sorted_.clear();
        sorted_.reserve(list_.size());
        for (size_t i = 0; i < list_.size(); ++i) {
            SpriteRenderer* s = list_[i];
            sorted_.push_back({s, &s->transform(), s->sortingOrder, e.hierarchyRank(s->transform()),
                               static_cast<std::uint32_t>(i)});
        }
        std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.enabling < b.enabling;
        });
        version_ = e.hierarchyVersion();
        dirty_ = false;
    }

    std::vector<SpriteRenderer*> list_;  // in the order they were first enabled
    std::vector<SpriteRenderer*> gone_;  // went since the last prune
    std::vector<Entry> sorted_;
    std::vector<SpriteRenderer::Drawn> out_;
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
    std::vector<SpriteRenderer*> out;
    for (const Drawn& d : drawOrder(e)) out.push_back(d.renderer);
    return out;
}

const std::vector<SpriteRenderer::Drawn>& SpriteRenderer::drawOrder(Engine& e) {
    return e.system<SpriteList>().order(e);
}

void SpriteRenderer::onDestroy() {
    if (auto* list = engine().findSystem<SpriteList>()) list->gone(*this);
}

}  // namespace tl

namespace tl {
void SpriteRenderer::setAnimatedSprite(std::string_view id) {
    if (id == sprite.id()) return;
    if (Sprite s = engine().system<SpriteTable>().findForUse(id, "SpriteRenderer on " + object().path()))
        sprite = s;
}
}  // namespace tl
