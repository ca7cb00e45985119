// The engine's kept bookkeeping against what it stands for: sibling indices, active-in-hierarchy
// flags and hierarchy ranks after random edits of a forest, and the start queue and update list
// against the order of a walk over every object.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "support/TestComponents.h"

using namespace tl;
using coretest::Recorder;

namespace {

// ---------------------------------------------------------------- hierarchy

/// Index of t among its siblings, found by a search.
int searchedIndex(const Transform& t) {
    // An object without a parent has the roots of its scene as siblings, so one search serves both
    // cases.
    const auto& list = t.parent() ? t.parent()->children() : t.object().scene()->roots();
    auto it = std::find(list.begin(), list.end(), &t);
    // -1 marks a transform that its own parent or scene does not list.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

/// Active itself and every ancestor, none destroyed, by a walk up the parents.
bool walkedActive(const SceneObject& o) {
    // The walk starts at the object itself, so its own flag counts too, and a destroyed ancestor
    // switches off the whole branch below it even if its flag is still set.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->object().activeSelf() || t->object().isDestroyed()) return false;
    return true;
}

/// The drawing order's key from searched indices: scene (persistent last), then indices down.
std::vector<int> searchedKey(const SceneObject& o, Engine& e) {
    // Keys compare element by element, and a parent's key is a prefix of its children's, so
    // sorting by key gives a depth-first walk with each parent ahead of its children.
    std::vector<int> key;
    // Indices are gathered from the object upwards and turned round at the end: the third child of
    // the second root in the first scene pushes 2, 1, 0 and ends as {0, 1, 2}.
    for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(searchedIndex(*t));
    const auto scenes = e.loadedScenes();
    const auto at = std::find(scenes.begin(), scenes.end(), o.scene());
    // A scene that loadedScenes() does not list gets a number larger than any real position, so
    // its objects sort behind all the others.
    key.push_back(at == scenes.end() ? 1 << 30 : static_cast<int>(at - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

// The ASSERT macros only leave this function, not the test that calls it, so a caller has to look
// at HasFatalFailure() to stop.
void expectBookkeepingHolds(Engine& e, int step) {
    std::vector<SceneObject*> all = e.allObjects();
    // Destroyed objects can still be listed until a frame frees them. They are left out because
    // the rules checked here are for live objects.
    std::erase_if(all, [](SceneObject* o) { return o->isDestroyed(); });
    for (SceneObject* o : all) {
        ASSERT_EQ(o->transform().siblingIndex(), searchedIndex(o->transform()))
            << o->path() << " step " << step;
        ASSERT_EQ(o->activeInHierarchy(), walkedActive(*o)) << o->path() << " step " << step;
    }
    // The pointer is compared only when two keys are equal, which does not happen while siblings
    // have distinct indices.
    std::vector<std::pair<std::vector<int>, SceneObject*>> keyed;
    for (SceneObject* o : all) keyed.emplace_back(searchedKey(*o, e), o);
    std::sort(keyed.begin(), keyed.end());
    std::vector<SceneObject*> byKey;
    for (auto& k : keyed) byKey.push_back(k.second);
    // Only the order of the ranks is checked, not their values, so gaps between ranks are fine.
    // Two objects sharing a rank could come out in either order.
    auto byRank = all;
    std::sort(byRank.begin(), byRank.end(), [&](SceneObject* a, SceneObject* b) {
        return e.hierarchyRank(a->transform()) < e.hierarchyRank(b->transform());
    });
    ASSERT_EQ(byKey, byRank) << "step " << step;
}

// The seed is fixed, so a failure comes back at the same step with the same standard library; the
// distribution's results may differ between libraries.
TEST(Bookkeeping, SiblingIndicesActiveFlagsAndRanksFollowRandomEditsOfAForest) {
    Engine engine;
    Scene& first = engine.addScene("First", 0);
    Scene& second = engine.addScene("Second", 1);
    std::mt19937 rng(7);
    // Gives 0 to n - 1, so n has to be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto live = [&] {
        std::vector<SceneObject*> all = engine.allObjects();
        std::erase_if(all, [](SceneObject* o) { return o->isDestroyed(); });
        return all;
    };
    // Six roots go to each scene, which lets later edits move objects across scenes as well as
    // within one.
    for (int i = 0; i < 12; ++i) engine.createObjectIn(i % 2 ? second : first, "root");
    for (int step = 0; step < 600; ++step) {
        auto all = live();
        // Both picks may land on the same object or on two of one branch, so some edits ask for a
        // parent that lies below the object being moved.
        SceneObject& o = *all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
        SceneObject& other = *all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
        // Nine equal chances: two of them add a child, so the forest tends to grow, and 8 falls to
        // the default.
        switch (pick(9)) {
            case 0:
            case 1:
                engine.createObject("child", &o.transform());
                break;
            case 2:
                // One move in four makes the object a root.
                o.transform().setParent(pick(4) == 0 ? nullptr : &other.transform());
                break;
            case 3:
                // The range runs from -1 to one past the present index: at index 2, pick(5) - 1
                // gives -1 to 3. Positions outside the list are thereby tried too.
                o.transform().setSiblingIndex(pick(o.transform().siblingIndex() + 3) - 1);
                break;
            case 4:
                o.setActive(!o.activeSelf());
                break;
            case 5:
                // Destroying an object takes its descendants along, so one step can remove many;
                // small forests are left to grow again.
                if (all.size() > 8) engine.destroy(o);
                break;
            case 6:
                // About one step in 54 gets here. Rarely enough that the persistent scene does not
                // swallow the whole forest early.
                if (pick(6) == 0) engine.dontDestroyOnLoad(o);
                break;
            case 7:
                // A copy brings its whole subtree, so without the limit the count could double
                // again and again. The chosen parent may lie inside the tree being copied.
                if (all.size() < 200) engine.instantiate(o, pick(2) ? &other.transform() : nullptr);
                break;
            default:
                engine.frame(0.016f);  // frees the destroyed ones
                break;
        }
        // Checked after each single edit, also while destroyed objects still wait for a frame, so
        // the step in the message names the edit that broke the rule.
        expectBookkeepingHolds(engine, step);
        if (HasFatalFailure()) return;
    }
}

TEST(Bookkeeping, AChildMadeUnderAnInactiveParentIsInactiveUntilThatParentIsActivated) {
    Engine engine;
    SceneObject& p = engine.createObject("p");
    p.setActive(false);
    // Nothing switches c off directly; it is inactive only through p, which is why activating p
    // alone is enough later.
    SceneObject& c = engine.createObject("c", &p.transform());
    SceneObject& free = engine.createObject("free");
    EXPECT_FALSE(c.activeInHierarchy());
    // An active root moved below the inactive branch has to lose its flag at once. It hangs two
    // levels under p, so the later activation must reach beyond direct children.
    free.transform().setParent(&c.transform());
    EXPECT_FALSE(free.activeInHierarchy());
    p.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_TRUE(free.activeInHierarchy());
    engine.destroy(c);
    EXPECT_FALSE(free.activeInHierarchy());  // destroyed with its parent
    EXPECT_TRUE(p.activeInHierarchy());
}

// ---------------------------------------------------------------- starts and updates

/// Records start and update as "<label>.start" / "<label>.update" and runs an action in start.
class Hooked : public Component {
    TL_COMPONENT(Hooked);

  public:
    // Has to be set before the first frame, since start and update write through it unchecked.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    // The entry is written before the action runs, so whatever the action causes is recorded after
    // it.
    void start() override {
        journal->push_back(label + ".start");
        if (onStart) onStart();
    }
    void update() override {
        journal->push_back(label + ".update");
        if (onUpdate) onUpdate();
    }
};
void Hooked::describe(ClassInfo<Hooked>&) {}

struct Frames : ::testing::Test {
    Engine engine;
    std::vector<std::string> journal;
    // The label is moved inside a callback that captures it by reference, which works because
    // addComponent runs the callback before it returns.
    Hooked& hooked(SceneObject& o, std::string label) {
        return o.addComponent<Hooked>([&](Hooked& h) {
            h.journal = &journal;
            h.label = std::move(label);
        });
    }
    // Returns only what this frame recorded; entries made between frames are dropped by the clear.
    std::vector<std::string> frame() {
        journal.clear();
        engine.frame(0.016f);
        return journal;
    }
};

TEST_F(Frames, OnlyClassesThatOverrideUpdateAreListedForIt) {
    EXPECT_TRUE(Hooked::staticClassInfo().hasUpdate());
    EXPECT_TRUE(Recorder::staticClassInfo().hasUpdate());
    EXPECT_TRUE(coretest::Derived::staticClassInfo().hasUpdate());  // through its base
    EXPECT_FALSE(coretest::Plain::staticClassInfo().hasUpdate());
}

TEST_F(Frames, StartsComeInCreationOrderWhateverTheOrderOfWaking) {
    SceneObject& a = engine.createObject("a");
    a.setActive(false);
    hooked(a, "a");
    SceneObject& b = engine.createObject("b");
    hooked(b, "b");
    a.setActive(true);  // a wakes after b, but was made first
    // All starts of a frame come before its first update, so the two kinds are not interleaved per
    // object.
    EXPECT_EQ(frame(), (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
}

TEST_F(Frames, WhatAStartAddsStartsInTheSamePassOnlyWhereAWalkWouldStillReachIt) {
    SceneObject& a = engine.createObject("a");
    // The creation order a, b, late decides both expected lists below, not the order in which the
    // components are added.
    SceneObject& b = engine.createObject("b");
    SceneObject& late = engine.createObject("late");
    late.setActive(false);
    hooked(late, "late");
    SceneObject* made = nullptr;
    hooked(b, "b");
    hooked(a, "a").onStart = [&] {
        hooked(b, "b2");       // a later object: starts in this pass
        hooked(a, "a2");       // the same object, after a: starts in this pass
        late.setActive(true);  // woken now, made before the pass: starts in this pass
        made = &engine.createObject("made");
        hooked(*made, "made");  // made during the pass: waits for the next frame
    };
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"a.start", "a2.start", "b.start", "b2.start", "late.start",
                                        "a.update", "a2.update", "b.update", "b2.update", "late.update"}));
    // made starts ahead of all updates, then takes its place at the end of the update order as the
    // youngest object.
    EXPECT_EQ(frame(), (std::vector<std::string>{"made.start", "a.update", "a2.update", "b.update",
                                                 "b2.update", "late.update", "made.update"}));
}

TEST_F(Frames, AComponentOnAnEarlierObjectWokenDuringTheStartPassWaitsForTheNextFrame) {
    SceneObject& early = engine.createObject("early");
    early.setActive(false);
    hooked(early, "early");
    SceneObject& b = engine.createObject("b");
    // By the time b starts, the pass has gone beyond early's place, and a component that has not
    // started gets no update either.
    hooked(b, "b").onStart = [&] { early.setActive(true); };
    EXPECT_EQ(frame(), (std::vector<std::string>{"b.start", "b.update"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"early.start", "early.update", "b.update"}));
}

TEST_F(Frames, UpdatesKeepCreationOrderThroughDisablingAndLateStarts) {
    SceneObject& a = engine.createObject("a");
    SceneObject& b = engine.createObject("b");
    SceneObject& c = engine.createObject("c");
    Hooked& ha = hooked(a, "a");
    // c gets its component before b does, yet b updates ahead of c: the order follows the objects'
    // creation.
    hooked(c, "c");
    b.setActive(false);
    hooked(b, "b");  // not awake: starts when b is activated
    frame();
    ha.setEnabled(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"c.update"}));
    b.setActive(true);
    ha.setEnabled(true);
    // a was started in the first frame, so enabling it again brings updates back without a second
    // start.
    EXPECT_EQ(frame(), (std::vector<std::string>{"b.start", "a.update", "b.update", "c.update"}));
}

TEST_F(Frames, ComponentsDestroyedOrFreedMidFrameGetNoFurtherUpdate) {
    Scene& level = engine.addScene("Level", 0);
    // The keeper lives in the persistent scene to outlast the unloading of Level, and it is
    // created first so that its update runs before those of a and b.
    SceneObject& keeper = engine.createObjectIn(engine.persistentScene(), "keeper");
    SceneObject& a = engine.createObjectIn(level, "a");
    SceneObject& b = engine.createObjectIn(level, "b");
    Hooked& killer = hooked(keeper, "keeper");
    hooked(a, "a");
    Hooked& hb = hooked(b, "b");
    frame();
    // Only the component is destroyed here; the object b stays in its scene.
    killer.onUpdate = [&] { engine.destroy(hb); };
    EXPECT_EQ(frame(), (std::vector<std::string>{"keeper.update", "a.update"}));
    killer.onUpdate = [&] { engine.unloadScene(level); };  // frees a at once, inside the pass
    EXPECT_EQ(frame(), (std::vector<std::string>{"keeper.update"}));
    // The action refers to the level that has just been unloaded, so it must not run again.
    killer.onUpdate = nullptr;
    SceneObject& fresh = engine.createObject("fresh");
    hooked(fresh, "fresh");
    // The list still keeps its order after entries were freed in the middle of a pass.
    EXPECT_EQ(frame(), (std::vector<std::string>{"fresh.start", "keeper.update", "fresh.update"}));
}

}  // namespace
