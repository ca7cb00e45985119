#pragma once
// CatmullRomPath: a smooth curve through a list of points (uniform Catmull-Rom; the first and
// last points get mirrored outer controls), measured by arc length so that a tween can move along
// it at a steady speed. Consecutive duplicate points are merged.
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace tl {

class CatmullRomPath {
  public:
    /// An empty path (length 0; pointAt gives the origin).
    CatmullRomPath() = default;
    /// The curve through `points` in order; `samplesPerSegment` (at least 1) sets the arc-length table.
    explicit CatmullRomPath(std::span<const glm::vec3> points, int samplesPerSegment = 64);

    /// True when the path has no point.
    bool empty() const { return points_.empty(); }
    /// The points the curve passes through, duplicates merged.
    const std::vector<glm::vec3>& points() const { return points_; }
    /// Arc length in world units (0 for fewer than two points).
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    /// The point at arc length `distance` from the start, clamped to [0, length()].
    glm::vec3 pointAt(float distance) const;
    /// The point at spline parameter u in [0, 1] (clamped): segment i covers [i / n, (i + 1) / n].
    glm::vec3 pointAtParameter(float u) const;

  private:
    glm::vec3 segmentPoint(size_t seg, float u) const;

    std::vector<glm::vec3> points_;
    std::vector<float> cumulative_;  // arc length at each sample; samples_ per segment, first is 0
    int samples_ = 1;
};

}  // namespace tl
