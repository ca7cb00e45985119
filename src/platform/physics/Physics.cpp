/*
 * Keeps a Box2D world in step with the scene's body and collider components. Components join when
 * they awake, and each run then copies their fields and transforms into the world, takes fixed
 * steps, writes moved bodies back to their transforms and sends the trigger calls. The last
 * exchanged position and angle, kept per component, tell a move made by game code from one made by
 * the simulation. Contact callbacks just queue events, because Box2D locks the world during a step
 * and handlers may destroy objects. Bodies are synced before colliders, and masses are applied
 * after both, since fixture changes make Box2D recompute the mass.
 */
#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tl {

const std::vector<std::pair<std::string, int>>& EnumNames<BodyType2D>::get() {
    static const std::vector<std::pair<std::string, int>> names = {
        {"Dynamic", static_cast<int>(BodyType2D::Dynamic)},
        {"Kinematic", static_cast<int>(BodyType2D::Kinematic)},
        {"Static", static_cast<int>(BodyType2D::Static)}};
    return names;
}

void Collider2D::describe(ClassInfo<Collider2D>& c) {
    c.field("offset", &Collider2D::offset)
        .field("isTrigger", &Collider2D::isTrigger)
        .field("density", &Collider2D::density)
        .field("friction", &Collider2D::friction)
        .field("bounciness", &Collider2D::bounciness);
}

void BoxCollider2D::describe(ClassInfo<BoxCollider2D>& c) {
    c.base<Collider2D>().field("size", &BoxCollider2D::size);
}

void CircleCollider2D::describe(ClassInfo<CircleCollider2D>& c) {
    c.base<Collider2D>().field("radius", &CircleCollider2D::radius);
}

void Body2D::describe(ClassInfo<Body2D>& c) {
    c.field("bodyType", &Body2D::bodyType)
        .field("simulated", &Body2D::simulated)
        .field("gravityScale", &Body2D::gravityScale)
        .field("mass", &Body2D::mass)
        .field("linearDamping", &Body2D::linearDamping)
        .field("angularDamping", &Body2D::angularDamping)
        .field("freezeRotation", &Body2D::freezeRotation);
    // Ends up in the same flag as the "simulated" field; syncBody picks the change up at the next
    // run.
    c.method("setSimulated", &Body2D::setSimulated);
}

namespace {

// Smallest half extent or radius Box2D is given (a degenerate shape would break its mass maths).
constexpr float kMinExtent = 0.005f;
// Positions and angles closer than this to the last exchanged ones count as unchanged.
constexpr float kPosTolerance = 1e-4f;
constexpr float kAngleTolerance = 1e-4f;
// Rounds of trigger calls per frame (a handler may hide objects, which ends more contacts).
constexpr int kDispatchRounds = 4;

// The default branch covers Dynamic and also any value outside the enum.
b2BodyType toBox2D(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// World z angle of a transform in radians: the direction of its rotated x axis.
float worldAngle(const Transform& t) {
    // Taking the angle from a rotated axis gives a result from -pi to pi whatever the tilt; a
    // quarter turn about z sends x to (0, 1), so atan2(1, 0) gives pi/2.
    glm::vec3 x = t.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

bool sameAngle(float a, float b) {
    // Compares modulo a full turn, because Box2D angles keep growing while worldAngle wraps.
    // 3.14159 and -3.14159 differ by 6.28318, but the remainder is about -0.000005, so they match.
    // Without this, a body past half a turn would look moved by game code in every frame.
    return std::abs(std::remainder(a - b, 6.283185307f)) <= kAngleTolerance;
}

bool samePos(glm::vec2 a, glm::vec2 b) {
    glm::vec2 d = glm::abs(a - b);
    return d.x <= kPosTolerance && d.y <= kPosTolerance;
}

void setWorldAngle(Transform& t, float radians) {
    // With x and y near zero the rotation is purely about z and can be replaced whole. Otherwise
    // the object is tilted, and just the z Euler angle is replaced so that the tilt survives.
    glm::quat q = t.rotation();
    if (std::abs(q.x) < 1e-6f && std::abs(q.y) < 1e-6f) {
        t.setRotation(glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f)));
    } else {
        glm::vec3 e = t.eulerAngles();
        e.z = glm::degrees(radians);
        t.setEulerAngles(e);
    }
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// ---------------------------------------------------------------- world and contacts

struct PhysicsSystem::Impl : b2ContactListener {
    // Holds Refs, not raw pointers, because either object can be gone by the time dispatch reads
    // the event.
    struct TriggerEvent {
        bool enter;
        Ref<SceneObject> a, b;
    };
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<TriggerEvent> events;

    Impl() { world.SetContactListener(this); }

    static SceneObject* objectOf(b2Fixture* f) {
        // The pointer is the Collider2D* that syncCollider stored in the fixture definition; the
        // cast must name that same type.
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        return c ? &c->object() : nullptr;
    }
    // Runs inside Box2D callbacks, during a step or while a fixture or body is destroyed or
    // disabled, so it must not change the world. Pairs without a sensor are ordinary collisions
    // and are not reported.
    void record(b2Contact* contact, bool enter) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        SceneObject* a = objectOf(fa);
        SceneObject* b = objectOf(fb);
        if (!a || !b) return;
        events.push_back({enter, Ref<SceneObject>(a), Ref<SceneObject>(b)});
    }
    void BeginContact(b2Contact* contact) override { record(contact, true); }
    void EndContact(b2Contact* contact) override { record(contact, false); }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

// A null system makes the later onDestroy and destructor of a listed component skip their call
// into this object, and a null body makes velocity() and position() use their fallbacks.
PhysicsSystem::~PhysicsSystem() {
    // Components outliving the world must not touch it.
    for (auto& r : bodies_)
        if (Body2D* b = r.get()) {
            b->rt_->body = nullptr;
            b->rt_->system = nullptr;
        }
    for (auto& r : colliders_)
        if (Collider2D* c = r.get()) {
            c->rt_->fixture = nullptr;
            c->rt_->ownBody = nullptr;
            c->rt_->system = nullptr;
        }
}

glm::vec2 PhysicsSystem::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::setGravity(glm::vec2 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
}

void PhysicsSystem::setAllowSleeping(bool on) {
    impl_->world.SetAllowSleeping(on);
}

int PhysicsSystem::bodyCount() const {
    return impl_->world.GetBodyCount();
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::addBody(Body2D& b) {
    auto& rt = b.rt_.v;
    // A body that is already in the world is left alone, so a repeated call cannot create a second
    // one.
    if (rt.body) return;
    Transform& t = b.transform();
    glm::vec3 p = t.position();
    float angle = worldAngle(t);
    b2BodyDef def;
    def.type = toBox2D(b.bodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    // Bad values are mended here the same way as in syncBody: a scale that is not finite becomes
    // 1, and negative damping becomes 0.
    def.gravityScale = finite(b.gravityScale) ? b.gravityScale : 1.0f;
    def.linearDamping = std::max(0.0f, b.linearDamping);
    def.angularDamping = std::max(0.0f, b.angularDamping);
    def.fixedRotation = b.freezeRotation;
    // A hidden or switched-off object still gets its body, but disabled; syncBody enables it
    // later.
    def.enabled = b.inSimulation();
    // Velocities set before the body existed were kept as pending and take effect now; the angular
    // one is in degrees.
    def.linearVelocity.Set(rt.pendingVelocity.x, rt.pendingVelocity.y);
    def.angularVelocity = glm::radians(rt.pendingAngular);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    rt.body = impl_->world.CreateBody(&def);
    rt.system = this;
    // Recording the starting pose keeps the first syncBody from taking it for a move by game code.
    rt.lastPos = {p.x, p.y};
    rt.lastAngle = angle;
    rt.massDirty = true;
    bodies_.emplace_back(&b);
}

// DestroyBody frees the attached fixtures too, so the colliders' pointers are cleared first. Those
// colliders stay tracked, and if still active they get a fixture again at the next run, on a
// static body of their own when no Body2D is in the world. Calling this twice is harmless, as the
// body is null the second time.
void PhysicsSystem::removeBody(Body2D& b) {
    auto& rt = b.rt_.v;
    if (!rt.body) return;
    for (auto& r : rt.colliders)
        if (Collider2D* c = r.get())
            if (c->rt_->owner.get() == &b) {
                c->rt_->fixture = nullptr;
                c->rt_->owner.set(nullptr);
            }
    rt.colliders.clear();
    impl_->world.DestroyBody(rt.body);
    rt.body = nullptr;
}

void PhysicsSystem::syncBody(Body2D& b) {
    auto& rt = b.rt_.v;
    b2Body* body = rt.body;
    if (!body) return;
    b2BodyType type = toBox2D(b.bodyType);
    // Changing the type or the fixed rotation makes Box2D recompute the mass from the fixtures,
    // which loses the mass set by applyMass; the dirty flag has it applied again.
    if (body->GetType() != type) {
        body->SetType(type);
        rt.massDirty = true;
    }
    float gs = finite(b.gravityScale) ? b.gravityScale : 1.0f;
    if (body->GetGravityScale() != gs) body->SetGravityScale(gs);
    float ld = std::max(0.0f, b.linearDamping), ad = std::max(0.0f, b.angularDamping);
    if (body->GetLinearDamping() != ld) body->SetLinearDamping(ld);
    if (body->GetAngularDamping() != ad) body->SetAngularDamping(ad);
    if (body->IsFixedRotation() != b.freezeRotation) {
        body->SetFixedRotation(b.freezeRotation);
        rt.massDirty = true;
    }
    if (rt.appliedMass != b.mass) rt.massDirty = true;

    // Game code moved the object: the body goes where the transform is.
    Transform& t = b.transform();
    glm::vec3 p = t.position();
    float angle = worldAngle(t);
    // The comparison is with the last exchanged pose, not the body's current one, so a pose stored
    // by writeBack causes no teleport. If (2, 5) was exchanged and the transform now reads (3, 5),
    // the body jumps there; its velocity is kept.
    if (!samePos({p.x, p.y}, rt.lastPos) || !sameAngle(angle, rt.lastAngle)) {
        body->SetTransform(b2Vec2(p.x, p.y), angle);
        // SetTransform does not wake a sleeping body, and a body moved into the air would
        // otherwise hang there.
        body->SetAwake(true);
        rt.lastPos = {p.x, p.y};
        rt.lastAngle = angle;
    }
    // Done after the teleport, so a body that comes back enters at its current transform.
    bool on = b.inSimulation();
    if (body->IsEnabled() != on) body->SetEnabled(on);
}

// Must run after syncBody and syncCollider, which set the dirty flag and change the fixtures the
// mass is computed from.
void PhysicsSystem::applyMass(Body2D& b) {
    auto& rt = b.rt_.v;
    if (!rt.massDirty || !rt.body) return;
    rt.massDirty = false;
    rt.appliedMass = b.mass;
    b2Body* body = rt.body;
    // Starts from the mass the fixtures give by density and area. That result stands when `mass`
    // is zero, negative or not finite, or when the body is not dynamic.
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody || !(b.mass > 0.0f) || !finite(b.mass)) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0.0f) {
        // Inertia grows in proportion to mass for a fixed shape: if the fixtures give mass 2 and
        // inertia 0.5, a wanted mass of 1 gives inertia 0.25. The centre of mass stays as
        // computed.
        md.I *= b.mass / md.mass;
    } else {
        md.I = 0.0f;
    }
    md.mass = b.mass;
    body->SetMassData(&md);
}

void PhysicsSystem::writeBack(Body2D& b) {
    auto& rt = b.rt_.v;
    b2Body* body = rt.body;
    // Disabled, sleeping and static bodies are not moved by the step, so their transforms are left
    // to game code.
    if (!body || !body->IsEnabled() || !body->IsAwake() || body->GetType() == b2_staticBody) return;
    b2Vec2 bp = body->GetPosition();
    float angle = body->GetAngle();
    Transform& t = b.transform();
    // The stored pose changes just when a write happens, so slow drift adds up instead of being
    // lost: at 0.00004 units a frame, the third frame reaches 0.00012, passes the tolerance and is
    // written. The object's own z is kept.
    if (!samePos({bp.x, bp.y}, rt.lastPos)) {
        glm::vec3 p = t.position();
        t.setPosition({bp.x, bp.y, p.z});
        rt.lastPos = {bp.x, bp.y};
    }
    if (!sameAngle(angle, rt.lastAngle)) {
        setWorldAngle(t, angle);
        rt.lastAngle = angle;
    }
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem::addCollider(Collider2D& c) {
    c.rt_->system = this;
    colliders_.emplace_back(&c);
}

// Takes out the fixture but leaves the collider in colliders_, so a disabled one can be rebuilt
// when it is enabled again. Destroying a fixture that is touching something ends the contact,
// which can queue an exit event. Without a fixture or own body, it has nothing to destroy.
void PhysicsSystem::detach(Collider2D& c) {
    auto& rt = c.rt_.v;
    if (rt.ownBody) {
        impl_->world.DestroyBody(rt.ownBody);  // takes the fixture with it
        rt.ownBody = nullptr;
    } else if (rt.fixture) {
        if (Body2D* b = rt.owner.get()) {
            if (b->rt_->body) {
                b->rt_->body->DestroyFixture(rt.fixture);
                // Box2D recomputes the body's mass when a fixture goes, so the wanted mass has to
                // be applied again.
                b->rt_->massDirty = true;
            }
            std::erase_if(b->rt_->colliders, [&](const Ref<Collider2D>& r) { return !r || r.get() == &c; });
        }
    }
    rt.fixture = nullptr;
    rt.owner.set(nullptr);
}

// Compares what the collider should be now with what was last built, and rebuilds the fixture on
// any difference rather than patching it. Needs syncBody to have run first, so that both agree on
// where the owner is.
void PhysicsSystem::syncCollider(Collider2D& c) {
    auto& rt = c.rt_.v;
    bool wanted = c.isActiveAndEnabled();
    if (!wanted) {
        if (rt.fixture) detach(c);
        return;
    }
    Body2D* owner = c.object().getComponent<Body2D>();
    if (owner && !owner->rt_->body) owner = nullptr;  // not in the world (yet)

    Transform& t = c.transform();
    glm::vec3 s = t.lossyScale();
    const char* bad = nullptr;
    Collider2D::Signature sig;
    // The signature holds the mended values, so a field that changes from one bad value to another
    // with the same result causes no rebuild.
    sig.shape = c.shape({s.x, s.y}, bad);
    sig.trigger = c.isTrigger;
    sig.density = finite(c.density) ? std::max(0.0f, c.density) : 1.0f;
    sig.friction = finite(c.friction) ? std::max(0.0f, c.friction) : 0.4f;
    sig.bounciness = finite(c.bounciness) ? std::clamp(c.bounciness, 0.0f, 1.0f) : 0.0f;
    // Logged once per collider, not in every frame the bad value remains.
    if (bad && !rt.reported) {
        rt.reported = true;
        log(c.typeName() + " \"" + c.object().path() + "\": " + bad +
            " must be a positive number; a tiny shape is used");
    }

    if (rt.fixture) {
        // The fixture sits on the right body if it belongs to the current owner or, without an
        // owner, to a static body of its own. Adding a Body2D to the object therefore moves the
        // collider over to it.
        bool sameOwner = owner ? (rt.owner.get() == owner && !rt.ownBody) : rt.ownBody != nullptr;
        if (!sameOwner || !(sig == rt.built)) detach(c);
    }

    if (!rt.fixture) {
        b2Body* body = nullptr;
        if (owner) {
            body = owner->rt_->body;
        } else {
            glm::vec3 p = t.position();
            float angle = worldAngle(t);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = angle;
            rt.ownBody = impl_->world.CreateBody(&def);
            rt.lastPos = {p.x, p.y};
            rt.lastAngle = angle;
            body = rt.ownBody;
        }
        // Both shapes are declared out here because fd.shape points at one of them until
        // CreateFixture copies it.
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fd;
        if (sig.shape.circle) {
            circle.m_p.Set(sig.shape.center.x, sig.shape.center.y);
            circle.m_radius = sig.shape.radius;
            fd.shape = &circle;
        } else {
            // The box angle is 0 because the rotation comes from the body.
            box.SetAsBox(sig.shape.half.x, sig.shape.half.y, b2Vec2(sig.shape.center.x, sig.shape.center.y),
                         0.0f);
            fd.shape = &box;
        }
        fd.isSensor = sig.trigger;
        fd.density = sig.density;
        fd.friction = sig.friction;
        fd.restitution = sig.bounciness;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        rt.fixture = body->CreateFixture(&fd);
        rt.built = sig;
        if (owner) {
            rt.owner.set(owner);
            // removeBody walks this list to clear the fixture pointers, so the entry must exist
            // for as long as the fixture hangs on the owner.
            owner->rt_->colliders.emplace_back(&c);
            owner->rt_->massDirty = true;
        }
    } else if (rt.ownBody) {
        // A static collider of its own follows its transform.
        glm::vec3 p = t.position();
        float angle = worldAngle(t);
        if (!samePos({p.x, p.y}, rt.lastPos) || !sameAngle(angle, rt.lastAngle)) {
            rt.ownBody->SetTransform(b2Vec2(p.x, p.y), angle);
            rt.lastPos = {p.x, p.y};
            rt.lastAngle = angle;
        }
    }
}

// ---------------------------------------------------------------- the frame

bool PhysicsSystem::dispatch() {
    if (impl_->events.empty()) return false;
    // The queue is taken over before any handler runs: a handler that destroys an object can queue
    // new exit events, which would otherwise grow the vector being walked. They wait for the next
    // round.
    auto events = std::move(impl_->events);
    impl_->events.clear();
    for (auto& e : events) {
        SceneObject* a = e.a.get();
        SceneObject* b = e.b.get();
        if (!a || !b) continue;  // one side is gone: nobody to tell or nothing to name
        const char* method = e.enter ? "onTriggerEnter2D" : "onTriggerExit2D";
        tl::sendMessage(*a, method, Arg(Ref<Object>(b)));
        // The first call may have destroyed the other object.
        if (e.a.get() && e.b.get()) tl::sendMessage(*b, method, Arg(Ref<Object>(a)));
    }
    // True means there were events, even if each was skipped, so run also checks for follow-up
    // changes.
    return true;
}

void PhysicsSystem::run(Engine& engine) {
    // Forgets components that are gone and bodies already taken out of the world.
    std::erase_if(bodies_, [](const Ref<Body2D>& r) { return !r || !r->rt_->body; });
    std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r; });

    for (size_t i = 0; i < bodies_.size(); ++i)
        if (Body2D* b = bodies_[i].get()) syncBody(*b);
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (Collider2D* c = colliders_[i].get()) syncCollider(*c);
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (Body2D* b = bodies_[i].get()) applyMass(*b);

    const Time& time = engine.time();
    // An unusable fixed step falls back to 0.02 seconds, which also keeps the loop below from
    // running on a zero step.
    float step =
        time.fixedDeltaTime > 0.0f && finite(time.fixedDeltaTime) ? time.fixedDeltaTime : 1.0f / 50.0f;
    if (time.deltaTime > 0.0f && finite(time.deltaTime)) accumulator_ += time.deltaTime;
    int n = 0;
    // A hair of tolerance so that a frame equal to the step always steps once.
    while (accumulator_ + 1e-7 >= step && n < maxSteps_) {
        // With a step of 0.02, a frame of 0.05 takes two steps and leaves 0.01; the next such
        // frame has 0.06 and takes three. The 8 and 3 are Box2D's velocity and position
        // iterations.
        impl_->world.Step(step, 8, 3);
        accumulator_ -= step;
        ++n;
        ++steps_;
    }
    // With at most 8 steps, a frame of 0.5 uses 0.16 and drops the other 0.34. A remainder shorter
    // than one step is kept.
    if (n == maxSteps_ && accumulator_ >= step) accumulator_ = 0.0;  // drop a backlog we cannot catch up with
    // The tolerance in the loop can leave a tiny negative rest.
    if (accumulator_ < 0.0) accumulator_ = 0.0;

    if (n > 0)
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (Body2D* b = bodies_[i].get()) writeBack(*b);

    // Trigger calls; then take over what the handlers changed (hidden objects leave the world and
    // end their contacts, which is reported in the next round).
    for (int round = 0; round < kDispatchRounds; ++round) {
        if (!dispatch()) break;
        // Just removals are taken over here; other changes by handlers wait for the next run.
        // Disabling a body ends its contacts and so feeds the next round. Events left after the
        // last round stay queued for the next frame.
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (Body2D* b = bodies_[i].get())
                if (b->rt_->body && b->rt_->body->IsEnabled() && !b->inSimulation())
                    b->rt_->body->SetEnabled(false);
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (Collider2D* c = colliders_[i].get())
                if (c->rt_->fixture && !c->isActiveAndEnabled()) detach(*c);
    }
}

void PhysicsSystem::objectFreed(SceneObject& obj) {
    // Colliders go first, while their body still exists, so detach can take each fixture off it.
    for (auto& comp : obj.components()) {
        if (auto* c = dynamic_cast<Collider2D*>(comp.get())) detach(*c);
    }
    for (auto& comp : obj.components()) {
        if (auto* b = dynamic_cast<Body2D*>(comp.get())) removeBody(*b);
    }
}

// ---------------------------------------------------------------- components

Collider2D::~Collider2D() {
    // Often a second call after onDestroy, which then finds nothing to do. The system is null if
    // the collider never awoke or the system was destroyed first.
    if (rt_->system) rt_->system->detach(*this);
}

Body2D* Collider2D::attachedBody() const {
    return rt_->owner.get();
}

void Collider2D::awake() {
    engine().system<PhysicsSystem>().addCollider(*this);
}

void Collider2D::onDestroy() {
    if (rt_->system) rt_->system->detach(*this);
}

BoxCollider2D::Shape BoxCollider2D::shape(glm::vec2 scale, const char*& bad) const {
    Shape s;
    glm::vec2 sz = size;
    // Written as !(x > 0) so that NaN is caught as well. Just the field is judged: a zero scale is
    // not reported, though it still ends at the minimum extent.
    if (!(sz.x > 0.0f) || !(sz.y > 0.0f) || !finite(sz.x) || !finite(sz.y)) bad = "size";
    // The absolute value handles mirrored objects: size (1, 3) at scale (2, -1) gives half extents
    // (1, 1.5).
    glm::vec2 half = glm::abs(sz * scale) * 0.5f;
    s.half = {finite(half.x) ? std::max(half.x, kMinExtent) : kMinExtent,
              finite(half.y) ? std::max(half.y, kMinExtent) : kMinExtent};
    // The offset keeps the sign of the scale, so it flips with a mirrored object: (1, 0) at scale
    // (-2, 1) becomes (-2, 0).
    s.center = offset * scale;
    if (!finite(s.center.x) || !finite(s.center.y)) s.center = glm::vec2(0.0f);
    return s;
}

CircleCollider2D::Shape CircleCollider2D::shape(glm::vec2 scale, const char*& bad) const {
    Shape s;
    s.circle = true;
    if (!(radius > 0.0f) || !finite(radius)) bad = "radius";
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // gives 1.5.
    float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
    s.radius = finite(r) ? std::max(r, kMinExtent) : kMinExtent;
    s.center = offset * scale;
    if (!finite(s.center.x) || !finite(s.center.y)) s.center = glm::vec2(0.0f);
    return s;
}

Body2D::~Body2D() {
    if (rt_->system) rt_->system->removeBody(*this);
}

void Body2D::awake() {
    engine().system<PhysicsSystem>().addBody(*this);
}

void Body2D::onDestroy() {
    if (rt_->system) rt_->system->removeBody(*this);
}

// Decides whether the Box2D body is enabled; it is read when the body is created, at each sync and
// after each round of trigger calls.
bool Body2D::inSimulation() const {
    return simulated && enabled() && !isDestroyedComponent() && object().activeInHierarchy();
}

glm::vec2 Body2D::velocity() const {
    if (!rt_->body) return rt_->pendingVelocity;
    b2Vec2 v = rt_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::setVelocity(glm::vec2 v) {
    if (!finite(v.x) || !finite(v.y)) return;
    // Stored even when a body exists, but the simulation does not update it; without a body,
    // velocity() returns the last value set here.
    rt_->pendingVelocity = v;
    if (rt_->body) rt_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Body2D::angularVelocity() const {
    if (!rt_->body) return rt_->pendingAngular;
    return glm::degrees(rt_->body->GetAngularVelocity());
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
    if (!finite(degreesPerSecond)) return;
    rt_->pendingAngular = degreesPerSecond;
    if (rt_->body) rt_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Body2D::addForce(glm::vec2 force, bool impulse) {
    // Unlike a velocity, a force given before the body exists is dropped, not kept for later.
    if (!rt_->body || !finite(force.x) || !finite(force.y)) return;
    // An impulse changes the velocity at once. A force is gathered until the next world step and
    // then cleared, so it acts for one fixed step even if the frame takes several. Both wake the
    // body.
    if (impulse)
        rt_->body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else
        rt_->body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

glm::vec2 Body2D::position() const {
    // Without a body the transform is the source. With one, a transform just moved by game code
    // shows up here after the next sync.
    if (!rt_->body) {
        glm::vec3 p = transform().position();
        return {p.x, p.y};
    }
    b2Vec2 p = rt_->body->GetPosition();
    return {p.x, p.y};
}

}  // namespace tl
