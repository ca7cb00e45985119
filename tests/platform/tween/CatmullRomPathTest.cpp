// The smooth path: passes through its points, measures its length, and is sampled by arc length.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/CatmullRomPath.h"

using tl::CatmullRomPath;

namespace {

// Builds smooth paths from short point lists and compares sampled positions with known geometry.
// Most checks ask for a position by distance travelled, from zero to the measured length, so they
// depend on the length and the sampling agreeing. The helper here scans a path in 4000 equal
// distance steps and returns the smallest gap to a given point, which shows whether the curve
// really goes through it.
float minDistanceTo(const CatmullRomPath& path, const glm::vec3& p) {
    float best = 1e30f;
    const int steps = 4000;
    for (int i = 0; i <= steps; ++i)
        best = std::min(best, glm::distance(path.pointAt(path.length() * i / steps), p));
    return best;
}

TEST(CatmullRomPath, EvenlySpacedCollinearPointsGiveTheStraightLine) {
    std::vector<glm::vec3> pts{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    CatmullRomPath path(pts);
    EXPECT_NEAR(path.length(), 3.0f, 1e-5f);
    for (float d : {0.0f, 0.4f, 1.5f, 2.9f}) {
        glm::vec3 p = path.pointAt(d);
        EXPECT_NEAR(p.x, d, 1e-4f);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    }
    EXPECT_EQ(path.pointAt(3.0f), pts.back());
}

TEST(CatmullRomPath, CurvePassesThroughEveryPointAndIsLongerThanItsChords) {
    std::vector<glm::vec3> pts{{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {6, -2, 0}, {9, 0, 0}};
    CatmullRomPath path(pts);
    float chords = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i) chords += glm::distance(pts[i - 1], pts[i]);
    EXPECT_GT(path.length(), chords);
    EXPECT_LT(path.length(), chords * 1.3f);
    // The chords sum to about 13.98, so the length bound above caps the sample spacing near 18.2 /
    // 4000 = 0.0045, well inside the 0.01 tolerance.
    for (const glm::vec3& p : pts) EXPECT_LT(minDistanceTo(path, p), 0.01f) << p.x << "," << p.y;
    EXPECT_EQ(path.pointAt(0.0f), pts.front());
    EXPECT_EQ(path.pointAt(path.length()), pts.back());
    // Five points make four segments, so parameter 0.25 falls exactly on the second point,
    // whatever the segment lengths.
    EXPECT_EQ(path.pointAtParameter(0.25f), pts[1]);
}

TEST(CatmullRomPath, ArcLengthSamplingIsEven) {
    // Equal steps of distance give equal steps along the curve, however the points are spaced.
    std::vector<glm::vec3> pts{{0, 0, 0}, {0.5f, 2, 0}, {4, 2.5f, 0}, {4.5f, 0, 0}};
    CatmullRomPath path(pts);
    const int n = 200;
    const float step = path.length() / n;
    for (int i = 0; i < n; ++i) {
        float chord = glm::distance(path.pointAt(step * i), path.pointAt(step * (i + 1)));
        // A chord is never longer than its arc, so the 2% leaves room for bending within one step.
        EXPECT_NEAR(chord, step, step * 0.02f) << "step " << i;
    }
}

TEST(CatmullRomPath, DegenerateInputs) {
    CatmullRomPath none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.length(), 0.0f);
    EXPECT_EQ(none.pointAt(1.0f), glm::vec3(0.0f));

    std::vector<glm::vec3> one{{1, 2, 3}};
    CatmullRomPath single(one);
    EXPECT_EQ(single.length(), 0.0f);
    EXPECT_EQ(single.pointAt(5.0f), glm::vec3(1, 2, 3));

    // Repeated points are merged rather than making zero-length segments.
    std::vector<glm::vec3> repeated{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    CatmullRomPath merged(repeated);
    EXPECT_EQ(merged.points().size(), 3u);
    EXPECT_NEAR(merged.length(), 4.0f, 1e-4f);
    // A negative distance gives the first point, here the origin.
    EXPECT_EQ(merged.pointAt(-1.0f), glm::vec3(0.0f));
}

}  // namespace
