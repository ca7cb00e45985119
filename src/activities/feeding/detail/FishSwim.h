#pragma once
// The swimming both fish-tank components share: one leg of one fish, chained by the leg's tween
// completion ("resetFish" after a leg towards the end point, "loopFish" after one back), each leg
// a random whole number of seconds from 5 to 9 of game time.
//   School       the scene's lists of one tank (fish, points, turning angles)
//   swimLeg(...) turns fish i to face its way and starts its next leg
#include <vector>

#include "platform/core/Core.h"

namespace feedingdetail {

/// The lists a tank component holds; fish i uses entry i of each.
struct School {
    const std::vector<tl::Ref<tl::SceneObject>>& cupFish;
    const std::vector<tl::Ref<tl::SceneObject>>& startPoss;
    const std::vector<tl::Ref<tl::SceneObject>>& endPos;
    const std::vector<float>& Srot;
    const std::vector<float>& Erot;
};

/// Which leg: the first, from where the fish is to its end point; back to its start point; out
/// again from its start point to its end point.
enum class Leg { First, Back, Out };

/// Fish i turns to (0, Srot[i], 0) (Erot[i] on the way back) and swims its leg, calling back
/// "resetFish"(i) or "loopFish"(i) on the owner's object at the end. With `mirrored`, its scale
/// is first set to (-1, 1, 1). A fish with a missing entry in any list stays where it is, with
/// one line naming the list.
void swimLeg(const tl::Component& owner, const School& school, int i, Leg leg, bool mirrored);

}  // namespace feedingdetail
