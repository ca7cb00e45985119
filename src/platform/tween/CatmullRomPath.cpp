/*
 * Builds a smooth curve through points and finds places on it by distance or by parameter. The
 * constructor walks each segment in short chords and stores the running length; pointAt searches
 * that table to turn a distance into a segment and a local parameter for segmentPoint.
 * pointAtParameter bypasses the table, so equal steps of u need not cover equal distances.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace tl {

CatmullRomPath::CatmullRomPath(std::span<const glm::vec3> points, int samplesPerSegment)
    : samples_(std::max(1, samplesPerSegment)) {
    // Each point is compared with the last one kept, so a path may still return to an earlier
    // place.
    for (const glm::vec3& p : points)
        if (points_.empty() || glm::distance(points_.back(), p) > 1e-6f) points_.push_back(p);
    // The table stays empty here, which makes length() return 0.
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    cumulative_.reserve(segments * static_cast<size_t>(samples_) + 1);
    cumulative_.push_back(0.0f);
    glm::vec3 prev = points_.front();
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= samples_; ++k) {
            glm::vec3 p = k == samples_ ? points_[s + 1] : segmentPoint(s, static_cast<float>(k) / samples_);
            cumulative_.push_back(cumulative_.back() + glm::distance(prev, p));
            prev = p;
        }
    }
}

glm::vec3 CatmullRomPath::segmentPoint(size_t seg, float u) const {
    const size_t n = points_.size();
    const glm::vec3& p1 = points_[seg];
    const glm::vec3& p2 = points_[seg + 1];
    // Outer controls beyond the ends are mirrored so the curve leaves and arrives straight.
    const glm::vec3 p0 = seg > 0 ? points_[seg - 1] : 2.0f * p1 - p2;
    const glm::vec3 p3 = seg + 2 < n ? points_[seg + 2] : 2.0f * p2 - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomPath::pointAtParameter(float u) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1) return points_.front();
    const size_t segments = points_.size() - 1;
    // Written as a negation so that NaN also ends up at the start.
    if (!(u > 0.0f)) return points_.front();
    if (u >= 1.0f) return points_.back();
    const float g = u * static_cast<float>(segments);
    // The min keeps the index valid if the product rounds up to the segment count for u just below
    // 1.
    const size_t seg = std::min(segments - 1, static_cast<size_t>(g));
    return segmentPoint(seg, g - static_cast<float>(seg));
}

glm::vec3 CatmullRomPath::pointAt(float distance) const {
    if (points_.empty()) return glm::vec3(0.0f);
    if (points_.size() == 1 || !(distance > 0.0f)) return points_.front();
    if (distance >= length()) return points_.back();
    // First sample at or beyond the distance; interpolate the parameter within the sample step.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    const size_t k = static_cast<size_t>(it - cumulative_.begin());  // >= 1 since distance > 0
    const float a = cumulative_[k - 1];
    const float b = cumulative_[k];
    const float within = b > a ? (distance - a) / (b - a) : 0.0f;
    const float sample = static_cast<float>(k - 1) + within;
    const size_t seg = std::min(points_.size() - 2, (k - 1) / static_cast<size_t>(samples_));
    // With 64 samples per segment, k = 70 and within = 0.5, sample is 69.5, seg is 69 / 64 = 1 and
    // u is 69.5 / 64 - 1, about 0.086.
    const float u = sample / static_cast<float>(samples_) - static_cast<float>(seg);
    return segmentPoint(seg, std::clamp(u, 0.0f, 1.0f));
}

}  // namespace tl
