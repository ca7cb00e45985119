/*
 * Checks the lifetime rules of a component base that keeps one live instance per class.
 * GetInstance returns the instance in place, or copies a template found by TemplateSource, or
 * creates an object named after the class; UnSafeInstance just looks. A component that finds
 * another instance in place destroys its own object, while the accepted one runs Ini once and by
 * default makes its root object persistent. The static calls take no engine argument, so each test
 * creates its engine before the first of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/common/Singleton.h"
#include "platform/core/Core.h"

namespace singleton_test {

// Counts Ini calls and makes the protected WillBeDestroyed readable, so tests can tell an accepted
// instance from a rejected copy.
class Jukebox : public Velmora::Common::Singleton<Jukebox> {
    TL_COMPONENT(Jukebox);

  public:
    std::string label = "made";
    int iniCalls = 0;
    bool willBeDestroyed() const { return WillBeDestroyed(); }

  protected:
    void Ini() override { ++iniCalls; }
};
// Declares label, the value the template test reads back from the copy; iniCalls is left
// undeclared.
inline void Jukebox::describe(tl::ClassInfo<Jukebox>& c) {
    c.field("label", &Jukebox::label);
}

/// A single-instance component that stays with its scene.
class Scoreboard : public Velmora::Common::Singleton<Scoreboard> {
    TL_COMPONENT(Scoreboard);

  public:
    // The flag is static and is not set back here. Keeping it on a separate class leaves Jukebox
    // with the persistence its tests expect.
    static void keepWithScene() { dontDestroyOnLoad = false; }
};
inline void Scoreboard::describe(tl::ClassInfo<Scoreboard>&) {}

}  // namespace singleton_test

using singleton_test::Jukebox;
using singleton_test::Scoreboard;
using Velmora::Common::TemplateSource;

namespace {

// Skips objects already marked destroyed, since they may still be listed by the engine.
int objectsNamed(tl::Engine& e, const std::string& name) {
    int n = 0;
    for (tl::SceneObject* o : e.allObjects())
        if (o->name() == name && !o->isDestroyed()) ++n;
    return n;
}

TEST(Singleton, WithNoneAndNoTemplateCreatesOneObjectNamedAfterTheClass) {
    tl::Engine engine;
    EXPECT_EQ(Jukebox::UnSafeInstance(), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);  // the unsafe look-up creates nothing
    Jukebox* a = Jukebox::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->object().name(), "Jukebox");
    EXPECT_EQ(Jukebox::GetInstance(), a);
    EXPECT_EQ(Jukebox::Instance(), a);
    EXPECT_EQ(Jukebox::UnSafeInstance(), a);
    EXPECT_EQ(a->iniCalls, 1);
    EXPECT_TRUE(a->object().isPersistent());
    EXPECT_EQ(objectsNamed(engine, "Jukebox"), 1);
}

TEST(Singleton, WithTwoLiveComponentsKeepsTheFirstAndDestroysTheOther) {
    tl::Engine engine;
    engine.beginBuild();  // both exist before either has run its creation step
    Jukebox& first = engine.createObject("First").addComponent<Jukebox>();
    Jukebox& second = engine.createObject("Second").addComponent<Jukebox>();
    engine.endBuild();
    // GetInstance settles the conflict before either component has run its own creation step: the
    // earlier one wins, gets its Ini call, and the later object is marked destroyed at once.
    EXPECT_EQ(Jukebox::GetInstance(), &first);
    EXPECT_TRUE(second.object().isDestroyed());
    EXPECT_FALSE(first.object().isDestroyed());
    EXPECT_EQ(first.iniCalls, 1);
    engine.runFrames(1);  // the first's own creation step finds itself the instance
    EXPECT_EQ(first.iniCalls, 1);
    EXPECT_EQ(Jukebox::GetInstance(), &first);
    // The mark alone does not remove the object; it can no longer be found once a frame has run.
    EXPECT_EQ(engine.find("Second"), nullptr);
}

TEST(Singleton, ALaterCopyDestroysItsOwnObjectWithoutIni) {
    tl::Engine engine;
    Jukebox* instance = Jukebox::GetInstance();
    tl::SceneObject& root = engine.createObject("Root");
    tl::SceneObject& child = engine.createObject("Child", &root.transform());
    // The copy sits on a child so the test can show that rejection destroys the component's own
    // object and leaves the parent alone.
    Jukebox& copy = child.addComponent<Jukebox>();
    EXPECT_TRUE(copy.willBeDestroyed());
    EXPECT_TRUE(child.isDestroyed());
    EXPECT_FALSE(root.isDestroyed());
    EXPECT_EQ(copy.iniCalls, 0);
    EXPECT_EQ(Jukebox::GetInstance(), instance);
    EXPECT_FALSE(instance->willBeDestroyed());
}

TEST(Singleton, TheFirstComponentPersistsItsRootObject) {
    tl::Engine engine;
    tl::SceneObject& root = engine.createObject("Root");
    tl::SceneObject& child = engine.createObject("Child", &root.transform());
    Jukebox& j = child.addComponent<Jukebox>();
    // Adding the component is enough to make it the instance and run Ini; no GetInstance call is
    // needed first.
    EXPECT_EQ(Jukebox::UnSafeInstance(), &j);
    EXPECT_EQ(j.iniCalls, 1);
    // Persistence goes to the top of the hierarchy, unlike the destruction of a copy, which stops
    // at its own object.
    EXPECT_TRUE(root.isPersistent());
}

TEST(Singleton, CopiesTheTemplateFromTheResourcePath) {
    tl::Engine engine;
    // A template kept out of the scene's live objects: active itself, under an inactive holder.
    tl::SceneObject& holder = engine.createObject("Templates");
    // Must come before the template gets its component. Under an active holder that component
    // would become the instance itself, and the lookup would not be reached.
    holder.setActive(false);
    tl::SceneObject& templ = engine.createObject("JukeboxTemplate", &holder.transform());
    templ.addComponent<Jukebox>([](Jukebox& j) { j.label = "from template"; });
    std::vector<std::string> asked;
    engine.system<TemplateSource>().lookup = [&](std::string_view path) -> const tl::SceneObject* {
        asked.emplace_back(path);
        return path == "Singleton/Jukebox" ? &templ : nullptr;
    };
    Jukebox* j = Jukebox::GetInstance();
    ASSERT_NE(j, nullptr);
    // The path is "Singleton/" plus the class name, and one GetInstance call asks for it once.
    EXPECT_EQ(asked, (std::vector<std::string>{"Singleton/Jukebox"}));
    EXPECT_EQ(j->label, "from template");
    EXPECT_NE(&j->object(), &templ);
    EXPECT_EQ(j->iniCalls, 1);
    EXPECT_EQ(objectsNamed(engine, "Jukebox"), 0);  // no fresh object was made
}

TEST(Singleton, ATemplateWithoutTheComponentGivesNone) {
    tl::Engine engine;
    tl::SceneObject& holder = engine.createObject("Templates");
    holder.setActive(false);
    tl::SceneObject& empty = engine.createObject("Empty", &holder.transform());
    // A template was found, so its lack of a Jukebox gives null instead of falling through to a
    // newly created object.
    engine.system<TemplateSource>().lookup = [&](std::string_view) { return &empty; };
    EXPECT_EQ(Jukebox::GetInstance(), nullptr);
    EXPECT_EQ(objectsNamed(engine, "Jukebox"), 0);
}

TEST(Singleton, AfterTheInstanceIsDestroyedANewOneIsMade) {
    tl::Engine engine;
    Jukebox* first = Jukebox::GetInstance();
    engine.destroy(first->object());
    // The destruction is completed by this frame, so first must not be dereferenced afterwards.
    engine.runFrames(1);
    EXPECT_EQ(Jukebox::UnSafeInstance(), nullptr);
    Jukebox* second = Jukebox::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->iniCalls, 1);
    EXPECT_EQ(objectsNamed(engine, "Jukebox"), 1);
}

TEST(Singleton, WithoutPersistenceTheInstanceStaysInItsScene) {
    tl::Engine engine;
    // Called before the instance exists, because persistence is applied while the instance is
    // being set up.
    Scoreboard::keepWithScene();
    Scoreboard* s = Scoreboard::GetInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->object().isPersistent());
}

}  // namespace
