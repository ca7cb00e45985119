/*
 * Sends one fish along one leg of its swim and names the step that starts the next.
 */
#include "activities/feeding/detail/FishSwim.h"

#include "platform/core/SceneData.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;

namespace feedingdetail {
namespace {
/// Leg times are whole seconds from kMinLegSeconds to kMaxLegSeconds, both included.
constexpr int kMinLegSeconds = 5;
constexpr int kMaxLegSeconds = 9;
}  // namespace

void swimLeg(const tl::Component& owner, const School& s, int i, Leg leg, bool mirrored) {
    tl::SceneObject* fish = tl::entry(s.cupFish, i, owner, "cupFish");
    tl::SceneObject* start = tl::entry(s.startPoss, i, owner, "startPoss");
    tl::SceneObject* end = tl::entry(s.endPos, i, owner, "endPos");
    const bool back = leg == Leg::Back;
    const std::vector<float>& angles = back ? s.Erot : s.Srot;
    // Checked before the fish is touched; without a tween, no further leg follows for it.
    if (!fish || !start || !end || !tl::hasEntry(angles, i, owner, back ? "Erot" : "Srot")) return;

    if (mirrored) EM::SetScale(fish, -1.0f, 1.0f, 1.0f);
    EM::SetRotation(fish, 0.0f, angles[static_cast<size_t>(i)], 0.0f);
    // The upper bound is exclusive, so range(5, 10) gives 5 to 9.
    const float seconds =
        static_cast<float>(owner.engine().random().range(kMinLegSeconds, kMaxLegSeconds + 1));
    // A first leg starts from the fish's own position; Out runs start to end, Back end to start.
    tl::SceneObject* from = leg == Leg::First ? fish : back ? end : start;
    tl::SceneObject* to = back ? start : end;
    EM::moveTo(fish, from, to, seconds, &owner.object(), back ? "loopFish" : "resetFish", i);
}

}  // namespace feedingdetail
