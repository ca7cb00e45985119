#pragma once
// Walking canvases for drawing and hit tests (used by the event system and the canvas drawing).
//   PointerTargets   the enabled graphics, for the hit test
//   NodeParts        the UI components of one object, found in one pass over its components
//   graphicRect      the local rectangle a graphic covers
// The 2D maps of the hierarchy (Affine2, localAffine, worldAffine) are in platform/render/Affine2.h.
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Affine2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace tl::uitree {

/// The enabled graphics of an engine, for the pointer's hit test (a flat list is much
/// cheaper to scan than the object tree). Graphics add and remove themselves.
class PointerTargets : public System {
  public:
    void add(Graphic& g);
    void remove(Graphic& g);
    const std::vector<Graphic*>& list() const { return list_; }

  private:
    std::vector<Graphic*> list_;
};

/// The UI components of one object.
struct NodeParts {
    RectTransform* rect = nullptr;
    UiGroup* group = nullptr;   // first enabled one
    Graphic* graphics[4] = {};  // enabled graphics in component order
    int graphicCount = 0;
    float groupAlpha = 1.0f;    // product of this object's enabled groups
    bool blocksPointer = true;  // false when one of this object's groups blocks no pointer
};

/// Scans an object's components once.
NodeParts partsOf(const SceneObject& obj);

/// The rectangle a graphic covers in its object's local space: from the RectTransform, or the
/// graphic's natural size around the object's origin.
void graphicRect(const NodeParts& parts, const Graphic& g, glm::vec2& lo, glm::vec2& hi);

}  // namespace tl::uitree
