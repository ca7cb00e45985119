#pragma once
// 2D affine maps of the transform hierarchy, projected onto the xy plane: cheaper than 4x4
// matrices for drawing and hit tests.
//   Affine2                      world = c0 * x + c1 * y + t
//   localAffine / worldAffine    the map of one transform, or of its whole parent chain
#include <glm/glm.hpp>

namespace tl {

class Transform;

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

}  // namespace tl
