#pragma once
// Easing curves: pure functions that map the elapsed fraction t of a tween (0 to 1) to a progress
// value v; the animated value is start + (end - start) * v.
//   Ease              the curve names (linear; quad, cubic, quart, quint, sine, expo, circ, bounce,
//                     back, elastic, each in, out and in-out; spring; punch)
//   ease(curve, t)    evaluates a curve, t clamped to [0, 1]
//   easeName(curve)   the curve's name in scene data ("easeOutExpo", ...); easeFromName the reverse
//   easing::*         the curves one by one
// Every curve gives v(0) = 0 and v(1) = 1, except punch, which shakes towards the end value and
// comes back: v(0) = v(1) = 0. Back, elastic and spring leave [0, 1] on the way.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tl {

/// The standard curve set. Names follow the usual easing-equation naming.
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Punch,
};

/// Number of curves in Ease.
inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

/// Progress of curve `e` at fraction t; t is clamped to [0, 1].
float ease(Ease e, float t);
/// The curve's name as written in scene data, e.g. "linear", "easeInOutQuad", "spring", "punch".
std::string_view easeName(Ease e);
/// The curve named `name` (as easeName gives it), or nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

namespace easing {
// Each takes t in [0, 1] (callers clamp) and returns the progress.
float linear(float t);        ///< v = t
float inQuad(float t);        ///< t^2
float outQuad(float t);       ///< 1 - (1 - t)^2
float inOutQuad(float t);     ///< quadratic in, then out, meeting at (0.5, 0.5)
float inCubic(float t);       ///< t^3
float outCubic(float t);      ///< 1 - (1 - t)^3
float inOutCubic(float t);    ///< cubic in, then out
float inQuart(float t);       ///< t^4
float outQuart(float t);      ///< 1 - (1 - t)^4
float inOutQuart(float t);    ///< quartic in, then out
float inQuint(float t);       ///< t^5
float outQuint(float t);      ///< 1 - (1 - t)^5
float inOutQuint(float t);    ///< quintic in, then out
float inSine(float t);        ///< 1 - cos(t * pi / 2)
float outSine(float t);       ///< sin(t * pi / 2)
float inOutSine(float t);     ///< (1 - cos(t * pi)) / 2
float inExpo(float t);        ///< 2^(10 t - 10), exactly 0 at t = 0
float outExpo(float t);       ///< 1 - 2^(-10 t), exactly 1 at t = 1
float inOutExpo(float t);     ///< exponential in, then out
float inCirc(float t);        ///< 1 - sqrt(1 - t^2)
float outCirc(float t);       ///< sqrt(1 - (t - 1)^2)
float inOutCirc(float t);     ///< circular in, then out
float inBounce(float t);      ///< mirror of outBounce
float outBounce(float t);     ///< falls to 1 and bounces three times, each lower
float inOutBounce(float t);   ///< bounce in, then out
float inBack(float t);        ///< pulls back below 0 (about -0.1) before going
float outBack(float t);       ///< overshoots 1 (about 1.1) before settling
float inOutBack(float t);     ///< back in, then out
float inElastic(float t);     ///< growing oscillation before the end
float outElastic(float t);    ///< decaying oscillation around 1
float inOutElastic(float t);  ///< elastic in, then out
/// (sin(pi t (0.2 + 2.5 t^3)) (1 - t)^2.2 + t) (1 + 1.2 (1 - t)): overshoots, settles on exactly 1.
float spring(float t);
/// 2^(-10 t) sin(6 pi t): a decaying shake towards the end value and back; 0 at both ends.
float punch(float t);
}  // namespace easing

}  // namespace tl
