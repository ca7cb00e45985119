/*
 * Keeps the listed renderers in drawing order and sorts again only when something that decides the
 * order has changed. Listing appends to list_ and marks the order dirty, while leaving just queues
 * the address in gone_ for prune to take out later. sorted_ and placed_ are parallel, so a step
 * that moves or drops an entry must do the same to its placement.
 */
#include "platform/render/SpriteList.h"

#include <algorithm>

#include "platform/core/Prefetch.h"

namespace tl {

namespace {
// How many entries ahead collect asks for a renderer's and a transform's cache lines.
constexpr size_t kAhead = 8;
}  // namespace

void SpriteList::add(SpriteRenderer& s) {
    if (s.listed_.v) return;
    prune();
    s.listed_.v = true;
    list_.push_back(&s);
    dirty_ = true;
}

void SpriteList::gone(SpriteRenderer& s) {
    // Clearing the flag makes a second report of the same renderer do nothing, so its address is
    // queued once.
    if (!s.listed_.v) return;
    s.listed_.v = false;
    gone_.push_back(&s);
}

void SpriteList::objectFreed(SceneObject& obj) {
    for (auto& c : obj.components())
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) gone(*s);
}

std::vector<SpriteList::Entry>& SpriteList::prepare(Engine& e) {
    prune();
    if (dirty_ || version_ != e.hierarchyVersion()) sort(e);
    return sorted_;
}

const std::vector<SpriteRenderer::Drawn>& SpriteList::order(Engine& e) {
    prepare(e);
    if (!collect()) {
        sort(e);
        // This pass cannot stop early, because sort has just copied every sortingOrder into its
        // entry.
        collect();
    }
    return out_;
}

// Works on addresses alone, since a renderer in gone_ may already be freed. Removal leaves the
// others in order, so dirty_ stays as it is.
void SpriteList::prune() {
    if (gone_.empty()) return;
    std::sort(gone_.begin(), gone_.end());
    auto isGone = [&](const SpriteRenderer* s) { return std::binary_search(gone_.begin(), gone_.end(), s); };
    std::erase_if(list_, isGone);
    // The entries and their placements go together.
    size_t kept = 0;
    for (size_t i = 0; i < sorted_.size(); ++i) {
        if (isGone(sorted_[i].renderer)) continue;
        sorted_[kept] = sorted_[i];
        placed_[kept] = placed_[i];
        ++kept;
    }
    sorted_.resize(kept);
    placed_.resize(kept);
    gone_.clear();
}

bool SpriteList::collect() {
    out_.clear();
    const size_t n = sorted_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            prefetchRead(sorted_[i + kAhead].renderer);
            prefetchRead(sorted_[i + kAhead].transform);
        }
        const Entry& en = sorted_[i];
        SpriteRenderer* s = en.renderer;
        // Tested before the enabled check, so a changed order on a disabled renderer also forces a
        // sort.
        if (s->sortingOrder != en.sortingOrder) return false;
        if (s->enabled() && !s->isDestroyedComponent() && en.transform->ownerActiveInHierarchy())
            out_.push_back({s, en.transform});
    }
    return true;
}

void SpriteList::sort(Engine& e) {
    // Each renderer notes where its entry is, so the entries keep their state through the sort.
    for (size_t i = 0; i < sorted_.size(); ++i) sorted_[i].renderer->entry_.v = static_cast<std::uint32_t>(i);
    struct Key {
        int sortingOrder;
        std::uint32_t rank;      // the hierarchy's order
        std::uint32_t enabling;  // place in list_, which breaks ties
    };
    std::vector<Key> keys;
    keys.reserve(list_.size());
    for (size_t i = 0; i < list_.size(); ++i) {
        const SpriteRenderer* s = list_[i];
        keys.push_back({s->sortingOrder, e.hierarchyRank(s->transform()), static_cast<std::uint32_t>(i)});
    }
    // Orders 0, 1, 0 with ranks 7, 2, 3 come out as 0/3, 0/7, 1/2. Renderers on one object share a
    // rank, and their place in list_ settles it.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.enabling < b.enabling;
    });
    std::vector<Entry> sorted;
    std::vector<Placement> placed;
    sorted.reserve(keys.size());
    placed.reserve(keys.size());
    for (const Key& k : keys) {
        SpriteRenderer* s = list_[k.enabling];
        const std::uint32_t was = s->entry_.v;
        // The note can be out of date, so range and pointer are both checked: if it reads 0 but
        // sorted_[0] is another renderer, this one starts with a new entry.
        if (was < sorted_.size() && sorted_[was].renderer == s) {
            sorted.push_back(sorted_[was]);
            placed.push_back(placed_[was]);
        } else {
            sorted.push_back({s, &s->transform()});
            placed.emplace_back();
        }
        // A kept entry still holds the old value, which would make collect fail again.
        sorted.back().sortingOrder = k.sortingOrder;
    }
    sorted_ = std::move(sorted);
    placed_ = std::move(placed);
    version_ = e.hierarchyVersion();
    dirty_ = false;
}

}  // namespace tl
