/*
 * Animates the home screen along two independent timelines begun in start(). The title is hidden,
 * popped up by AnimateIntro and bobbed by update() around the height start() recorded. The drop-in
 * runs as a routine that starts one tween per object; each tween reports its landing to
 * EnableFloating, and the particle timer starts after the last wait. The per-object lists share
 * one index, the position in moveObjs, and start() must size them before a landing is reported.
 */
#include <cmath>
#include <string>

#include "activities/home/Home.h"
#include "shell/SceneData.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
using tl::hasEntry;
using tl::isSet;

namespace {

/// Seconds from the scene start to the title's pop-up, and the pop-up's length.
constexpr float kTitleDelay = 0.3f;
constexpr float kTitlePopSeconds = 1.5f;
/// Seconds an object takes to drop onto its landing place.
constexpr float kDropSeconds = 1.5f;
/// Seconds from the last drop's start (after its own wait) to the first particle, and between particles.
constexpr float kParticleDelay = 0.2f;
constexpr float kParticleRate = 0.2f;
/// Amplitudes (world units) and angular speed (radians per second of game time) of the bobbing.
constexpr float kTitleBob = 0.3f;
constexpr float kFloatBob = 0.5f;
// One full bob takes 2π / 2, about 3.14 s.
constexpr float kBobSpeed = 2.0f;

// Changes world y alone; x and z keep the values they have at the call.
void setHeight(tl::SceneObject& obj, float y) {
    glm::vec3 p = obj.transform().position();
    p.y = y;
    obj.transform().setPosition(p);
}

}  // namespace

void HomeManager::describe(tl::ClassInfo<HomeManager>& c) {
    c.field("Title", &HomeManager::Title)
        .field("particleP", &HomeManager::particleP)
        .field("isTitleAnim", &HomeManager::isTitleAnim)
        .field("moveObjs", &HomeManager::moveObjs)
        .field("endPoses", &HomeManager::endPoses)
        .field("startDelay", &HomeManager::startDelay)
        .field("nextMoveObjDelayies", &HomeManager::nextMoveObjDelayies)
        .field("particles", &HomeManager::particles)
        .field("posY", &HomeManager::posY)
        .field("floatYs", &HomeManager::floatYs);
    // invoke and moveToEffect are given these methods as strings, so a renamed method needs the
    // same change here and at its calls.
    c.method("AnimateIntro", &HomeManager::AnimateIntro)
        .method("StartOnDelay", &HomeManager::StartOnDelay)
        .method("ParticleControl", &HomeManager::ParticleControl)
        .method("EnableFloating", &HomeManager::EnableFloating);
}

void HomeManager::start() {
    if (isTitleAnim) {
        if (Title) {
            // Scale 0 keeps the title out of sight until AnimateIntro runs. Its height is read
            // here because a reading taken after update() has moved it would include the bob.
            Title->transform().setLocalScale(glm::vec3(0.0f));
            posY = Title->transform().position().y;
        }
        invoke("AnimateIntro", kTitleDelay);
    }
    // One slot per object in both lists, so the index check EnableFloating makes on floatYs covers
    // isfloatAnim too. Heights set by the scene are overwritten.
    floatYs.assign(moveObjs.size(), 0.0f);
    isfloatAnim.assign(moveObjs.size(), false);
    if (particleP) {
        particles.clear();
        for (tl::Transform* child : particleP->transform().children()) {
            if (auto* effect = child->object().getComponent<tl::ParticleSystem>()) {
                particles.emplace_back(effect);
            } else {
                tl::log(tl::who(*this) + ": particleP child \"" + child->object().path() +
                        "\" has no ParticleSystem; left out");
            }
        }
    }
    // An entry the scene left empty is reported once here rather than at every pick.
    for (size_t i = 0; i < particles.size(); ++i)
        isSet(particles[i], *this, "particles[" + std::to_string(i) + "]");
    // Empty entries go before the first pick, so ParticleControl draws among real effects and its
    // empty-list test stays meaningful.
    std::erase_if(particles, [](const tl::Ref<tl::ParticleSystem>& p) { return !p; });
    invoke("StartOnDelay", startDelay);
}

void HomeManager::update() {
    const float t = static_cast<float>(engine().time().time);
    // The height is computed from posY, not added to the current one, so the bob cannot drift:
    // with posY 2 the title stays between 1.7 and 2.3.
    if (isTitleAnim && Title) setHeight(*Title, posY + kTitleBob * std::sin(kBobSpeed * t));
    for (size_t i = 0; i < isfloatAnim.size() && i < moveObjs.size(); ++i)
        if (isfloatAnim[i] && moveObjs[i])
            setHeight(*moveObjs[i], floatYs[i] + kFloatBob * std::sin(kBobSpeed * t));
}

void HomeManager::AnimateIntro() {
    if (Title) EM::popUp(Title, 0.0f, 1.0f, kTitlePopSeconds);
}

void HomeManager::StartOnDelay() {
    if (!moveObjs.empty()) startRoutine(StartMoveObjsMove());
}

tl::Routine HomeManager::StartMoveObjsMove() {
    for (size_t i = 0; i < moveObjs.size(); ++i) {
        const int n = static_cast<int>(i);
        const std::string entry = "[" + std::to_string(n) + "]";
        const tl::Ref<tl::SceneObject> obj = moveObjs[i];
        if (isSet(obj, *this, "moveObjs" + entry) && hasEntry(endPoses, n, *this, "endPoses") &&
            isSet(endPoses[i], *this, "endPoses" + entry)) {
            EM::moveToEffect(obj, obj, endPoses[i], tl::Ease::OutBounce, kDropSeconds, object(),
                             "EnableFloating", n);
        }
        // The wait is taken even when the drop above was skipped, so later objects keep their
        // timing. Without a delay entry the next object starts at once.
        if (hasEntry(nextMoveObjDelayies, n, *this, "nextMoveObjDelayies"))
            co_await tl::wait(nextMoveObjDelayies[i]);
    }
    if (!particles.empty()) invokeRepeating("ParticleControl", kParticleDelay, kParticleRate);
}

void HomeManager::ParticleControl() {
    if (particles.empty()) return;
    const int k = engine().random().range(0, static_cast<int>(particles.size()));
    // An effect destroyed since the start is skipped.
    if (tl::ParticleSystem* effect = particles[static_cast<size_t>(k)].get()) effect->play();
}

void HomeManager::EnableFloating(int n) {
    if (!hasEntry(floatYs, n, *this, "floatYs")) return;
    const size_t i = static_cast<size_t>(n);
    // An object that is gone by now leaves its recorded height unchanged.
    if (i < moveObjs.size() && moveObjs[i]) floatYs[i] = moveObjs[i]->transform().position().y;
    isfloatAnim[i] = false;
}
