/*
 * Checks that a class can be used through its description alone: fields found and written by name,
 * methods called by name with converted arguments, and objects made from a registry. Messages and
 * scene events both end in the same named methods of Recorder, whose fields then show what was
 * called and with what. Classes describe themselves once, and the description of a derived class
 * includes its base. The last test writes list elements through untyped addresses.
 */
#include <gtest/gtest.h>

#include "support/TestComponents.h"

using namespace tl;
using coretest::Derived;
using coretest::Plain;
using coretest::Recorder;

namespace {

struct Reflection : ::testing::Test {
    Engine engine;
};

TEST_F(Reflection, FieldsAndMethodsByName) {
    const ClassInfoBase& info = Recorder::staticClassInfo();
    EXPECT_EQ(info.name(), "Recorder");
    ASSERT_NE(info.field("hits"), nullptr);
    EXPECT_EQ(info.field("hits")->type->kind, Kind::Int);
    EXPECT_EQ(info.field("list")->type->kind, Kind::List);
    EXPECT_EQ(info.field("list")->type->elem->kind, Kind::ObjectRef);
    EXPECT_EQ(info.field("peer")->type->kind, Kind::ComponentRef);
    EXPECT_EQ(info.field("onHit")->type->kind, Kind::Event);
    EXPECT_EQ(info.method("takeInt")->param, ParamKind::Int);
    EXPECT_EQ(info.method("hit")->param, ParamKind::None);
    EXPECT_EQ(info.method("nope"), nullptr);

    // Next, a field is written through its description: self() yields the pointer that addr()
    // expects, and the cast relies on the kind being Int, as checked above.
    SceneObject& o = engine.createObject("o");
    Recorder& r = o.addComponent<Recorder>();
    *static_cast<int*>(info.field("hits")->addr(info.self(r))) = 5;
    EXPECT_EQ(r.hits, 5);
}

TEST_F(Reflection, DerivedClassInheritsFieldsAndMethods) {
    const ClassInfoBase& info = Derived::staticClassInfo();
    // Both are declared by Recorder, not by Derived.
    EXPECT_NE(info.field("label"), nullptr);
    EXPECT_NE(info.method("hit"), nullptr);
    EXPECT_TRUE(info.isA("Recorder"));
    SceneObject& o = engine.createObject("o");
    Derived& d = o.addComponent<Derived>();
    // Asking by the base's name finds the derived component.
    EXPECT_EQ(o.getComponent("Recorder"), &d);
    o.sendMessage("hit");
    o.sendMessage("more");
    EXPECT_EQ(d.hits, 1);
    EXPECT_EQ(d.extra, 1);
}

TEST_F(Reflection, SendMessageCallsEveryComponentWithTheMethod) {
    SceneObject& o = engine.createObject("o");
    Recorder& a = o.addComponent<Recorder>();
    o.addComponent<Plain>();
    Recorder& b = o.addComponent<Recorder>();
    // The result is the number of components called: Plain lies between the two Recorders but has
    // no such method.
    EXPECT_EQ(sendMessage(o, "hit"), 2);
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 1);
    EXPECT_EQ(sendMessage(o, "unknownMethod"), 0);  // silently nothing
}

TEST_F(Reflection, ArgumentsConvertByParameterType) {
    LogCapture cap;
    SceneObject& o = engine.createObject("o");
    Recorder& r = o.addComponent<Recorder>();
    o.sendMessage("takeInt", 4);
    o.sendMessage("takeFloat", 3);  // int widens to float
    o.sendMessage("takeText", std::string("hi"));
    EXPECT_EQ(r.lastInt, 4);
    EXPECT_FLOAT_EQ(r.lastFloat, 3.0f);
    EXPECT_EQ(r.lastText, "hi");
    o.sendMessage("takeInt");  // no argument: the parameter's default
    EXPECT_EQ(r.lastInt, 0);
    o.sendMessage("takeInt", std::string("x"));  // unfit: logged, not called
    EXPECT_EQ(r.lastInt, 0);
    EXPECT_EQ(cap.count("error: Recorder.takeInt: argument of kind string does not fit parameter int"), 1);
    // An error inside the called method ends in the log under class and method name and does not
    // reach the sender.
    o.sendMessage("fail");
    EXPECT_EQ(cap.count("error: Recorder.fail: bad call"), 1);
}

TEST_F(Reflection, SendMessageSkipsInactiveObjects) {
    SceneObject& o = engine.createObject("o");
    Recorder& r = o.addComponent<Recorder>();
    o.setActive(false);
    // The component itself is still enabled; the inactive object alone is enough to stop the
    // message.
    EXPECT_EQ(o.sendMessage("hit"), 0);
    EXPECT_EQ(r.hits, 0);
}

TEST_F(Reflection, SceneEventCountsBindingsAndInvokesAll) {
    SceneObject& target = engine.createObject("t");
    Recorder& r = target.addComponent<Recorder>();
    SceneEvent ev;
    EXPECT_EQ(ev.boundCount(), 0);
    ev.invoke();  // nothing bound: nothing happens
    // The last member chooses the argument: false passes the stored 9, true passes on what
    // invoke() is given, here 2.5.
    ev.bindings.push_back({Ref<SceneObject>(target), "Recorder", "takeInt", 9, false});
    ev.bindings.push_back({Ref<SceneObject>(target), "Recorder", "takeFloat", {}, true});
    int listened = 0;
    int id = ev.addListener([&] { ++listened; });
    // Listeners added from code are not counted, only the bindings.
    EXPECT_EQ(ev.boundCount(), 2);
    ev.invoke(Arg{2.5f});
    EXPECT_EQ(r.lastInt, 9);
    EXPECT_FLOAT_EQ(r.lastFloat, 2.5f);
    EXPECT_EQ(listened, 1);
    ev.removeListener(id);
    ev.invoke();
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(ev.boundCount(), 2);
}

TEST_F(Reflection, SceneEventSkipsDestroyedTargets) {
    SceneObject& target = engine.createObject("t");
    target.addComponent<Recorder>();
    SceneEvent ev;
    ev.bindings.push_back({Ref<SceneObject>(target), "Recorder", "hit", {}, false});
    engine.destroy(target);
    // The frame frees the target, so the binding's reference is empty when the event is invoked.
    engine.frame(0.01f);
    ev.invoke();  // must not crash
    SUCCEED();
}

TEST_F(Reflection, RegistryFindsByName) {
    Registry reg;
    reg.add<Recorder>();
    reg.add<Recorder>();  // twice is harmless
    EXPECT_EQ(reg.find("Recorder"), &Recorder::staticClassInfo());
    EXPECT_EQ(reg.find("Nope"), nullptr);
    auto made = reg.find("Recorder")->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeName(), "Recorder");
}

}  // namespace

namespace {
// std::vector<bool> packs its elements into bits that have no address of their own, so the list
// holds tl::Flag, each of which can be written as a bool in place.
struct Flags {
    TL_STRUCT(Flags);
    std::vector<tl::Flag> on;
};
void Flags::describe(tl::ClassInfo<Flags>& c) {
    c.field("on", &Flags::on);
}
}  // namespace

TEST(Reflection2, FlagListsAreListsOfBools) {
    const tl::ClassInfoBase& info = Flags::staticClassInfo();
    const auto& f = *info.field("on");
    ASSERT_EQ(f.type->kind, tl::Kind::List);
    EXPECT_EQ(f.type->elem->kind, tl::Kind::Bool);
    Flags flags;
    void* list = f.addr(&flags);
    // The list is resized through the untyped pointer alone; the new elements start as false.
    f.type->listResize(list, 3);
    // Written as a bool at the element's address, as the scene reader does.
    *static_cast<bool*>(f.type->listAt(list, 1)) = true;
    EXPECT_FALSE(flags.on[0]);
    EXPECT_TRUE(flags.on[1]);
    // The typed side must work as well: a Flag takes a bool and converts back to one.
    flags.on[2] = true;
    EXPECT_TRUE(static_cast<bool>(flags.on[2]));
}
