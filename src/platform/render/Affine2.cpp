/*
 * Flattens a transform and its parents into one 2D map, dropping z.
 */
#include "platform/render/Affine2.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace tl {

Affine2 localAffine(const Transform& t) {
    const glm::vec3 p = t.localPosition();
    const glm::vec3 s = t.localScale();
    const glm::quat q = t.localRotation();
    Affine2 a;
    a.t = {p.x, p.y};
    // Without rotation the axes are just the scales, so no matrix is built.
    if (q.w == 1.0f || (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f)) {
        a.c0 = {s.x, 0.0f};
        a.c1 = {0.0f, s.y};
    } else {
        const glm::mat3 m = glm::mat3_cast(q);
        a.c0 = glm::vec2(m[0]) * s.x;
        a.c1 = glm::vec2(m[1]) * s.y;
    }
    return a;
}

Affine2 worldAffine(const Transform& t) {
    Affine2 local = localAffine(t);
    // then() applies its argument first, so the child's map goes inside the parent's.
    return t.parent() ? worldAffine(*t.parent()).then(local) : local;
}

}  // namespace tl
