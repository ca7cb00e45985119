/*
 * Runs a live Engine through the life of its objects: creation, hooks, activation, parenting,
 * look-up, copying and destruction, then scene loading and the phase of a system. The fixture
 * pairs an engine with a journal, and rec() adds components that write each hook call into it.
 * Tests clear the journal, act or run a frame, and compare the text, so the order of entries is
 * the order of calls. The scene tests make their own engines, because the build list and builder
 * have to be set before a scene is loaded.
 */
#include <gtest/gtest.h>

#include "support/TestComponents.h"

using namespace tl;
using coretest::Recorder;

namespace {

struct ObjectModel : ::testing::Test {
    Engine engine;
    std::vector<std::string> journal;

    // Journal and label are filled in the callback because awake and onEnable already run inside
    // addComponent; set afterwards, they would miss those two entries.
    Recorder& rec(SceneObject& o, const std::string& label) {
        return o.addComponent<Recorder>([&](Recorder& r) {
            r.journal = &journal;
            r.label = label;
        });
    }
};

TEST_F(ObjectModel, RefToDestroyedObjectReadsEmptyAfterTheFrame) {
    SceneObject& a = engine.createObject("a");
    Ref<SceneObject> ref(a);
    Ref<Recorder> cref(rec(a, "a"));
    // This only marks the object. It can still be read until the frame ends, after which the plain
    // reference a dangles and only the Refs may be asked.
    engine.destroy(a);
    EXPECT_TRUE(a.isDestroyed());
    EXPECT_FALSE(a.activeInHierarchy());
    engine.frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref.get(), nullptr);
    // get() reports a lost object as null, while -> throws, so a caller that skips the check gets
    // an exception naming the type and not a crash.
    EXPECT_THROW(ref->name(), MissingReference);
    // Written out by hand because the message matters too; FAIL() is reached only if nothing was
    // thrown.
    try {
        (void)cref->hits;
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("Recorder"), std::string::npos);
    }
}

TEST_F(ObjectModel, FrameOrderOfHooks) {
    SceneObject& a = engine.createObject("a");
    rec(a, "a");
    // Both hooks ran before any frame, inside addComponent, as the object is active. Only start
    // waits for the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    journal.clear();
    engine.frame(0.016f);
    engine.frame(0.016f);
    // Two frames give two updates but a single start.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "a.update", "a.update"}));
    journal.clear();
    engine.destroy(a);
    engine.frame(0.016f);
    // Destroyed objects get no update, then onDisable and onDestroy at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onDisable", "a.onDestroy"}));
}

TEST_F(ObjectModel, ExceptionInUpdateIsLoggedAndNextComponentStillUpdates) {
    // The capture has to exist before the frame that logs.
    LogCapture cap;
    SceneObject& a = engine.createObject("a");
    rec(a, "a").throwInUpdate = true;
    // b is made after a and so updates after it, which makes its entry proof that the pass went on
    // beyond the exception.
    SceneObject& b = engine.createObject("b");
    rec(b, "b");
    engine.frame(0.016f);
    EXPECT_EQ(cap.count("error: Recorder.update: boom"), 1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.update"), journal.end());
}

TEST_F(ObjectModel, ActivationCallsEnableDisableAndAwakeOnFirstActivation) {
    SceneObject& parent = engine.createObject("p");
    SceneObject& child = engine.createObject("c", &parent.transform());
    // Done before the component is added, so that awake is held back until the first activation.
    parent.setActive(false);
    rec(child, "c");
    EXPECT_TRUE(journal.empty());  // no awake while inactive
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    journal.clear();
    parent.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.onDisable"}));
    // Switching the parent off leaves the child's own flag as it was, so the child comes back with
    // its parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(ObjectModel, DisabledComponentGetsNoUpdate) {
    SceneObject& a = engine.createObject("a");
    Recorder& r = rec(a, "a");
    engine.frame(0.016f);
    journal.clear();
    r.setEnabled(false);
    engine.frame(0.016f);
    // No update entry follows, though the component had already started and its object is still
    // active.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.onDisable"}));
}

TEST_F(ObjectModel, TransformWorldAndLocal) {
    SceneObject& p = engine.createObject("p");
    p.transform().setLocalPosition({1, 2, 0});
    p.transform().setLocalScale({2, 2, 1});
    p.transform().setLocalEulerAngles({0, 0, 90});
    SceneObject& c = engine.createObject("c", &p.transform());
    c.transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), turned by 90
    // degrees (0, 2, 0), and moved by the parent's (1, 2, 0) it is (1, 4, 0).
    glm::vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.y, 4.0f, 1e-5f);
    c.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(c.transform().position()), 0.0f, 1e-5f);
    // c has no rotation of its own, so the 90 degrees come from p.
    EXPECT_NEAR(c.transform().eulerAngles().z, 90.0f, 1e-3f);

    // Re-parenting keeps the world position, or the local one.
    SceneObject& q = engine.createObject("q");
    q.transform().setLocalPosition({10, 0, 0});
    c.transform().setPosition({3, 3, 0});
    // Keeping the world position of 3 under a parent at 10 needs a local x of 3 - 10 = -7.
    c.transform().setParent(&q.transform(), true);
    EXPECT_NEAR(c.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(c.transform().localPosition().x, -7.0f, 1e-4f);
    // With false the local numbers are carried over, so the object moves in the world.
    c.transform().setParent(&p.transform(), false);
    EXPECT_NEAR(c.transform().localPosition().x, -7.0f, 1e-4f);
    // A cycle is refused.
    EXPECT_FALSE(p.transform().setParent(&c.transform()));
}

TEST_F(ObjectModel, EulerAnglesRoundTripInRange) {
    const glm::vec3 cases[] = {{0, 0, 350}, {0, 0, -10}, {30, 40, 50}, {0, 180, 0}, {10, 0, 720}};
    // Angles come back between 0 and 360: -10 reads as 350 and 720 as 0.
    const glm::vec3 expect[] = {{0, 0, 350}, {0, 0, 350}, {30, 40, 50}, {0, 180, 0}, {10, 0, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        glm::vec3 e = Transform::toEuler(Transform::fromEuler(cases[i]));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], expect[i][k], 1e-2f) << i << " axis " << k;
    }
}

TEST_F(ObjectModel, SiblingOrder) {
    SceneObject& p = engine.createObject("p");
    SceneObject& a = engine.createObject("a", &p.transform());
    SceneObject& b = engine.createObject("b", &p.transform());
    SceneObject& c = engine.createObject("c", &p.transform());
    EXPECT_EQ(b.transform().siblingIndex(), 1);
    // The order is now c, a, b; the next move makes it c, b, a, so a ends at index 2.
    c.transform().setAsFirstSibling();
    EXPECT_EQ(p.transform().child(0), &c.transform());
    a.transform().setAsLastSibling();
    EXPECT_EQ(p.transform().child(2), &a.transform());
    EXPECT_EQ(p.transform().child(3), nullptr);
}

TEST_F(ObjectModel, LookUps) {
    SceneObject& canvas = engine.createObject("Canvas");
    SceneObject& bins = engine.createObject("Bins", &canvas.transform());
    engine.createObject("Dustbin", &bins.transform());
    SceneObject& second = engine.createObject("Dustbin", &bins.transform());
    second.setTag("Respawn");
    SceneObject& hidden = engine.createObject("hidden");
    hidden.setTag("Respawn");
    hidden.setActive(false);
    rec(canvas, "x");
    rec(hidden, "y");

    // The number in brackets picks among siblings of the same name, counting from 0, so [1] is the
    // second Dustbin.
    EXPECT_EQ(engine.find("Canvas/Bins/Dustbin[1]"), &second);
    EXPECT_EQ(engine.find("Canvas/Bins/Nope"), nullptr);
    EXPECT_EQ(engine.find("hidden"), nullptr);
    EXPECT_EQ(engine.findIncludingInactive("hidden"), &hidden);
    // hidden carries the same tag but is inactive, so it is left out, as it is by the type search
    // unless true is passed.
    EXPECT_EQ(engine.findWithTag("Respawn"), std::vector<SceneObject*>{&second});
    EXPECT_EQ(engine.findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<Recorder>(true).size(), 2u);
    // The path carries no index, so both Dustbins have the same one.
    EXPECT_EQ(second.path(), "Canvas/Bins/Dustbin");
}

TEST_F(ObjectModel, InstantiateDeepCopiesAndRemapsInnerRefs) {
    SceneObject& root = engine.createObject("root");
    SceneObject& inner = engine.createObject("inner", &root.transform());
    SceneObject& outside = engine.createObject("outside");
    Recorder& r = rec(root, "orig");
    Recorder& ir = rec(inner, "innerRec");
    // References are placed as an object, a component, list elements and an event target, since
    // each has to be remapped by the copy. One list element points outside the tree to show that
    // it is kept.
    r.other = Ref<SceneObject>(inner);
    r.peer = Ref<Recorder>(ir);
    r.list = {Ref<SceneObject>(inner), Ref<SceneObject>(outside)};
    r.onHit.bindings.push_back({Ref<SceneObject>(inner), "Recorder", "hit", {}, false});
    // A value other than the default, so that a field left uncopied would show.
    r.hits = 7;
    // The originals have already recorded their awake under the same labels; without the clear,
    // "orig.awake" would be counted twice.
    journal.clear();

    SceneObject& copy = engine.instantiate(root);
    EXPECT_EQ(copy.name(), "root(Clone)");
    auto* cr = copy.getComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->hits, 7);
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& copyInner = copy.transform().child(0)->object();
    EXPECT_EQ(cr->other.get(), &copyInner);
    EXPECT_EQ(cr->peer.get(), copyInner.getComponent<Recorder>());
    EXPECT_EQ(cr->list[0].get(), &copyInner);
    EXPECT_EQ(cr->list[1].get(), &outside);  // outside refs stay
    EXPECT_EQ(cr->onHit.bindings[0].target.get(), &copyInner);
    // The copy is awake when instantiate returns.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "orig.awake"), 1);
    // Invoking the copied event must reach the copied inner object and leave the original's count
    // at 0.
    cr->onHit.invoke();
    EXPECT_EQ(copyInner.getComponent<Recorder>()->hits, 1);
    EXPECT_EQ(ir.hits, 0);
}

TEST_F(ObjectModel, InstantiateInsideTheTreeBeingCopiedCopiesTheTreeAsItWas) {
    SceneObject& top = engine.createObject("top");
    SceneObject& mid = engine.createObject("mid", &top.transform());
    engine.createObject("leaf", &mid.transform());
    // The new parent lies inside the source, so a copy that read the children while adding to them
    // would find itself.
    SceneObject& copy = engine.instantiate(top, &mid.transform());
    EXPECT_EQ(copy.transform().parent(), &mid.transform());
    ASSERT_EQ(copy.transform().childCount(), 1);
    const Transform& copiedMid = *copy.transform().child(0);
    EXPECT_EQ(copiedMid.object().name(), "mid");
    ASSERT_EQ(copiedMid.childCount(), 1);  // the leaf, not the copy itself
    EXPECT_EQ(copiedMid.child(0)->object().name(), "leaf");
    // Three originals and three copies.
    EXPECT_EQ(engine.objectCount(), 6u);
}

TEST_F(ObjectModel, PersistentObjectsSurviveSceneUnload) {
    Scene& s = engine.addScene("One", 0);
    SceneObject& keep = engine.createObjectIn(s, "keep");
    SceneObject& go = engine.createObjectIn(s, "go");
    engine.dontDestroyOnLoad(keep);
    Ref<SceneObject> keepRef(keep), goRef(go);
    // Unloading frees the scene's objects at once: goRef is empty without a frame in between.
    engine.unloadScene(s);
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(keep.isPersistent());
    EXPECT_FALSE(goRef);
}

TEST(SceneStart, AStartInALaterSceneLoadsTheFirstOneBeforeItForWhatItKeeps) {
    std::vector<std::string> built;
    // The builder reads this by reference, so setting it later changes what the last engine does.
    bool firstFails = false;
    auto makeEngine = [&](Engine& e) {
        e.scenes().setBuildList({"Boot", "Play"});
        e.scenes().setBuilder([&](Engine& en, Scene& s, const std::string& name) {
            built.push_back(name);
            // The comma runs the creation first and then returns true.
            if (name != "Boot") return en.createObjectIn(s, name + " root"), true;
            if (firstFails) return false;
            // The keeper is taken out of Boot and so outlives it, while splash goes when Play
            // replaces Boot.
            en.dontDestroyOnLoad(en.createObjectIn(s, "keeper"));
            en.createObjectIn(s, "splash");
            return true;
        });
    };
    {
        Engine e;
        makeEngine(e);
        ASSERT_TRUE(e.scenes().startIn("Play"));
        EXPECT_EQ(built, (std::vector<std::string>{"Boot", "Play"}));
        EXPECT_EQ(e.scenes().activeSceneName(), "Play");
        e.runFrames(1);
        EXPECT_NE(e.find("keeper"), nullptr);
        EXPECT_EQ(e.find("splash"), nullptr);
        EXPECT_NE(e.find("Play root"), nullptr);
    }
    built.clear();
    {
        Engine e;
        makeEngine(e);
        ASSERT_TRUE(e.scenes().startIn("Boot"));
        EXPECT_EQ(built, std::vector<std::string>{"Boot"}) << "the first scene is loaded once";
        LogCapture log;
        EXPECT_FALSE(e.scenes().startIn("Nowhere"));
        // An unknown scene name is refused with exactly one log line.
        EXPECT_EQ(log.lines().size(), 1u);
    }
    built.clear();
    firstFails = true;
    {
        Engine e;
        makeEngine(e);
        EXPECT_TRUE(e.scenes().startIn("Play")) << "a first scene that fails is passed over";
        EXPECT_EQ(e.scenes().activeSceneName(), "Play");
    }
}

// The very first scene failing to build must leave no scene active (not the discarded one), so the
// next load starts from nothing.
TEST(SceneLoad, AFirstSceneThatFailsLeavesNoSceneActive) {
    Engine e;
    e.scenes().setBuildList({"Broken", "Play"});
    e.scenes().setBuilder([](Engine& en, Scene& s, const std::string& name) {
        if (name == "Broken") return false;
        en.createObjectIn(s, name + " root");
        return true;
    });
    EXPECT_FALSE(e.scenes().loadNow("Broken"));
    // Checked between the two loads, because the second would hide a leftover scene.
    EXPECT_EQ(e.activeScene(), nullptr);
    EXPECT_EQ(e.scenes().activeSceneName(), "");
    EXPECT_TRUE(e.scenes().loadNow("Play"));
    EXPECT_EQ(e.scenes().activeSceneName(), "Play");
    // The failed scene does not count as a previous one.
    EXPECT_EQ(e.scenes().previousSceneName(), "");
}

}  // namespace

namespace {
// kPhase is what system() falls back on when the caller names no phase.
struct PhasedSystem : tl::System {
    static constexpr tl::Phase kPhase = tl::Phase::Tween;
    int runs = 0;
    void run(tl::Engine&) override { ++runs; }
};
}  // namespace

TEST(Systems, DeclaredPhaseIsUsedWhenNoneIsGiven) {
    tl::Engine engine;
    auto& s = engine.system<PhasedSystem>();
    engine.frame(0.01f);
    EXPECT_EQ(s.runs, 1);
    // The system is looked up by its type, so asking with another phase returns the existing one.
    EXPECT_EQ(&engine.system<PhasedSystem>(tl::Phase::Gui), &s);  // found, not made again
}
