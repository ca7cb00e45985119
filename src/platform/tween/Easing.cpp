/*
 * Computes easing curves and selects them by enum value or by name. ease() limits the time to
 * 0..1, picks a function from one table and calls it, while the name lookups read the same table,
 * so a single entry order serves both directions. The curves are stateless functions that can also
 * be called directly, in which case the limiting in ease() does not apply.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tl {
namespace easing {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half of in-out
}  // namespace

float linear(float t) {
    return t;
}

float inQuad(float t) {
    return t * t;
}
// The in curve turned around, 1 - in(1 - t): at t = 0.25 this is 1 - 0.5625 = 0.4375. The higher
// powers below follow the same pattern.
float outQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
// The factor 2 makes the halves meet: at t = 0.5 the first tends to 2 * 0.25 = 0.5 and the second,
// with u = 1, gives 1 - 0.5. The factors 4, 8 and 16 do the same for the higher powers.
float inOutQuad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u / 2.0f;
}

float inCubic(float t) {
    return t * t * t;
}
float outCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float inOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}

float inQuart(float t) {
    return t * t * t * t;
}
float outQuart(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u * u;
}
float inOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u * u / 2.0f;
}

float inQuint(float t) {
    return t * t * t * t * t;
}
float outQuint(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u * u * u;
}
float inOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u * u * u / 2.0f;
}

float inSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float outSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
float inOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}

// The exponential never reaches zero, as 2^-10 is about 0.001, so the start is set explicitly to
// avoid a small jump.
float inExpo(float t) {
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}
// Without the explicit end the curve would stop at about 0.999.
float outExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float inOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return std::exp2(20.0f * t - 10.0f) / 2.0f;
    return (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

// The max keeps the square root away from negative input if t lies slightly outside the range.
float inCirc(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float outCirc(float t) {
    return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
}
float inOutCirc(float t) {
    if (t < 0.5f) return (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f;
    float u = -2.0f * t + 2.0f;
    return (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f) / 2.0f;
}

// Four arcs of one parabola, each raised so that neighbours meet at 1. As d * d equals n, the
// first arc ends at n / (d * d) = 1; the second is centred on 1.5 / d, and at its edges, 0.5 / d
// away, gives 0.25 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
// outBounce mirrored in both time and value.
float inBounce(float t) {
    return 1.0f - outBounce(1.0f - t);
}
float inOutBounce(float t) {
    if (t < 0.5f) return (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f;
    return (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
}

// Dips below zero before rising: at t = 0.5 the result is about 0.338 - 0.425 = -0.088. Callers
// must cope with values outside 0..1.
float inBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float outBack(float t) {
    float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
// Both halves give 0.5 in the middle: u = 1 leaves 1 / 2 in the first, and u = -1 leaves (-1 + 2)
// / 2 in the second.
float inOutBack(float t) {
    if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    }
    float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

// A sine wave whose swing grows by powers of two. At t = 0 the formula leaves a small remainder,
// so the ends are fixed explicitly.
float inElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c = 2.0f * kPi / 3.0f;
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
}
float outElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c = 2.0f * kPi / 3.0f;
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
}
float inOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c = 2.0f * kPi / 4.5f;
    if (t < 0.5f) return -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f;
    return std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) / 2.0f + 1.0f;
}

// Clamps for itself because a direct call with t above 1 would make rest negative, and pow of a
// negative base with exponent 2.2 is NaN. At t = 1 rest is 0 and the result is 1.
float spring(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float rest = 1.0f - t;
    return (std::sin(kPi * t * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
}

// Starts and ends at 0, so it suits an offset that returns to rest. It makes three fading
// oscillations; the sine first peaks at t = 1/12, where the result is about 0.56.
float punch(float t) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    return std::exp2(-10.0f * t) * std::sin(6.0f * kPi * t);
}
}  // namespace easing

namespace {
using Curve = float (*)(float);

// Function and name sit in one entry so that they cannot get out of step with each other.
struct CurveEntry {
    Curve fn;
    std::string_view name;
};

// Indexed by Ease; the order must match the enum.
constexpr std::array<CurveEntry, kEaseCount> kCurves{{
    {easing::linear, "linear"},
    {easing::inQuad, "easeInQuad"},
    {easing::outQuad, "easeOutQuad"},
    {easing::inOutQuad, "easeInOutQuad"},
    {easing::inCubic, "easeInCubic"},
    {easing::outCubic, "easeOutCubic"},
    {easing::inOutCubic, "easeInOutCubic"},
    {easing::inQuart, "easeInQuart"},
    {easing::outQuart, "easeOutQuart"},
    {easing::inOutQuart, "easeInOutQuart"},
    {easing::inQuint, "easeInQuint"},
    {easing::outQuint, "easeOutQuint"},
    {easing::inOutQuint, "easeInOutQuint"},
    {easing::inSine, "easeInSine"},
    {easing::outSine, "easeOutSine"},
    {easing::inOutSine, "easeInOutSine"},
    {easing::inExpo, "easeInExpo"},
    {easing::outExpo, "easeOutExpo"},
    {easing::inOutExpo, "easeInOutExpo"},
    {easing::inCirc, "easeInCirc"},
    {easing::outCirc, "easeOutCirc"},
    {easing::inOutCirc, "easeInOutCirc"},
    {easing::inBounce, "easeInBounce"},
    {easing::outBounce, "easeOutBounce"},
    {easing::inOutBounce, "easeInOutBounce"},
    {easing::inBack, "easeInBack"},
    {easing::outBack, "easeOutBack"},
    {easing::inOutBack, "easeInOutBack"},
    {easing::inElastic, "easeInElastic"},
    {easing::outElastic, "easeOutElastic"},
    {easing::inOutElastic, "easeInOutElastic"},
    {easing::spring, "spring"},
    {easing::punch, "punch"},
}};

// A value outside the enum falls back to index 0, linear, instead of reading past the table.
size_t indexOf(Ease e) {
    auto i = static_cast<size_t>(e);
    return i < kCurves.size() ? i : 0;
}
}  // namespace

float ease(Ease e, float t) {
    // NaN compares false everywhere; map it to the start rather than let it spread.
    if (!(t > 0.0f)) t = 0.0f;
    // Only the time is limited; back and elastic curves may still return values below 0 or above
    // 1.
    if (t > 1.0f) t = 1.0f;
    return kCurves[indexOf(e)].fn(t);
}

std::string_view easeName(Ease e) {
    return kCurves[indexOf(e)].name;
}

// The match is exact, including case and prefix: "easeInQuad" is found, "inQuad" gives nullopt.
// The cast relies on the table having the enum's order.
std::optional<Ease> easeFromName(std::string_view name) {
    for (size_t i = 0; i < kCurves.size(); ++i)
        if (kCurves[i].name == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace tl
