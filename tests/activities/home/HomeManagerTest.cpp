// HomeManager: the title's pop-up and bob, the drop-in with its bounce and delays, the random
// particles, and scene lists left short.
#include <gtest/gtest.h>

#include <cmath>

#include "activities/home/Home.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"
#include "support/UiFixture.h"

namespace {

struct HomeManagerTest : uitest::UiFixture {
    tl::SceneObject* title = nullptr;
    std::vector<tl::SceneObject*> objs;   // drop-in objects, starting high above their landing
    std::vector<tl::SceneObject*> lands;  // landing places

    HomeManagerTest() {
        title = &box("Title", {0, 320}, {600, 150});
        for (int i = 0; i < 3; ++i) {
            const float x = -400.0f + 400.0f * static_cast<float>(i);
            objs.push_back(&box("Obj" + std::to_string(i), {x, 900}, {100, 100}));
            lands.push_back(&engine.createObject("Land" + std::to_string(i), &canvas->transform()));
            lands.back()->transform().setLocalPosition({x, -200.0f - 50.0f * static_cast<float>(i), 0.0f});
        }
    }

    HomeManager& manager(std::function<void(HomeManager&)> init = {}) {
        return engine.createObject("Game").addComponent<HomeManager>([&](HomeManager& h) {
            h.Title = title;
            h.isTitleAnim = true;
            for (int i = 0; i < 3; ++i) {
                h.moveObjs.emplace_back(objs[static_cast<size_t>(i)]);
                h.endPoses.emplace_back(lands[static_cast<size_t>(i)]);
            }
            h.nextMoveObjDelayies = {0.5f, 0.5f, 0.5f};
            if (init) init(h);
        });
    }
    /// A particle effect that plays only when asked.
    tl::ParticleSystem& effect(tl::SceneObject& obj) {
        return obj.addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
            p.playOnAwake = false;
            p.looping = false;
            p.duration = 0.1f;
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until `t` seconds of game time have passed since the engine started.
    void until(double t) {
        while (engine.time().time < t - 1e-6) frame();
    }
    double now() const { return engine.time().time; }
    static float y(const tl::SceneObject& o) { return o.transform().position().y; }
};

TEST_F(HomeManagerTest, TheTitlePopsUpAfterAPauseAndBobsAboutItsHeightFromTheFirstFrame) {
    manager();
    frame();
    const float posY = 3.2f;
    EXPECT_EQ(title->transform().localScale(), glm::vec3(0.0f));
    until(0.28);
    EXPECT_EQ(title->transform().localScale(), glm::vec3(0.0f));  // pop-up not yet begun
    EXPECT_NEAR(y(*title), posY + 0.3f * std::sin(2.0f * static_cast<float>(now())), 1e-4f);
    until(0.5);
    EXPECT_GT(title->transform().localScale().x, 0.0f);
    float highest = 0.0f;
    while (now() < 1.81) {
        frame();
        highest = std::max(highest, title->transform().localScale().x);
    }
    EXPECT_GT(highest, 1.0f);                                     // the spring overshoots...
    EXPECT_EQ(title->transform().localScale(), glm::vec3(1.0f));  // ...and settles on exactly 1
    for (double t : {2.3, 3.1, 4.0}) {
        until(t);
        EXPECT_NEAR(y(*title), posY + 0.3f * std::sin(2.0f * static_cast<float>(now())), 1e-4f) << t;
        EXPECT_FLOAT_EQ(title->transform().position().x, 0.0f);
    }
}

TEST_F(HomeManagerTest, WithoutTitleAnimationTheTitleIsNeitherScaledNorPoppedNorMoved) {
    title->transform().setLocalScale({0.8f, 0.8f, 1.0f});
    const glm::vec3 at = title->transform().position();
    HomeManager& h = manager([](HomeManager& m) { m.isTitleAnim = false; });
    for (double t : {0.1, 0.5, 1.0, 2.2, 3.5}) {
        until(t);
        EXPECT_EQ(title->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f)) << t;
        EXPECT_EQ(title->transform().position(), at) << t;
    }
    EXPECT_FALSE(tl::isTweening(*title));
    EXPECT_FALSE(h.isInvoking("AnimateIntro"));
}

TEST_F(HomeManagerTest, ObjectsDropInOneByOneWithTheBounceAndStayWhereTheyLand) {
    HomeManager& h = manager();
    const float startY = y(*objs[0]);
    until(1.98);
    for (auto* o : objs) EXPECT_FLOAT_EQ(y(*o), startY);  // startDelay 2 s
    until(2.2);
    EXPECT_LT(y(*objs[0]), startY);
    EXPECT_FLOAT_EQ(y(*objs[1]), startY);
    until(2.7);
    EXPECT_LT(y(*objs[1]), startY);
    EXPECT_FLOAT_EQ(y(*objs[2]), startY);
    // Halfway through its 1.5 s the first object is where the ease-out bounce puts it.
    until(2.75);
    const float endY = y(*lands[0]);
    const float expected = startY + (endY - startY) * tl::easing::outBounce(0.5f);
    EXPECT_NEAR(y(*objs[0]), expected, 0.05f * std::abs(endY - startY));
    until(4.6);
    for (size_t i = 0; i < objs.size(); ++i) {
        EXPECT_EQ(objs[i]->transform().position(), lands[i]->transform().position()) << i;
        EXPECT_FLOAT_EQ(h.floatYs[i], y(*lands[i])) << i;  // recorded by EnableFloating(i)
        EXPECT_FALSE(h.isfloatAnim[i]) << i;
    }
    // Landed objects do not float.
    for (double t : {5.0, 5.4, 6.3}) {
        until(t);
        for (size_t i = 0; i < objs.size(); ++i)
            EXPECT_EQ(objs[i]->transform().position(), lands[i]->transform().position()) << i << " at " << t;
    }
}

TEST_F(HomeManagerTest, AnObjectFlaggedToFloatBobsAboutItsLandingHeight) {
    HomeManager& h = manager();
    until(4.7);
    h.isfloatAnim[1] = true;
    for (double t : {5.0, 5.5, 6.1}) {
        until(t);
        EXPECT_NEAR(y(*objs[1]), h.floatYs[1] + 0.5f * std::sin(2.0f * static_cast<float>(now())), 1e-4f);
        EXPECT_EQ(objs[0]->transform().position(), lands[0]->transform().position());
    }
}

TEST_F(HomeManagerTest, OnceTheLastObjectHasStartedARandomEffectPlaysEveryFifthOfASecond) {
    tl::SceneObject& parent = engine.createObject("Particles");
    std::vector<tl::ParticleSystem*> fx;
    for (const char* n : {"Stars", "Plain", "Hearts"}) {
        tl::SceneObject& child = engine.createObject(n, &parent.transform());
        if (std::string(n) != "Plain") fx.push_back(&effect(child));
    }
    tl::LogCapture log;
    HomeManager& h = manager([&](HomeManager& m) { m.particleP = &parent; });
    frame();
    ASSERT_EQ(h.particles.size(), 2u);  // in child order, the child without an effect left out
    EXPECT_EQ(h.particles[0].get(), fx[0]);
    EXPECT_EQ(h.particles[1].get(), fx[1]);
    EXPECT_TRUE(log.contains("HomeManager Game: particleP child \"Particles/Plain\" has no ParticleSystem"));

    // Starts at 2, 2.5 and 3 s, the last wait ends at 3.5 s, the first effect 0.2 s later.
    until(3.68);
    EXPECT_FALSE(fx[0]->isPlaying() || fx[1]->isPlaying());
    EXPECT_FALSE(h.isInvoking("ParticleControl") && now() < 3.5);
    until(3.72);
    EXPECT_TRUE(fx[0]->isPlaying() || fx[1]->isPlaying());
    int plays[2] = {0, 0};
    bool was[2] = {true, true};
    for (int i = 0; i < 60 * 20; ++i) {
        frame();
        for (int k = 0; k < 2; ++k) {
            if (fx[static_cast<size_t>(k)]->isPlaying() && !was[k]) ++plays[k];
            was[k] = fx[static_cast<size_t>(k)]->isPlaying();
        }
    }
    // 100 picks in 20 s (an effect picked while still playing goes on): both are picked often.
    EXPECT_GT(plays[0], 10);
    EXPECT_GT(plays[1], 10);
    EXPECT_TRUE(h.isInvoking("ParticleControl"));
}

TEST_F(HomeManagerTest, WithoutParticleEffectsNothingPlaysAfterTheLanding) {
    tl::ParticleSystem& stray = effect(engine.createObject("Stray"));
    HomeManager& h = manager();
    until(6.0);
    EXPECT_TRUE(h.particles.empty());
    EXPECT_FALSE(h.isInvoking("ParticleControl"));
    EXPECT_FALSE(stray.isAlive());

    // Effects the scene lists itself (no particleP) are the ones played.
    tl::ParticleSystem& listed = effect(engine.createObject("Listed"));
    engine.destroy(h.object());
    HomeManager& h2 = manager([&](HomeManager& m) { m.particles = {&listed}; });
    until(now() + 3.8);
    EXPECT_TRUE(h2.isInvoking("ParticleControl"));
    EXPECT_TRUE(listed.isAlive());
}

TEST_F(HomeManagerTest, ShortListsAreOneLineEachAndTheRestOfTheDropInGoesOn) {
    tl::ParticleSystem& stars = effect(engine.createObject("Stars"));
    tl::LogCapture log;
    HomeManager& h = manager([&](HomeManager& m) {
        m.endPoses.pop_back();            // the third object has nowhere to land
        m.nextMoveObjDelayies = {0.25f};  // no waits after the second and third
        m.particles = {nullptr, &stars};  // an entry left empty
    });
    frame();
    EXPECT_TRUE(log.contains("HomeManager Game: particles[0] is not set"));
    ASSERT_EQ(h.particles.size(), 1u);
    until(2.1);
    EXPECT_LT(y(*objs[0]), y(*objs[1]));  // the first started at 2 s, the second not yet
    until(2.3);
    EXPECT_TRUE(tl::isTweening(*objs[1]));
    EXPECT_FALSE(tl::isTweening(*objs[2]));
    EXPECT_TRUE(log.contains("HomeManager Game: endPoses has no entry 2 (2 entries)"));
    EXPECT_TRUE(log.contains("HomeManager Game: nextMoveObjDelayies has no entry 1 (1 entries)"));
    EXPECT_TRUE(log.contains("HomeManager Game: nextMoveObjDelayies has no entry 2 (1 entries)"));
    until(4.0);
    EXPECT_EQ(objs[1]->transform().position(), lands[1]->transform().position());
    EXPECT_TRUE(h.isInvoking("ParticleControl"));  // the particles still start
    EXPECT_TRUE(stars.isAlive());
    EXPECT_EQ(log.count("HomeManager Game: particles["), 1);  // once, not at every pick
    log.clear();
    h.EnableFloating(7);
    h.EnableFloating(-1);
    EXPECT_EQ(log.count("HomeManager Game: floatYs has no entry"), 2);
}

}  // namespace
