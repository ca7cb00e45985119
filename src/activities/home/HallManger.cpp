/*
 * Sets the hall up once, in start(), from the flag CommonManager::IsHallCleanup; nothing here runs
 * per frame. The untidy branch shows one popup and returns, so everything after it belongs to the
 * tidied hall. Scene references are checked one by one, so an unset one costs its own step and the
 * others still run.
 */
#include "activities/home/Home.h"
#include "shell/GameState.h"
#include "shell/SceneData.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
using tl::hasEntry;
using tl::isSet;

namespace {

/// The girl's scale in the tidied hall, where she stands back beside the rabbit.
constexpr glm::vec3 kGirlScale{0.5502276f, 0.5502279f, 1.0f};

/// Shows list[n] of `field`; one log line when the list is short or the entry unset.
void showEntry(const std::vector<tl::Ref<tl::SceneObject>>& list, int n, const tl::Component& c,
               const char* field) {
    // This test must come first, because the index below is unchecked. The name built for isSet,
    // such as NextArr[1], then tells an unset entry from a short list.
    if (!hasEntry(list, n, c, field)) return;
    const tl::Ref<tl::SceneObject>& obj = list[static_cast<size_t>(n)];
    if (isSet(obj, c, std::string(field) + "[" + std::to_string(n) + "]")) obj->setActive(true);
}

/// Puts `who` at `place`'s world position when both are set.
void placeAt(const tl::Ref<tl::SceneObject>& obj, const tl::Ref<tl::SceneObject>& place,
             const tl::Component& c, const char* objField, const char* placeField) {
    // The second isSet is reached only when obj is set, so with both unset just obj is reported.
    if (isSet(obj, c, objField) && isSet(place, c, placeField)) EM::SetPosition(obj, place);
}

}  // namespace

void HallManger::describe(tl::ClassInfo<HallManger>& c) {
    c.field("Dusts", &HallManger::Dusts)
        .field("Commentspopup", &HallManger::Commentspopup)
        .field("NextArr", &HallManger::NextArr)
        .field("girl", &HallManger::girl)
        .field("rabbit", &HallManger::rabbit)
        .field("girlpos", &HallManger::girlpos)
        .field("rabbitpos", &HallManger::rabbitpos)
        .field("Clean", &HallManger::Clean)
        .field("MoreBtn", &HallManger::MoreBtn);
}

void HallManger::start() {
    if (!CommonManager::IsHallCleanup) {
        showEntry(Commentspopup, 0, *this, "Commentspopup");
        return;
    }
    if (isSet(Clean, *this, "Clean")) Clean->setActive(false);
    EM::Active(Dusts, false);
    if (isSet(girl, *this, "girl")) EM::SetScale(girl, kGirlScale.x, kGirlScale.y, kGirlScale.z);
    placeAt(girl, girlpos, *this, "girl", "girlpos");
    placeAt(rabbit, rabbitpos, *this, "rabbit", "rabbitpos");
    if (isSet(MoreBtn, *this, "MoreBtn")) MoreBtn->setActive(true);
    // In a mode other than these two no next button appears and nothing is logged.
    if (CommonManager::IsGameMode == "STORY") {
        showEntry(NextArr, 0, *this, "NextArr");
    } else if (CommonManager::IsGameMode == "LEVEL") {
        showEntry(NextArr, 1, *this, "NextArr");
    }
}
