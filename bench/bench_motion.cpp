// Motion figures: one engine frame with animators, particle systems and 2D bodies.
//   BM_MotionFrame/100/50/200   the target scene: 100 animators, 50 particle systems, 200 bodies
//   BM_MotionFrame/100/0/0 ...  each part alone, for the breakdown
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace {

/// Receives the animation events and trigger calls of the scene.
class Sink : public tl::Component, public tl::AnimationReceiver {
    TL_COMPONENT(Sink);

  public:
    // One total for clip events, trigger entries and exits, and sprite changes.
    int events = 0;
    float alpha = 1.0f;
    void onStep() { ++events; }
    void onTriggerEnter2D(tl::SceneObject*) { ++events; }
    void onTriggerExit2D(tl::SceneObject*) { ++events; }
    void setAnimatedAlpha(float a) override { alpha = a; }
    void setAnimatedSprite(std::string_view) override { ++events; }
};
void Sink::describe(tl::ClassInfo<Sink>& c) {
    // Only the methods called by name are registered; the two setAnimated overrides are reached
    // through the AnimationReceiver interface.
    c.method("onStep", &Sink::onStep)
        .method("onTriggerEnter2D", &Sink::onTriggerEnter2D)
        .method("onTriggerExit2D", &Sink::onTriggerExit2D);
}

void addAnimator(tl::Engine& engine, int i) {
    tl::SceneObject& o = engine.createObject("character" + std::to_string(i));
    // Lays the characters out ten to a row: i = 37 stands at (7, 3).
    o.transform().setPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f});
    tl::SceneObject& arm = engine.createObject("arm", &o.transform());
    // Both the character and its arm get a Sink.
    arm.addComponent<Sink>();
    o.addComponent<Sink>();
    o.addComponent<tl::Animator>([&](tl::Animator& a) {
        tl::AnimClip idle;
        idle.name = "Idle";
        idle.length = 1.0f;
        idle.loop = true;
        // Keys pair a time with a value. The first and last values are equal, so the loop restarts
        // without a jump; scale, alpha and the arm's rotation follow the same rule.
        idle.position = {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.5f, {0.0f, 0.2f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}};
        idle.scale = {{0.0f, {1.0f, 1.0f, 1.0f}}, {0.5f, {1.1f, 0.9f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}};
        idle.alpha = {{0.0f, 1.0f}, {0.5f, 0.6f}, {1.0f, 1.0f}};
        idle.sprite = {{0.0f, "f0"}, {0.25f, "f1"}, {0.5f, "f2"}, {0.75f, "f3"}};
        tl::AnimTrack armTrack;
        // Must match the name of the child object created above, which this track turns.
        armTrack.path = "arm";
        armTrack.rotationZ = {{0.0f, -20.0f}, {0.5f, 20.0f}, {1.0f, -20.0f}};
        idle.tracks = {armTrack};
        tl::AnimEvent step;
        step.time = 0.5f;
        // Must match a name registered in Sink::describe.
        step.method = "onStep";
        idle.events = {step};
        tl::AnimClip wave;
        wave.name = "Wave";
        wave.length = 0.5f;
        wave.rotationZ = {{0.0f, 0.0f}, {0.25f, 15.0f}, {0.5f, 0.0f}};
        a.clips = {idle, wave};
        tl::AnimState s1, s2;
        // The states share their names with the clips, and the transitions refer to them by those
        // names.
        s1.name = "Idle";
        s2.name = "Wave";
        a.states = {s1, s2};
        tl::AnimTransition toWave, back;
        toWave.from = "Idle";
        toWave.trigger = "wave";
        toWave.to = "Wave";
        // No trigger is set here, unlike toWave, so the way back to Idle does not wait for a
        // setTrigger call.
        back.from = "Wave";
        back.to = "Idle";
        a.transitions = {toWave, back};
    });
    // Spreads the animators over seven starting points, so their keys and events do not all fall
    // in the same frame; i = 3 starts at about 0.43.
    o.getComponent<tl::Animator>()->play("Idle", 0, static_cast<float>(i % 7) / 7.0f);
}

void addParticles(tl::Engine& engine, int i) {
    tl::SceneObject& o = engine.createObject("fx" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i % 10) * 2.0f, 5.0f, 0.0f});
    o.addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) {
        // At 30 particles a second living about 1 s, the rate alone keeps about 30 alive per
        // system, or 1,500 for 50 systems.
        p.rateOverTime = 30.0f;
        p.bursts = {{0.0f, 10, 1, 0.0f}};
        p.duration = 2.0f;
        p.lifetime = {0.8f, 1.2f};
        p.startSpeed = {1.0f, 3.0f};
        p.coneAngle = 40.0f;
        p.radius = 0.2f;
        p.gravity = {0.0f, -3.0f};
        p.sizeOverLife = {1.0f, 0.2f};
        p.startColor = {1.0f, 0.9f, 0.2f, 1.0f};
        p.endColor = {1.0f, 0.2f, 0.0f, 0.0f};
        p.rotationSpeed = {-90.0f, 90.0f};
    });
}

void addBodies(tl::Engine& engine, int n) {
    tl::SceneObject& ground = engine.createObject("ground");
    ground.transform().setPosition({0.0f, -6.0f, 0.0f});
    // The ground gets a collider but no Body2D, unlike the pieces that fall on it.
    ground.addComponent<tl::BoxCollider2D>([](tl::BoxCollider2D& c) { c.size = {60.0f, 1.0f}; });
    for (int z = 0; z < 4; ++z) {
        tl::SceneObject& zone = engine.createObject("zone" + std::to_string(z));
        // The zones sit at x = -15, -5, 5 and 15, between the pieces' starting rows (y of 0 and
        // up) and the ground at -6, so falling pieces cross them and set off the Sink's trigger
        // calls.
        zone.transform().setPosition({-15.0f + 10.0f * static_cast<float>(z), -3.0f, 0.0f});
        zone.addComponent<tl::BoxCollider2D>([](tl::BoxCollider2D& c) {
            c.size = {4.0f, 2.0f};
            c.isTrigger = true;
        });
        zone.addComponent<Sink>();
    }
    for (int i = 0; i < n; ++i) {
        tl::SceneObject& o = engine.createObject("piece" + std::to_string(i));
        // Forty pieces to a row: i = 85 is column 5 of row 2, at (-14.75, 2.4). The steps of 1.05
        // and 1.2 are wider than a 0.9 piece, so none overlap at the start.
        o.transform().setPosition(
            {-20.0f + static_cast<float>(i % 40) * 1.05f, static_cast<float>(i / 40) * 1.2f, 0.0f});
        o.addComponent<tl::Body2D>();
        // Every fourth piece is a circle, so 200 bodies are 50 circles and 150 boxes.
        if (i % 4 == 0)
            o.addComponent<tl::CircleCollider2D>([](tl::CircleCollider2D& c) { c.radius = 0.45f; });
        else
            o.addComponent<tl::BoxCollider2D>([](tl::BoxCollider2D& c) { c.size = {0.9f, 0.9f}; });
    }
    if (auto* world = engine.findSystem<tl::PhysicsSystem>()) world->setAllowSleeping(false);  // worst case
}

void BM_MotionFrame(benchmark::State& state) {
    tl::Engine engine;
    engine.time().fixedDeltaTime = 1.0f / 60.0f;  // one physics step in every frame
    const int animators = static_cast<int>(state.range(0));
    for (int i = 0; i < animators; ++i) addAnimator(engine, i);
    for (int i = 0; i < state.range(1); ++i) addParticles(engine, i);
    // The check matters because addBodies creates the ground and zones even for n = 0, which would
    // add physics work to the animator and particle breakdowns.
    if (state.range(2) > 0) addBodies(engine, static_cast<int>(state.range(2)));
    engine.runFrames(120);  // bodies land and pile up, effects reach their steady particle count
    int frame = 0;
    // Collected once, outside the timing; the loop destroys no objects, so the pointers stay
    // valid.
    std::vector<tl::Animator*> list = engine.findObjectsOfType<tl::Animator>();
    for (auto _ : state) {
        // One animator is triggered per frame, in turn: with 100 of them each waves every 100
        // frames, so transitions are spread evenly. The check avoids a modulo by zero in the runs
        // without animators.
        if (!list.empty()) list[static_cast<size_t>(frame) % list.size()]->setTrigger("wave");
        engine.frame(1.0f / 60.0f);
        ++frame;
    }
    int particles = 0;
    // Counted after the loop, so the figure is the number alive after the last frame.
    for (auto* p : engine.findObjectsOfType<tl::ParticleSystem>()) particles += p->particleCount();
    state.counters["particles"] = particles;
    if (auto* world = engine.findSystem<tl::PhysicsSystem>()) state.counters["bodies"] = world->bodyCount();
}
// The arguments are animators, particle systems and bodies, in the order state.range reads them.
BENCHMARK(BM_MotionFrame)
    ->Args({100, 50, 200})
    ->Args({100, 0, 0})
    ->Args({0, 50, 0})
    ->Args({0, 0, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
