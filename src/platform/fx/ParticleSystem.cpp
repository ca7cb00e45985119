/*
 * Simulates particles on the CPU and turns them into draw items. Each frame run() calls simulate
 * on the active components; it ages and moves the living particles, then walks the emission cycle,
 * where the rate and the bursts call emit. What changes while playing sits in rt_: the emitting
 * flag, cycle time, fractional carry, burst counters, particles and generator. emit stores
 * positions in world or object space, and view adds the emitter's place and turn to the second
 * kind when drawing. worldSpace is read at both ends, so switching it while particles live
 * reinterprets their stored positions.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"

namespace tl {

void ParticleBurst::describe(ClassInfo<ParticleBurst>& c) {
    c.field("time", &ParticleBurst::time)
        .field("count", &ParticleBurst::count)
        .field("cycles", &ParticleBurst::cycles)
        .field("interval", &ParticleBurst::interval);
}

void ParticleSystem::describe(ClassInfo<ParticleSystem>& c) {
    c.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("unscaledTime", &ParticleSystem::unscaledTime)
        .field("seed", &ParticleSystem::seed)
        .field("sprite", &ParticleSystem::sprite)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("direction", &ParticleSystem::direction)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("radius", &ParticleSystem::radius)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .field("gravity", &ParticleSystem::gravity)
        .field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor);
    c.method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear)
        .method("emit", &ParticleSystem::emit);
}

namespace {
// Cycle wraps handled in one step (a long frame over a very short looping cycle).
constexpr int kMaxWraps = 64;
}  // namespace

// Bad settings are logged but keep their values; emit and simulate clamp negative limits, rates
// and durations at use. The lifetime message needs both ends of the range to be zero or less.
void ParticleSystem::awake() {
    auto bad = [&](const char* field, const char* what) {
        log("ParticleSystem \"" + object().path() + "\": " + field + " " + what);
    };
    if (maxParticles < 0) bad("maxParticles", "is negative; nothing is emitted");
    if (duration < 0.0f) bad("duration", "is negative; treated as 0");
    if (rateOverTime < 0.0f) bad("rateOverTime", "is negative; treated as 0");
    if (std::max(lifetime.x, lifetime.y) <= 0.0f) bad("lifetime", "is not positive; particles die at once");
    ensureSeeded();
    engine().system<ParticleSystemsSystem>().add(*this);
    DrawList::of(engine()).addInPlace(*this, *this);
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    stop(true);
}

// Runs once per runtime state, so a stop and a new play continue the random sequence, and changing
// seed afterwards has no effect. emit and simulate call it too, since either may come before
// awake.
void ParticleSystem::ensureSeeded() {
    if (rt_->seeded) return;
    rt_->seeded = true;
    // Going through 32 bits keeps a negative seed from being sign-extended: -1 becomes 4294967295.
    std::uint64_t s = seed != 0 ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))
                                : static_cast<std::uint64_t>(engine().random().range(1, INT_MAX));
    rt_->random.seed(s);
}

// Particles still alive from an earlier run stay and count against maxParticles.
void ParticleSystem::play() {
    Runtime& rt = rt_.v;
    if (rt.emitting) return;
    rt.emitting = true;
    rt.cycleTime = 0.0f;
    rt.rateCarry = 0.0f;
    rt.burstsFired.assign(bursts.size(), 0);
}

void ParticleSystem::stop(bool clearParticles) {
    rt_->emitting = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    rt_->particles.clear();
}

// Scale is not read, so scaling the object does not resize or spread its particles.
void ParticleSystem::emitterFrame(glm::vec3& origin, float& angle) const {
    const Transform& t = transform();
    origin = t.position();
    glm::quat q = t.rotation();
    // z angle of the rotated x axis: the 2D turn of the emitter.
    glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
    angle = std::atan2(x.y, x.x);
}

void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    ensureSeeded();
    Runtime& rt = rt_.v;
    // With maxParticles 1000 and 990 alive, emit(50) adds 10 and drops the other 40.
    int room = std::max(0, maxParticles) - static_cast<int>(rt.particles.size());
    n = std::min(n, room);
    if (n <= 0) return;
    glm::vec3 origin;
    float angle;
    emitterFrame(origin, angle);
    // Object-space particles leave the emitter's turn to view, so adding it here would turn them
    // twice. A zero direction gives angle 0, along the x axis.
    float baseDir = std::atan2(direction.y, direction.x) + (worldSpace ? angle : 0.0f);
    float ca = std::cos(angle), sa = std::sin(angle);
    Random& r = rt.random;
    for (int i = 0; i < n; ++i) {
        Particle p;
        glm::vec2 start(0.0f);
        if (radius > 0.0f) {
            // The square root spreads starts evenly over the disc's area: a draw of 0.25 lands at
            // half the radius, the circle that holds a quarter of the area. Without it they would
            // crowd the centre.
            float d = radius * std::sqrt(r.value());
            float th = r.range(0.0f, 6.2831853f);
            start = {d * std::cos(th), d * std::sin(th)};
        }
        if (worldSpace)
            p.pos = glm::vec2(origin) + glm::vec2(ca * start.x - sa * start.y, sa * start.x + ca * start.y);
        else
            p.pos = start;
        p.z = worldSpace ? origin.z : 0.0f;
        float cone = std::clamp(coneAngle, 0.0f, 180.0f);
        float dir = baseDir + glm::radians(r.range(-cone, cone));
        // The order of the draws is part of what a seed reproduces; adding, removing or reordering
        // one changes all later particles.
        float speed = r.range(startSpeed.x, startSpeed.y);
        p.vel = {speed * std::cos(dir), speed * std::sin(dir)};
        p.age = 0.0f;
        p.life = r.range(lifetime.x, lifetime.y);
        p.size = r.range(startSize.x, startSize.y);
        p.rot = r.range(startRotation.x, startRotation.y);
        p.spin = r.range(rotationSpeed.x, rotationSpeed.y);
        rt.particles.push_back(p);
    }
}

void ParticleSystem::runBursts(float from, float to) {
    (void)from;
    Runtime& rt = rt_.v;
    // The list may be edited while playing; the counters must match it in size before they are
    // indexed.
    if (rt.burstsFired.size() != bursts.size()) rt.burstsFired.resize(bursts.size(), 0);
    for (size_t b = 0; b < bursts.size(); ++b) {
        const ParticleBurst& burst = bursts[b];
        int cycles = std::max(1, burst.cycles);
        float interval = std::max(0.0f, burst.interval);
        // The counter decides what is due, so a long step catches up and nothing fires twice. With
        // time 0, interval 0.1 and 3 cycles, a step to 0.25 fires at 0, 0.1 and 0.2. An interval
        // of 0 fires all cycles at once.
        while (rt.burstsFired[b] < cycles &&
               burst.time + static_cast<float>(rt.burstsFired[b]) * interval <= to) {
            ++rt.burstsFired[b];
            emit(burst.count);
        }
    }
}

// A particle leaves once age + dt reaches its life, before emission, so its slot is free in the
// same step. New particles first move on the next call.
void ParticleSystem::simulate(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    ensureSeeded();
    Runtime& rt = rt_.v;

    // Age and move the living; the dead leave, the rest keep their order.
    std::erase_if(rt.particles, [dt](const Particle& p) { return p.age + dt >= p.life; });
    for (Particle& p : rt.particles) {
        p.age += dt;
        // Velocity changes before position, so this step already moves with the new speed: from
        // rest, gravity -10 and dt 0.1 give velocity -1 and a move of -0.1.
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
    }

    if (!rt.emitting) return;
    float cycle = std::max(0.0f, duration);
    float rate = std::isfinite(rateOverTime) ? std::max(0.0f, rateOverTime) : 0.0f;
    float left = dt;
    // At most 65 passes; time left after them is dropped. A 0.01 s cycle starting at 0 covers
    // about 0.65 s of a 1 s frame.
    for (int wraps = 0; wraps <= kMaxWraps; ++wraps) {
        float from = rt.cycleTime;
        float span = left;
        // A zero duration never ends when looping, so its bursts fire once per play. When not
        // looping it ends at once, after the bursts due at time 0.
        bool ends = cycle > 0.0f ? from + span >= cycle : !looping;
        if (ends) span = std::max(0.0f, cycle - from);
        rt.rateCarry += rate * span;
        // The fraction carries over so slow rates still emit: at 10 per second, a 0.25 s step owes
        // 2.5, emits 2 and keeps 0.5, and the next emits 3.
        if (rt.rateCarry >= 1.0f) {
            float whole = std::floor(rt.rateCarry);
            rt.rateCarry -= whole;
            // INT_MAX itself rounds up as a float and would overflow the cast back to int; half of
            // it fits.
            emit(static_cast<int>(std::min(whole, static_cast<float>(INT_MAX / 2))));
        }
        runBursts(from, from + span);
        if (!ends) {
            rt.cycleTime = from + span;
            return;
        }
        left -= span;
        if (!looping || cycle <= 0.0f) {
            rt.cycleTime = cycle;
            rt.emitting = false;
            return;
        }
        // The next pass spends the remaining time in a fresh cycle, so its bursts must be due
        // again.
        rt.cycleTime = 0.0f;
        rt.burstsFired.assign(bursts.size(), 0);
    }
}

ParticleView ParticleSystem::view(const Particle& p, const glm::vec3& origin, float cosA, float sinA) const {
    // A life of zero or less counts as fully aged, which also avoids dividing by zero.
    float u = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    ParticleView v;
    if (worldSpace) {
        v.position = {p.pos, p.z};
        v.rotation = p.rot;
    } else {
        v.position =
            origin + glm::vec3(cosA * p.pos.x - sinA * p.pos.y, sinA * p.pos.x + cosA * p.pos.y, 0.0f);
        v.rotation = p.rot + glm::degrees(std::atan2(sinA, cosA));
    }
    v.size = p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * u);
    v.color = startColor + (endColor - startColor) * u;
    return v;
}

void ParticleSystemsSystem::run(Engine& engine) {
    // Disabled components stay listed and are skipped below; only empty references leave.
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
    const Time& time = engine.time();
    size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* p = systems_[i].get();
        if (!p || !p->isActiveAndEnabled()) continue;
        float dt = p->unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        guarded("ParticleSystem", "simulate", [&] { p->simulate(dt); });
    }
}

void ParticleSystem::addDrawItems(DrawList& list, float alpha) const {
    forEachParticle([&](const ParticleView& v) {
        const float a = v.color.a * alpha;
        // Written as a negated test so that a NaN alpha is rejected too.
        if (!(a > 0.0f) || v.size <= 0.0f) return;
        DrawItem item;
        item.kind = DrawKind::Particle;
        item.object = &object();
        item.center = v.position;
        item.size = glm::vec2(v.size);
        item.rotation = v.rotation;
        item.color = glm::vec4(glm::vec3(v.color), a);
        item.sprite = &sprite;
        list.add(std::move(item));
    });
}

}  // namespace tl
