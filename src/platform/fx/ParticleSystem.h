#pragma once
// Particle effects, simulated on the CPU in world units and drawn by the front end where their
// object stands: inside a canvas in the canvas's drawing order (a panel above covers them),
// elsewhere with the world sprites.
//   ParticleBurst          a number of particles emitted at a time of the emission cycle
//   ParticleView           what the draw list reads of one live particle
//   ParticleSystem         the component: play, stop, emit, clear, isPlaying, particleCount,
//                          emission settings (fields), forEachParticle
//   ParticleSystemsSystem  advances every particle system once a frame in Phase::Particles
//
// Randomness: each system draws from a generator of its own, seeded from the engine's Random
// when it wakes (or from `seed` when that is not 0), so a run with the same engine seed repeats
// exactly and effects never shift the game's own random sequence.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Random.h"
#include "platform/render/DrawsInPlace.h"

namespace tl {

class DrawList;

/// `count` particles at `time` seconds into each emission cycle, `cycles` times `interval` apart.
struct ParticleBurst {
    TL_STRUCT(ParticleBurst);
    float time = 0.0f;  // seconds from the cycle's start
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;  // seconds between the cycles of the burst
};

/// One live particle as the draw list sees it.
struct ParticleView {
    glm::vec3 position;  // world units
    float size;          // world units (diameter)
    glm::vec4 color;     // RGBA 0..1
    float rotation;      // degrees about z
};

/// Emits and simulates particles. Ranges are [min, max] pairs drawn uniformly per particle.
/// Showing the object plays the effect when `playOnAwake` is set; hiding it (or disabling the
/// component) stops it and clears its particles.
class ParticleSystem : public Component, public DrawsInPlace {
    TL_COMPONENT(ParticleSystem);

  public:
    // ---- main ----
    /// Plays each time the object is shown.
    bool playOnAwake = true;
    /// Restarts the emission cycle at its end; otherwise emission stops after `duration`.
    bool looping = true;
    /// Seconds of one emission cycle (bursts repeat each cycle).
    float duration = 5.0f;
    /// Live particles at most; further emission is dropped.
    int maxParticles = 1000;
    /// Particles stay where they were emitted (true) or move with the object (false).
    bool worldSpace = true;
    /// Advances in real time instead of game time.
    bool unscaledTime = false;
    /// Seed of this system's generator; 0 draws one from the engine's Random.
    int seed = 0;
    /// What each particle shows (sprite id in scene data; none draws a plain dot).
    Sprite sprite;

    // ---- emission ----
    /// Particles per second while playing.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // ---- start values ----
    /// Lifetime range in seconds.
    glm::vec2 lifetime{1.0f, 1.0f};
    /// Start speed range in world units per second.
    glm::vec2 startSpeed{1.0f, 1.0f};
    /// Direction of emission (object space, turned with the object's z rotation).
    glm::vec2 direction{0.0f, 1.0f};
    /// Half-angle of the emission cone in degrees (0 = straight along `direction`, 180 = all round).
    float coneAngle = 25.0f;
    /// Radius of the disc particles start in (world units; 0 = the object's position).
    float radius = 0.0f;
    /// Start size range in world units.
    glm::vec2 startSize{0.2f, 0.2f};
    /// Start rotation range in degrees.
    glm::vec2 startRotation{0.0f, 0.0f};
    /// Rotation speed range in degrees per second.
    glm::vec2 rotationSpeed{0.0f, 0.0f};

    // ---- over life ----
    /// Acceleration in world units per second squared.
    glm::vec2 gravity{0.0f, 0.0f};
    /// Size multiplier at birth (x) and at death (y), linear in between.
    glm::vec2 sizeOverLife{1.0f, 1.0f};
    /// Colour at birth and at death, linear in between.
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Starts emitting from the start of the cycle; no effect while already emitting.
    void play();
    /// Stops emitting; live particles run out their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    /// Removes every live particle.
    void clear();
    /// Emits n particles at once (playing or not), as far as maxParticles allows.
    void emit(int n);
    /// True while emitting (from play until stop, or until the end of a non-looping cycle).
    bool isPlaying() const { return rt_->emitting; }
    /// True while emitting or while particles are alive.
    bool isAlive() const { return rt_->emitting || !rt_->particles.empty(); }
    /// Number of live particles.
    int particleCount() const { return static_cast<int>(rt_->particles.size()); }
    /// Seconds into the current emission cycle.
    float cycleTime() const { return rt_->cycleTime; }

    /// Advances the simulation by dt seconds: ages and moves particles, then emits.
    /// The ParticleSystemsSystem calls it every frame while the component is active.
    void simulate(float dt);

    /// Calls fn(const ParticleView&) for every live particle, in emission order.
    template <class F>
    void forEachParticle(F&& fn) const;

    /// Its live particles as draw-list items (kind Particle), alpha multiplied by `alpha`.
    void addDrawItems(DrawList& list, float alpha) const override;

    /// Checks the settings (one log line per bad field), seeds, joins the ParticleSystemsSystem
    /// and the draw list's in-place drawables.
    void awake() override;
    /// Plays when `playOnAwake`.
    void onEnable() override;
    /// Stops and clears.
    void onDisable() override;

  private:
    struct Particle {
        glm::vec2 pos;  // simulation space (world, or object space when !worldSpace)
        glm::vec2 vel;
        float z;
        float age;
        float life;
        float size;
        float rot;
        float spin;
    };
    struct Runtime {
        bool emitting = false;
        bool seeded = false;
        float cycleTime = 0.0f;
        float rateCarry = 0.0f;        // fractional particles owed by the rate
        std::vector<int> burstsFired;  // per burst: cycles fired in this emission cycle
        std::vector<Particle> particles;
        Random random;
    };

    void ensureSeeded();
    void emitOne();
    void runBursts(float from, float to);
    ParticleView view(const Particle& p, const glm::vec3& origin, float cosA, float sinA) const;
    /// World position and z rotation (radians) of the emitter.
    void emitterFrame(glm::vec3& origin, float& angle) const;

    FreshOnCopy<Runtime> rt_;
};

template <class F>
void ParticleSystem::forEachParticle(F&& fn) const {
    glm::vec3 origin(0.0f);
    float angle = 0.0f;
    if (!worldSpace) emitterFrame(origin, angle);
    float c = std::cos(angle), s = std::sin(angle);
    for (const Particle& p : rt_->particles) fn(view(p, origin, c, s));
}

/// Advances every active particle system once a frame (Phase::Particles).
class ParticleSystemsSystem : public System {
  public:
    /// The frame phase it runs in; engine.system<ParticleSystemsSystem>() places it there.
    static constexpr Phase kPhase = Phase::Particles;
    /// Adds a particle system (its awake does this).
    void add(ParticleSystem& p) { systems_.emplace_back(&p); }
    /// Number of particle systems tracked.
    size_t size() const { return systems_.size(); }
    /// Simulates every active, enabled particle system by the frame's time.
    void run(Engine& engine) override;

  private:
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace tl
