#pragma once
// 2D physics over Box2D, in world units (1 unit = 1 m), angles in degrees.
//   BodyType2D        dynamic, kinematic or static
//   Body2D            a rigid body: simulated flag, gravity scale, mass, damping, velocity
//   Collider2D        base of the colliders: offset, trigger flag, density, friction, bounciness
//   BoxCollider2D     a box of `size`
//   CircleCollider2D  a circle of `radius`
//   PhysicsSystem     the world: gravity, fixed step, trigger calls, body count (Phase::Physics)
//
// Each frame (Phase::Physics) the system
//   1. takes over changes made by game code: the body fields, colliders added, removed, enabled,
//      resized or rescaled, and transforms moved by game code (a tween, a drag), which teleport
//      their bodies; a body whose object is hidden or destroyed, or whose `simulated` flag is off,
//      leaves the simulation and stays frozen where it is until it comes back;
//   2. steps the world in fixed steps of Time::fixedDeltaTime, accumulated from game time (at most
//      8 steps a frame; a longer backlog is dropped);
//   3. writes positions and z rotations of moving bodies back to their transforms (world space);
//   4. calls `onTriggerEnter2D` / `onTriggerExit2D` by name (tl::sendMessage) on both objects of
//      each collider pair that started or stopped touching where one collider is a trigger, with
//      the other object as the argument (a SceneObject* or component-pointer parameter).
// A collider belongs to the Body2D of its own object; a collider on an object without a Body2D
// is a static collider of its own. As in Box2D, a pair only touches when one side is dynamic.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FreshOnCopy.h"

class b2Body;
class b2Fixture;

namespace tl {

class Body2D;
class PhysicsSystem;

/// How a body moves: by forces and gravity, by its velocity only, or not at all.
enum class BodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType2D> {
    /// "Dynamic", "Kinematic", "Static".
    static const std::vector<std::pair<std::string, int>>& get();
};

/// Base of the 2D colliders. Sizes are in the object's local units, scaled by its world scale
/// when the collider is built (a change of size, offset or scale rebuilds it at the next step).
class Collider2D : public Component {
    TL_COMPONENT(Collider2D);

  public:
    Collider2D() = default;
    /// A copy (instantiate) has the fields and enters the world on its own.
    Collider2D(const Collider2D&) = default;
    /// Leaves the world if still in it.
    ~Collider2D() override;

    /// Centre offset from the object's position (local units).
    glm::vec2 offset{0.0f, 0.0f};
    /// A trigger reports overlaps (onTriggerEnter2D/onTriggerExit2D) and does not collide.
    bool isTrigger = false;
    /// Mass per unit area, used when the body's `mass` is 0.
    float density = 1.0f;
    float friction = 0.4f;
    /// Restitution 0..1.
    float bounciness = 0.0f;

    /// The Body2D this collider is part of, or null (not in the world, or static on its own).
    Body2D* attachedBody() const;
    /// True while the collider is part of the world.
    bool inWorld() const { return rt_->fixture != nullptr; }

    /// Joins the PhysicsSystem (it enters the world at the next step).
    void awake() override;
    /// Leaves the world.
    void onDestroy() override;

  protected:
    /// Shape in body space for a world scale.
    struct Shape {
        bool circle = false;
        glm::vec2 center{0.0f};
        glm::vec2 half{0.5f};  // box half extents
        float radius = 0.5f;   // circle
        bool operator==(const Shape&) const = default;
    };
    /// The shape for the object's world scale; `bad` names a field whose value had to be mended.
    virtual Shape shape(glm::vec2 scale, const char*& bad) const = 0;

  private:
    friend class PhysicsSystem;
    friend class Body2D;
    struct Signature {
        Shape shape;
        bool trigger = false;
        float density = 0.0f, friction = 0.0f, bounciness = 0.0f;
        bool operator==(const Signature&) const = default;
    };
    struct Runtime {
        PhysicsSystem* system = nullptr;
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr;  // static body of a collider without a Body2D
        Ref<Body2D> owner;
        Signature built;
        glm::vec2 lastPos{0.0f};  // own static body: position and angle last put in the world
        float lastAngle = 0.0f;
        bool reported = false;
    };
    FreshOnCopy<Runtime> rt_;
};

/// An axis-aligned (in object space) box collider.
class BoxCollider2D : public Collider2D {
    TL_COMPONENT(BoxCollider2D);

  public:
    /// Width and height in local units.
    glm::vec2 size{1.0f, 1.0f};

  protected:
    Shape shape(glm::vec2 scale, const char*& bad) const override;
};

/// A circle collider.
class CircleCollider2D : public Collider2D {
    TL_COMPONENT(CircleCollider2D);

  public:
    /// Radius in local units (scaled by the larger of the x and y scales).
    float radius = 0.5f;

  protected:
    Shape shape(glm::vec2 scale, const char*& bad) const override;
};

/// A rigid body. Field changes take effect at the next physics step; velocity and forces at once.
class Body2D : public Component {
    TL_COMPONENT(Body2D);

  public:
    Body2D() = default;
    /// A copy (instantiate) has the fields and gets a body of its own.
    Body2D(const Body2D&) = default;
    /// Leaves the world if still in it.
    ~Body2D() override;

    BodyType2D bodyType = BodyType2D::Dynamic;
    /// Off: the body is out of the simulation, frozen in place (no gravity, no contacts, no
    /// triggers) until switched on; moving its transform moves it.
    bool simulated = true;
    /// Multiplier on the world's gravity.
    float gravityScale = 1.0f;
    /// Mass in kg; 0 takes it from the colliders' density and area.
    float mass = 1.0f;
    /// Linear and angular velocity damping (per second).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// Keeps the z rotation fixed.
    bool freezeRotation = false;

    /// Switches the simulation of this body on or off (see `simulated`).
    void setSimulated(bool on) { simulated = on; }
    /// True when `simulated` is set.
    bool isSimulated() const { return simulated; }
    /// Linear velocity in world units per second.
    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 v);
    /// Angular velocity in degrees per second (counter-clockwise).
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Applies a force (newtons) at the centre of mass, or an impulse (N·s) when `impulse`.
    void addForce(glm::vec2 force, bool impulse = false);
    /// The body's position in the world (world units), as the simulation has it.
    glm::vec2 position() const;
    /// True while the body takes part in the simulation (simulated, enabled, shown and alive).
    bool inSimulation() const;

    /// Creates the body in the world at the object's world position and z rotation.
    void awake() override;
    /// Removes the body from the world.
    void onDestroy() override;

  private:
    friend class PhysicsSystem;
    friend class Collider2D;
    struct Runtime {
        PhysicsSystem* system = nullptr;
        b2Body* body = nullptr;
        glm::vec2 lastPos{0.0f};  // position and angle last exchanged with the transform
        float lastAngle = 0.0f;
        bool massDirty = true;
        float appliedMass = -1.0f;
        glm::vec2 pendingVelocity{0.0f};
        float pendingAngular = 0.0f;
        std::vector<Ref<Collider2D>> colliders;
    };
    FreshOnCopy<Runtime> rt_;
};

/// The 2D world, stepped in Phase::Physics.
class PhysicsSystem : public System {
  public:
    /// The frame phase it runs in; engine.system<PhysicsSystem>() places it there.
    static constexpr Phase kPhase = Phase::Physics;
    /// An empty world with gravity (0, -9.81).
    PhysicsSystem();
    /// Unhooks the components that still point into the world.
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// World gravity in world units per second squared (default (0, -9.81)).
    glm::vec2 gravity() const;
    void setGravity(glm::vec2 g);
    /// Lets resting bodies sleep (default on).
    void setAllowSleeping(bool on);
    /// Fixed steps at most per frame (default 8).
    void setMaxStepsPerFrame(int n) { maxSteps_ = n < 1 ? 1 : n; }
    /// Bodies in the world: those of the Body2D components and of colliders without one.
    int bodyCount() const;
    /// Fixed steps taken so far.
    long long stepCount() const { return steps_; }

    /// Takes over changes, steps, writes back and sends the trigger calls (see the index).
    void run(Engine& engine) override;
    /// Removes the bodies and colliders of an object being freed.
    void objectFreed(SceneObject& obj) override;

    // Used by the components.
    /// Creates the Box2D body of a Body2D.
    void addBody(Body2D& b);
    /// Destroys the Box2D body of a Body2D (its colliders' fixtures go with it).
    void removeBody(Body2D& b);
    /// Tracks a collider; its fixture is made at the next step.
    void addCollider(Collider2D& c);
    /// Takes a collider out of the world.
    void detach(Collider2D& c);

  private:
    struct Impl;
    void syncBody(Body2D& b);
    void syncCollider(Collider2D& c);
    void applyMass(Body2D& b);
    void writeBack(Body2D& b);
    bool dispatch();

    std::unique_ptr<Impl> impl_;
    std::vector<Ref<Body2D>> bodies_;
    std::vector<Ref<Collider2D>> colliders_;
    double accumulator_ = 0.0;
    int maxSteps_ = 8;
    long long steps_ = 0;
};

}  // namespace tl
