/*
 * Steps an engine with fixed frame lengths and checks what a ParticleSystem emits, moves, ages and
 * shows. Systems are set up in the callback passed to addComponent, so their settings are in place
 * when the component wakes. Particles then come from emit by hand, or from rate and bursts while
 * playing, and results are read through particleCount or copied views. Tests that count at a
 * boundary use frame lengths such as 0.125 or 0.25, which binary floats add exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"

using namespace tl;

namespace {

// Copies the particles in the order forEachParticle gives them, so that two runs can be compared
// index by index after their engines are gone.
std::vector<ParticleView> views(const ParticleSystem& ps) {
    std::vector<ParticleView> out;
    ps.forEachParticle([&](const ParticleView& v) { out.push_back(v); });
    return out;
}

struct Particles : ::testing::Test {
    Engine engine;
    SceneObject& obj = engine.createObject("Reward Particle");

    // A quiet system: no rate, long lives, not playing until asked.
    template <class Init>
    ParticleSystem& make(Init&& init) {
        // init runs last, so a test's settings override the quiet defaults set before it.
        return obj.addComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.playOnAwake = false;
            p.rateOverTime = 0.0f;
            p.lifetime = {100.0f, 100.0f};
            init(p);
        });
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

TEST_F(Particles, EmitAddsParticlesUpToTheMaximum) {
    ParticleSystem& ps = make([](ParticleSystem& p) { p.maxParticles = 12; });
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FALSE(ps.isPlaying());  // emitting by hand does not start the emission
    // 5 plus 10 would be 15; the surplus over 12 is dropped, and a negative count below changes
    // nothing.
    ps.emit(10);
    EXPECT_EQ(ps.particleCount(), 12);
    ps.emit(-3);
    EXPECT_EQ(ps.particleCount(), 12);
    engine.frame(0.1f);
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = make([](ParticleSystem& p) { p.lifetime = {1.0f, 2.0f}; });
    ps.emit(50);
    std::vector<int> alive;
    for (int i = 0; i < 9; ++i) {
        engine.frame(0.25f);
        // Entry i is the count after (i + 1) · 0.25 s, so entry 2 is 0.75 s, entry 5 is 1.5 s and
        // entry 7 is 2 s.
        alive.push_back(ps.particleCount());
    }
    EXPECT_EQ(alive[2], 50);  // 0.75 s: nobody has reached the shortest life yet
    for (size_t i = 1; i < alive.size(); ++i) EXPECT_LE(alive[i], alive[i - 1]);
    EXPECT_LT(alive[5], 50);  // 1.5 s: some have gone
    EXPECT_GT(alive[5], 0);
    EXPECT_EQ(alive[7], 0);  // 2 s: all gone
}

TEST_F(Particles, RateAndBurstsOverTime) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float duration;
        float dt;
        int frames;
        int expected;
    };
    // The expected counts follow from the time run. 8 frames of 0.25 s at 6 a second give 12, and
    // 16 of 0.125 s at 4 a second give 8. The repeated burst runs 2.5 s and fires at 0.5, 0.75,
    // 1.5, 1.75 and 2.5, so 5 · 7 = 35. The single cycle gives 8 by rate and 2 by burst, though it
    // is stepped for 3 s.
    const Case cases[] = {
        // 6 per second in 0.25 s frames: 1.5 a frame, the halves carried over.
        {"rate", 6.0f, {}, true, 5.0f, 0.25f, 8, 12},
        {"rate across cycle ends", 4.0f, {}, true, 0.5f, 0.125f, 16, 8},
        // 7 at 0.5 s and again 0.25 s later, every 1 s cycle: two cycles and a half.
        {"bursts repeat each cycle", 0.0f, {{0.5f, 7, 2, 0.25f}}, true, 1.0f, 0.125f, 20, 35},
        // A burst at the cycle start fires as soon as the system plays.
        {"burst at start", 0.0f, {{0.0f, 3, 1, 0.0f}}, true, 1.0f, 0.125f, 1, 3},
        // Not looping: emission ends with the cycle.
        {"one cycle", 8.0f, {{0.0f, 2, 1, 0.0f}}, false, 1.0f, 0.125f, 24, 10},
    };
    for (const Case& c : cases) {
        Engine e;
        SceneObject& o = e.createObject("fx");
        ParticleSystem& ps = o.addComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.playOnAwake = true;
            p.lifetime = {100.0f, 100.0f};
            p.rateOverTime = c.rate;
            p.bursts = c.bursts;
            p.looping = c.looping;
            p.duration = c.duration;
        });
        for (int i = 0; i < c.frames; ++i) e.frame(c.dt);
        EXPECT_EQ(ps.particleCount(), c.expected) << c.what;
        EXPECT_EQ(ps.isPlaying(), c.looping) << c.what;
    }
}

TEST_F(Particles, SameSeedSameParticlesOtherSeedOthers) {
    auto run = [](std::uint64_t seed) {
        Engine e;
        // The seed must be set before the first emission, which draws from the engine's generator.
        e.random().seed(seed);
        SceneObject& o = e.createObject("fx");
        ParticleSystem& ps = o.addComponent<ParticleSystem>([](ParticleSystem& p) {
            p.rateOverTime = 20.0f;
            p.lifetime = {0.5f, 1.5f};
            p.startSpeed = {1.0f, 3.0f};
            p.coneAngle = 60.0f;
            p.radius = 0.5f;
            p.startSize = {0.1f, 0.4f};
            p.gravity = {0.0f, -2.0f};
        });
        // Two thirds of a second at 20 a second emits 13 particles, and the shortest lives of 0.5
        // s may already be over, so ageing is compared too.
        for (int i = 0; i < 40; ++i) e.frame(1.0f / 60.0f);
        return views(ps);
    };
    auto a = run(42), b = run(42), c = run(43);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    // Different sizes already count as a difference and keep the loop from running, so c is not
    // read past its end.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
    EXPECT_TRUE(differs);
}

TEST_F(Particles, StopEndsEmissionAndCanClear) {
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.rateOverTime = 8.0f;
        p.bursts = {{0.0f, 4, 1, 0.0f}};
    });
    ps.play();
    frames(4, 0.125f);  // burst of 4 plus 4 by rate
    EXPECT_EQ(ps.particleCount(), 8);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    frames(8, 0.125f);
    EXPECT_EQ(ps.particleCount(), 8);  // no more emission; the living live on
    EXPECT_TRUE(ps.isAlive());
    ps.play();  // plays again from the cycle start: the burst fires again
    engine.frame(0.125f);
    // 8 still alive, 4 from the burst and 1 from 0.125 s at 8 a second.
    EXPECT_EQ(ps.particleCount(), 8 + 4 + 1);
    ps.play();  // already emitting: no second burst
    engine.frame(0.125f);
    EXPECT_EQ(ps.particleCount(), 8 + 4 + 2);
    ps.stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(Particles, HidingClearsAndShowingPlaysOnAwake) {
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.playOnAwake = true;
        p.rateOverTime = 8.0f;
    });
    frames(4, 0.125f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 4);
    obj.setActive(false);
    // No frame has run since setActive, so the clearing happens in that call.
    EXPECT_EQ(ps.particleCount(), 0);
    frames(4, 0.125f);
    EXPECT_EQ(ps.particleCount(), 0);
    obj.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
    frames(2, 0.125f);
    EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(Particles, MotionFollowsSpeedDirectionGravityAndTheEmitterTurn) {
    obj.transform().setPosition({2.0f, 1.0f, 5.0f});
    obj.transform().setEulerAngles({0.0f, 0.0f, 90.0f});  // +x of the emitter points up
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.startSpeed = {2.0f, 2.0f};
        p.direction = {1.0f, 0.0f};
        p.coneAngle = 0.0f;
    });
    ps.emit(1);
    frames(4, 0.25f);
    auto v = views(ps);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v[0].position.y, 3.0f, 1e-4f);  // 2 units a second for 1 s
    EXPECT_FLOAT_EQ(v[0].position.z, 5.0f);

    // World space: moving the emitter leaves the particle where it is.
    obj.transform().setPosition({-10.0f, 0.0f, 0.0f});
    EXPECT_NEAR(views(ps)[0].position.x, 2.0f, 1e-4f);

    ParticleSystem& falling = obj.addComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0.0f;
        p.lifetime = {10.0f, 10.0f};
        p.startSpeed = {0.0f, 0.0f};
        p.gravity = {0.0f, -10.0f};
    });
    // The emitter is still turned by 90 degrees, yet the fall is along y, so gravity is not turned
    // with it.
    falling.emit(1);
    frames(10, 0.1f);
    // Velocity grows by gravity every step, position by the new velocity: 0.1·(1+2+...+10) units.
    EXPECT_NEAR(views(falling)[0].position.y, -5.5f, 1e-3f);
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheEmitter) {
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.worldSpace = false;
        p.startSpeed = {0.0f, 0.0f};
    });
    ps.emit(1);
    engine.frame(0.1f);
    // No frame runs between the move and the reading, so a local particle's place is worked out
    // from the transform when it is viewed.
    obj.transform().setPosition({3.0f, -2.0f, 0.0f});
    auto v = views(ps);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(v[0].position.y, -2.0f, 1e-5f);
}

TEST_F(Particles, SizeAndColourOverLife) {
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.lifetime = {2.0f, 2.0f};
        p.startSize = {0.5f, 0.5f};
        p.sizeOverLife = {1.0f, 0.0f};
        p.startColor = {1.0f, 1.0f, 0.0f, 1.0f};
        p.endColor = {1.0f, 0.0f, 0.0f, 0.0f};
        p.startRotation = {45.0f, 45.0f};
        p.rotationSpeed = {90.0f, 90.0f};
    });
    ps.emit(1);
    frames(4, 0.25f);  // half its life
    auto v = views(ps);
    ASSERT_EQ(v.size(), 1u);
    // After 1 of 2 s the size is 0.5 · 0.5 = 0.25 and the colour is halfway, while the rotation is
    // 45 + 90 · 1 = 135 degrees.
    EXPECT_NEAR(v[0].size, 0.25f, 1e-5f);
    EXPECT_NEAR(v[0].color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(v[0].rotation, 135.0f, 1e-3f);
}

TEST_F(Particles, BadSettingsAreLoggedAndHarmless) {
    LogCapture logs;
    ParticleSystem& ps = make([](ParticleSystem& p) {
        p.maxParticles = -5;
        p.duration = -1.0f;
        p.rateOverTime = -10.0f;
        p.lifetime = {-1.0f, 0.0f};
        p.playOnAwake = true;
    });
    // Checked before a frame runs: the settings are reported while the component is added, once
    // for each bad field.
    for (const char* field : {"maxParticles", "duration", "rateOverTime", "lifetime"})
        EXPECT_EQ(logs.count(std::string("ParticleSystem \"Reward Particle\": ") + field), 1) << field;
    ps.emit(10);
    frames(5, 0.1f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, CopiesStartEmptyAndDestroyedSystemsLeaveTheSystem) {
    ParticleSystem& ps = make([](ParticleSystem&) {});
    ps.emit(5);
    SceneObject& copy = engine.instantiate(obj);
    ParticleSystem* cps = copy.getComponent<ParticleSystem>();
    ASSERT_NE(cps, nullptr);
    EXPECT_EQ(cps->particleCount(), 0);
    cps->emit(2);
    // The copy has its own particles: emitting 2 there leaves the 5 here.
    EXPECT_EQ(ps.particleCount(), 5);
    auto* sys = engine.findSystem<ParticleSystemsSystem>();
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->size(), 2u);
    tl::destroy(copy);
    // Frames are run so that the destroy takes effect before the systems are counted.
    frames(2, 0.1f);
    EXPECT_EQ(sys->size(), 1u);
}

}  // namespace
