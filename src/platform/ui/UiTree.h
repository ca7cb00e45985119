#pragma once
// Walking canvases for drawing and hit tests (used by the event system and the draw list).
//   Affine2       a 2D affine map (x, y -> world x, y), cheaper than 4x4 matrices
//   NodeParts     the UI components of one object, found in one pass over its components
//   localAffine / canvasAffine / nodeRect    transform helpers
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace tl::uitree {

/// world = c0 * x + c1 * y + t.
struct Affine2 {
    glm::vec2 c0{1.0f, 0.0f};
    glm::vec2 c1{0.0f, 1.0f};
    glm::vec2 t{0.0f, 0.0f};

    glm::vec2 apply(const glm::vec2& p) const { return c0 * p.x + c1 * p.y + t; }
    /// This map followed after `local` (parent * local).
    Affine2 then(const Affine2& local) const {
        return {c0 * local.c0.x + c1 * local.c0.y, c0 * local.c1.x + c1 * local.c1.y, apply(local.t)};
    }
    float det() const { return c0.x * c1.y - c1.x * c0.y; }
    /// The local point mapping to world point p; false when the map is degenerate.
    bool invert(const glm::vec2& p, glm::vec2& out) const {
        float d = det();
        if (d > -1e-12f && d < 1e-12f) return false;
        glm::vec2 q = p - t;
        out = {(q.x * c1.y - c1.x * q.y) / d, (c0.x * q.y - q.x * c0.y) / d};
        return true;
    }
};

/// The local map of a transform (position, rotation, scale), projected onto the xy plane.
Affine2 localAffine(const Transform& t);
/// The full world map of a transform (walks the parents once).
Affine2 worldAffine(const Transform& t);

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
