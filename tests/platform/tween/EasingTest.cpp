// Easing curves against values worked out independently, and the properties the tweens rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Easing.h"

using tl::Ease;

namespace {

struct Known {
    Ease curve;
    float t;
    float v;
};

// Reference values computed in double precision from the textbook easing equations.
const Known kKnown[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::OutBounce, 0.25f, 0.47265625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.98453125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutElastic, 0.25f, 0.9116117f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::Spring, 0.1f, 0.3128766f},
    {Ease::Spring, 0.25f, 0.6633367f},
    {Ease::Spring, 0.5f, 1.0510158f},
    {Ease::Spring, 0.75f, 0.9863451f},
    {Ease::Spring, 0.9f, 1.0042181f},
    {Ease::Punch, 0.05f, 0.5720614f},
    {Ease::Punch, 0.25f, -0.1767767f},
    {Ease::Punch, 0.5f, 0.0f},
};

TEST(Easing, MatchesKnownValues) {
    for (const Known& k : kKnown) {
        EXPECT_NEAR(tl::ease(k.curve, k.t), k.v, 2e-6f) << tl::easeName(k.curve) << " at " << k.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsExactly) {
    for (int i = 0; i < tl::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        const float end = e == Ease::Punch ? 0.0f : 1.0f;  // punch comes back to where it started
        EXPECT_EQ(tl::ease(e, 0.0f), 0.0f) << tl::easeName(e);
        EXPECT_EQ(tl::ease(e, 1.0f), end) << tl::easeName(e);
        // Outside [0, 1] the fraction is clamped; NaN counts as the start.
        EXPECT_EQ(tl::ease(e, -3.0f), 0.0f) << tl::easeName(e);
        EXPECT_EQ(tl::ease(e, 7.0f), end) << tl::easeName(e);
        EXPECT_EQ(tl::ease(e, std::nanf("")), 0.0f) << tl::easeName(e);
    }
}

// For each family, out(t) = 1 - in(1 - t), and in-out passes the middle at (0.5, 0.5).
TEST(Easing, OutMirrorsInAndInOutMeetsInTheMiddle) {
    const Ease families[][3] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    };
    for (const auto& f : families) {
        const bool ownConstants = f[0] == Ease::InBack || f[0] == Ease::InElastic;
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f})
            EXPECT_NEAR(tl::ease(f[1], t), 1.0f - tl::ease(f[0], 1.0f - t), 1e-5f)
                << tl::easeName(f[1]) << " " << t;
        EXPECT_NEAR(tl::ease(f[2], 0.5f), 0.5f, 1e-6f) << tl::easeName(f[2]);
        // The in-out form is the in curve compressed into the first half (back and elastic use
        // their own overshoot and period for in-out).
        if (!ownConstants) {
            EXPECT_NEAR(tl::ease(f[2], 0.2f), tl::ease(f[0], 0.4f) / 2.0f, 1e-5f) << tl::easeName(f[2]);
        }
    }
}

TEST(Easing, SpringOvershootsThenSettles) {
    float peak = 0.0f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, tl::ease(Ease::Spring, i / 1000.0f));
    EXPECT_NEAR(peak, 1.0842135f, 1e-4f);
    // Close to the end it is within a hair of 1, from either side.
    EXPECT_NEAR(tl::ease(Ease::Spring, 0.99f), 1.0f, 0.01f);
}

TEST(Easing, NamesRoundTrip) {
    for (int i = 0; i < tl::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        auto back = tl::easeFromName(tl::easeName(e));
        ASSERT_TRUE(back.has_value()) << tl::easeName(e);
        EXPECT_EQ(*back, e);
    }
    EXPECT_EQ(tl::easeName(Ease::OutExpo), "easeOutExpo");
    EXPECT_FALSE(tl::easeFromName("easeOutWobble").has_value());
}

}  // namespace
