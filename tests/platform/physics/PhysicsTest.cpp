/*
 * Tests 2D physics from the outside: a test places objects with bodies and colliders, runs engine
 * frames, and compares transforms, velocities, trigger calls and the number of bodies in the
 * world. Frames last 1/60 s by default while the fixture sets a physics step of 1/50 s, so
 * expected positions carry a tolerance. Objects are set up first and frames run afterwards,
 * because changes to a component or transform are taken over by the frames that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

using namespace tl;

namespace {

/// Records the trigger calls its object receives.
class TriggerLog : public Component {
    TL_COMPONENT(TriggerLog);

  public:
    std::vector<std::string> calls;  // "enter:<other>" / "exit:<other>"
    bool destroyOtherOnEnter = false;

    // The name is copied into calls before the other object is destroyed, so the log stays
    // readable afterwards. A null object is logged as "null" and never destroyed.
    void onTriggerEnter2D(SceneObject* other) {
        calls.push_back("enter:" + (other ? other->name() : std::string("null")));
        if (destroyOtherOnEnter && other) tl::destroy(*other);
    }
    void onTriggerExit2D(SceneObject* other) {
        calls.push_back("exit:" + (other ? other->name() : std::string("null")));
    }
};
void TriggerLog::describe(ClassInfo<TriggerLog>& c) {
    c.method("onTriggerEnter2D", &TriggerLog::onTriggerEnter2D)
        .method("onTriggerExit2D", &TriggerLog::onTriggerExit2D);
}

struct Physics : ::testing::Test {
    Engine engine;
    // Set explicitly, because the step counts and fall distances expected below are worked out
    // from 50 steps a second.
    Physics() { engine.time().fixedDeltaTime = 1.0f / 50.0f; }

    SceneObject& ball(const std::string& name, glm::vec2 at, bool simulated = true) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition({at.x, at.y, 0.0f});
        o.addComponent<Body2D>([&](Body2D& b) { b.simulated = simulated; });
        o.addComponent<CircleCollider2D>([](CircleCollider2D& c) { c.radius = 0.25f; });
        return o;
    }
    // Adding 0.5 rounds to the nearest whole frame. 0.5 s at 1/60 s should be 30 frames, but a
    // float quotient just under 30 would be cut to 29 without it.
    void seconds(float s, float dt = 1.0f / 60.0f) {
        int n = static_cast<int>(s / dt + 0.5f);
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // The pointer is not checked, so call this only once the engine has its physics system.
    PhysicsSystem& world() { return *engine.findSystem<PhysicsSystem>(); }
};

TEST_F(Physics, ABodyFallsOnlyOnceSimulated) {
    SceneObject& piece = ball("piece", {1.0f, 4.0f}, false);
    Body2D& body = *piece.getComponent<Body2D>();
    seconds(1.0f);
    EXPECT_EQ(piece.transform().position(), glm::vec3(1.0f, 4.0f, 0.0f));
    EXPECT_EQ(body.velocity(), glm::vec2(0.0f));

    body.setSimulated(true);
    seconds(1.0f);
    glm::vec3 p = piece.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    // Free fall for about 1 s under 9.81: about 4.9 units (the stepping is semi-implicit).
    EXPECT_NEAR(p.y, 4.0f - 4.9f, 0.2f);
    EXPECT_NEAR(body.velocity().y, -9.81f, 0.2f);

    // Switched off again: frozen where it is, velocity kept for later.
    body.setSimulated(false);
    // One frame lets the switch take effect before the position is recorded as frozen.
    engine.frame(1.0f / 60.0f);
    glm::vec3 frozen = piece.transform().position();
    seconds(0.5f);
    EXPECT_EQ(piece.transform().position(), frozen);

    // A disabled body stays out as well; enabled and simulated, it falls on.
    body.setSimulated(true);
    body.setEnabled(false);
    seconds(0.5f);
    EXPECT_EQ(piece.transform().position(), frozen);
    body.setEnabled(true);
    seconds(0.1f);
    EXPECT_LT(piece.transform().position().y, frozen.y);
}

TEST_F(Physics, PositionsAndRotationsAreWrittenBack) {
    SceneObject& o = engine.createObject("spinner");
    SceneObject& parent = engine.createObject("holder");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition({0.0f, 0.0f, 3.0f});
    Body2D& b = o.addComponent<Body2D>([](Body2D& body) {
        // Without gravity and damping both speeds stay constant, so one second gives exactly the
        // distance and the angle that were set.
        body.gravityScale = 0.0f;
        body.angularDamping = 0.0f;
    });
    o.addComponent<BoxCollider2D>();
    b.setVelocity({2.0f, 0.0f});
    b.setAngularVelocity(90.0f);
    seconds(1.0f);
    glm::vec3 p = o.transform().position();
    // The parent stands at x = 10 and the body moves 2 units in one second: 12 in the world, 2
    // under the parent. Writing the world position as a local one would give 22.
    EXPECT_NEAR(p.x, 12.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);  // depth is left alone
    EXPECT_NEAR(o.transform().eulerAngles().z, 90.0f, 2.0f);
    EXPECT_NEAR(o.transform().localPosition().x, 2.0f, 0.05f);  // world position written under the parent
}

TEST_F(Physics, TheFixedStepIsAccumulatedFromGameTime) {
    ball("b", {0.0f, 0.0f});
    seconds(1.0f);  // 60 frames of 1/60 s: 50 steps of 1/50 s
    EXPECT_EQ(world().stepCount(), 50);
    engine.time().timeScale = 0.0f;
    seconds(1.0f);
    EXPECT_EQ(world().stepCount(), 50);
    engine.time().timeScale = 2.0f;
    // 30 frames of 1/60 s at double speed are one second of game time, so 50 more steps. A frame
    // then covers 1/30 s, more than one step, so some frames have to run two.
    seconds(0.5f);
    EXPECT_EQ(world().stepCount(), 100);
}

TEST_F(Physics, MovingTheTransformTeleportsTheBody) {
    SceneObject& piece = ball("piece", {0.0f, 0.0f}, false);
    Body2D& body = *piece.getComponent<Body2D>();
    // Runs one frame first, so that the later move concerns a body the world already has.
    engine.frame(1.0f / 60.0f);
    piece.transform().setPosition({5.0f, 2.0f, 0.0f});  // as a tween would
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(body.position(), glm::vec2(5.0f, 2.0f));
    body.setSimulated(true);
    seconds(0.5f);
    EXPECT_NEAR(piece.transform().position().x, 5.0f, 1e-4f);
    EXPECT_LT(piece.transform().position().y, 2.0f - 0.5f);  // falls from where it was put
}

TEST_F(Physics, BoxesRestOnStaticColliders) {
    SceneObject& ground = engine.createObject("ground");
    ground.transform().setPosition({0.0f, -1.0f, 0.0f});
    ground.addComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {20.0f, 1.0f}; });  // no body: static
    SceneObject& box = engine.createObject("box");
    box.transform().setPosition({0.0f, 2.0f, 0.0f});
    box.addComponent<Body2D>();
    box.addComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {1.0f, 1.0f}; });
    seconds(3.0f);
    // Ground top at -0.5, box half height 0.5.
    EXPECT_NEAR(box.transform().position().y, 0.0f, 0.03f);
    // The ground counts as well: a collider without a Body2D gets a static body in the world,
    // though attachedBody() stays null.
    EXPECT_EQ(world().bodyCount(), 2);
    EXPECT_EQ(ground.getComponent<BoxCollider2D>()->attachedBody(), nullptr);
    EXPECT_EQ(box.getComponent<BoxCollider2D>()->attachedBody(), box.getComponent<Body2D>());
}

TEST_F(Physics, TriggersCallEnterAndExitWithTheOtherObject) {
    SceneObject& zone = engine.createObject("zone");
    zone.transform().setPosition({0.0f, -2.5f, 0.0f});
    zone.addComponent<BoxCollider2D>([](BoxCollider2D& c) {
        c.size = {4.0f, 1.0f};
        c.isTrigger = true;
    });
    TriggerLog& zoneLog = zone.addComponent<TriggerLog>();
    SceneObject& b = ball("ball", {0.0f, 0.0f});
    TriggerLog& ballLog = b.addComponent<TriggerLog>();

    seconds(0.5f);  // about 1.3 units down: the ball's bottom reaches the zone top at 1.75
    EXPECT_TRUE(zoneLog.calls.empty());
    // The zone reaches from -3 to -2, so a ball of radius 0.25 leaves it once its centre is below
    // -3.25. After 0.8 s the centre is between about -3.1 and -3.2; a slightly longer wait would
    // already record the exit.
    seconds(0.3f);  // about 3.2 units down: inside the zone
    EXPECT_EQ(zoneLog.calls, std::vector<std::string>{"enter:ball"});
    EXPECT_EQ(ballLog.calls, std::vector<std::string>{"enter:zone"});
    seconds(1.0f);  // fell through: a trigger does not hold it
    EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(ballLog.calls, (std::vector<std::string>{"enter:zone", "exit:zone"}));
}

TEST_F(Physics, HidingOrDestroyingAnObjectEndsItsContacts) {
    struct Case {
        const char* what;
        bool destroy;
    };
    for (Case c : {Case{"hidden", false}, Case{"destroyed", true}}) {
        Engine e;
        SceneObject& zone = e.createObject("zone");
        zone.addComponent<CircleCollider2D>([](CircleCollider2D& cc) {
            cc.radius = 2.0f;
            cc.isTrigger = true;
        });
        TriggerLog& log = zone.addComponent<TriggerLog>();
        SceneObject& b = e.createObject("ball");
        // Without gravity the ball stays in the middle of the zone, so an exit can only come from
        // hiding or destroying it.
        b.addComponent<Body2D>([](Body2D& body) { body.gravityScale = 0.0f; });
        b.addComponent<CircleCollider2D>();
        for (int i = 0; i < 5; ++i) e.frame(1.0f / 50.0f);
        ASSERT_EQ(log.calls, std::vector<std::string>{"enter:ball"}) << c.what;
        int before = e.findSystem<PhysicsSystem>()->bodyCount();
        if (c.destroy)
            tl::destroy(b);
        else
            b.setActive(false);
        e.frame(1.0f / 50.0f);
        // The exit must still carry the name "ball" when the object was destroyed, not "null".
        EXPECT_EQ(log.calls, (std::vector<std::string>{"enter:ball", "exit:ball"})) << c.what;
        e.frame(1.0f / 50.0f);
        // A hidden object keeps its body in the count, while a destroyed one takes it away.
        EXPECT_EQ(e.findSystem<PhysicsSystem>()->bodyCount(), c.destroy ? before - 1 : before) << c.what;
        if (!c.destroy) {
            b.setActive(true);  // back in the world: enters again
            e.frame(1.0f / 50.0f);
            e.frame(1.0f / 50.0f);
            // Enter, exit and a second enter.
            EXPECT_EQ(log.calls.size(), 3u) << c.what;
        }
    }
}

TEST_F(Physics, AHandlerThatDestroysTheOtherObjectIsSafe) {
    SceneObject& zone = engine.createObject("bin");
    zone.addComponent<CircleCollider2D>([](CircleCollider2D& c) {
        c.radius = 2.0f;
        c.isTrigger = true;
    });
    // The handler destroys the ball from inside the trigger call, while the physics system is
    // still at work on that contact.
    TriggerLog& binLog = zone.addComponent<TriggerLog>([](TriggerLog& t) { t.destroyOtherOnEnter = true; });
    SceneObject& rubbish = ball("rubbish", {0.0f, 0.5f});
    Ref<SceneObject> ref(rubbish);
    seconds(0.2f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(binLog.calls.front(), "enter:rubbish");
    EXPECT_EQ(world().bodyCount(), 1);  // the bin's own static body
    // Nothing is checked after this: the test only needs the frames following the destruction to
    // run through.
    seconds(0.2f);
}

TEST_F(Physics, DestroyedBodiesLeaveTheWorld) {
    SceneObject& a = ball("a", {0.0f, 0.0f});
    SceneObject& b = ball("b", {3.0f, 0.0f});
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(world().bodyCount(), 2);
    tl::destroy(a);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(world().bodyCount(), 1);

    // Destroying only the Body2D leaves the collider as a static collider of its own.
    engine.destroy(*b.getComponent<Body2D>());
    engine.frame(1.0f / 60.0f);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(world().bodyCount(), 1);
    EXPECT_TRUE(b.getComponent<CircleCollider2D>()->inWorld());
    EXPECT_EQ(b.getComponent<CircleCollider2D>()->attachedBody(), nullptr);
    glm::vec3 at = b.transform().position();
    seconds(0.5f);
    EXPECT_EQ(b.transform().position(), at);  // static now
    tl::destroy(b);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(world().bodyCount(), 0);
}

TEST_F(Physics, CopiesGetBodiesOfTheirOwn) {
    SceneObject& a = ball("a", {0.0f, 0.0f});
    engine.frame(1.0f / 60.0f);
    SceneObject& copy = engine.instantiate(a);
    copy.transform().setPosition({4.0f, 0.0f, 0.0f});
    // Only the copy is switched off. If both objects shared a body, the original would stop
    // falling too.
    copy.getComponent<Body2D>()->setSimulated(false);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(world().bodyCount(), 2);
    EXPECT_EQ(copy.getComponent<Body2D>()->position(), glm::vec2(4.0f, 0.0f));
    seconds(0.5f);
    EXPECT_NEAR(copy.transform().position().y, 0.0f, 1e-6f);
    EXPECT_LT(a.transform().position().y, -0.5f);
}

TEST_F(Physics, ColliderChangesAndBadSizesAreTakenOver) {
    // Created before the first frame, so that it is there when the complaint is logged.
    LogCapture logs;
    SceneObject& ground = engine.createObject("ground");
    BoxCollider2D& g = ground.addComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {20.0f, 0.0f}; });
    seconds(0.1f);
    EXPECT_EQ(logs.count("BoxCollider2D \"ground\": size must be a positive number"), 1);
    seconds(0.1f);
    EXPECT_EQ(logs.count("BoxCollider2D \"ground\": size"), 1);  // once

    // The field is written directly, with no setter called, so the following frames have to notice
    // the new size themselves.
    g.size = {20.0f, 1.0f};
    ground.transform().setLocalScale({1.0f, 2.0f, 1.0f});  // 2 units tall now: top at 1
    SceneObject& box = engine.createObject("box");
    box.transform().setPosition({0.0f, 3.0f, 0.0f});
    box.addComponent<Body2D>();
    box.addComponent<BoxCollider2D>();
    seconds(3.0f);
    // Height 1 scaled by 2 puts the top of the ground at 1, and half of the box's default height
    // of 1 adds 0.5.
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.03f);

    g.setEnabled(false);  // the floor goes: the box falls
    seconds(0.5f);
    EXPECT_LT(box.transform().position().y, 1.0f);
}

TEST_F(Physics, GravityAndScaleAndKinematicBodies) {
    engine.system<PhysicsSystem>().setGravity({0.0f, -4.0f});  // before any body: lands in its phase
    SceneObject& light = ball("light", {0.0f, 0.0f});
    light.getComponent<Body2D>()->gravityScale = 0.5f;
    SceneObject& lift = ball("lift", {5.0f, 0.0f});
    lift.getComponent<Body2D>()->bodyType = BodyType2D::Kinematic;
    lift.getComponent<Body2D>()->setVelocity({0.0f, 1.0f});
    seconds(1.0f);
    // Gravity -4 at scale 0.5 for one second gives -2. One step changes the speed by 0.04, so the
    // tolerance of 0.05 allows the count to be off by one step.
    EXPECT_NEAR(light.getComponent<Body2D>()->velocity().y, -2.0f, 0.05f);
    EXPECT_NEAR(lift.transform().position().y, 1.0f, 0.05f);  // kinematic: velocity only, no gravity
}

}  // namespace
