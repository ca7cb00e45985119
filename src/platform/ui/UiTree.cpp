/*
 * Keeps the flat list of graphics for the pointer's hit test and answers two questions about one
 * object: which UI parts it has, and what rectangle a graphic covers. Each listed graphic stores
 * its list and its index there, which lets it be removed without a search. partsOf gathers the
 * parts in one pass, and graphicRect then uses the rectangle found.
 */
#include "platform/ui/UiTree.h"

namespace tl::uitree {

void PointerTargets::add(Graphic& g) {
    if (g.targets_) return;
    g.targets_ = this;
    g.targetIndex_ = static_cast<int>(list_.size());
    list_.push_back(&g);
}

void PointerTargets::remove(Graphic& g) {
    if (g.targets_ != this || g.targetIndex_ < 0) return;
    size_t i = static_cast<size_t>(g.targetIndex_);
    if (i < list_.size() && list_[i] == &g) {
        // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C at index 0.
        // List order therefore carries no meaning. For the last entry itself this is a
        // self-assignment, so its own index is reset only afterwards.
        list_[i] = list_.back();
        list_[i]->targetIndex_ = static_cast<int>(i);
        list_.pop_back();
    }
    g.targets_ = nullptr;
    g.targetIndex_ = -1;
}

NodeParts partsOf(const SceneObject& obj) {
    static const ClassInfoBase* const rectInfo = &RectTransform::staticClassInfo();
    static const ClassInfoBase* const groupInfo = &UiGroup::staticClassInfo();
    static const ClassInfoBase* const graphicInfo = &Graphic::staticClassInfo();
    NodeParts parts;
    for (const auto& up : obj.components()) {
        Component* c = up.get();
        if (c->isDestroyedComponent()) continue;
        // Climbs the base classes until one of the three is met, so a class derived from Graphic
        // counts as a graphic.
        for (const ClassInfoBase* ci = &c->classInfo(); ci; ci = ci->baseClass()) {
            if (ci == rectInfo) {
                if (!parts.rect) parts.rect = static_cast<RectTransform*>(c);
                break;
            }
            if (ci == groupInfo) {
                if (c->enabled()) {
                    auto* g = static_cast<UiGroup*>(c);
                    if (!parts.group) parts.group = g;
                    // Alphas multiply: two enabled groups of 0.5 give 0.25.
                    parts.groupAlpha *= g->alpha();
                    parts.blocksPointer = parts.blocksPointer && g->blocksPointer();
                }
                break;
            }
            if (ci == graphicInfo) {
                // The array holds four; further enabled graphics are left out.
                if (c->enabled() && parts.graphicCount < 4)
                    parts.graphics[parts.graphicCount++] = static_cast<Graphic*>(c);
                break;
            }
        }
    }
    return parts;
}

void graphicRect(const NodeParts& parts, const Graphic& g, glm::vec2& lo, glm::vec2& hi) {
    if (parts.rect) {
        // A negative size counts as zero. Size 100 by 40 with pivot (0.5, 0.5) gives lo (-50, -20)
        // and hi (50, 20).
        glm::vec2 size = glm::max(parts.rect->size, glm::vec2(0.0f));
        lo = -parts.rect->pivot * size;
        hi = lo + size;
        return;
    }
    glm::vec2 size = g.naturalSize();
    lo = -0.5f * size;
    hi = 0.5f * size;
}

}  // namespace tl::uitree
