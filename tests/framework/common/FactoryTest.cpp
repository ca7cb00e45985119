/*
 * Exercises a name-keyed service factory with small widget types whose value() reveals how they
 * were built. The factory tests build a WidgetFactory from class entries and then ask it for
 * objects in two ways. Get is strict and throws for an identifier it does not know, while
 * GetService falls back to the null implementation. Keys are lower-cased class names without their
 * namespace, so classes from different namespaces can collide. Arguments travel as a list of
 * std::any and must fit one of the constructors given when the entry was made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/common/Factory.h"

using namespace Velmora::Common::Api;
using namespace Velmora::Common::Impl;

namespace factory_test {

struct IWidget {
    virtual ~IWidget() = default;
    virtual int value() const = 0;
};
struct NullWidget : IWidget {
    int value() const override { return 0; }
};
// The value tells which constructor ran: 1 for no arguments, v for one int, and a plus the string
// length for the pair.
struct RealWidget : IWidget {
    RealWidget() = default;
    explicit RealWidget(int v) : v_(v) {}
    RealWidget(int a, std::string b) : v_(a + static_cast<int>(b.size())) {}
    int value() const override { return v_; }
    int v_ = 1;
};
// Leaves value() pure, so it cannot be instantiated and the registry is expected to drop it.
struct AbstractWidget : IWidget {};
// Its key would be "othernullwidget", so registering it does not supply the null implementation
// that WidgetFactory names.
struct OtherNullWidget : IWidget {
    int value() const override { return -1; }
};
namespace inner {
struct nullwidget : IWidget {  // same identifier as NullWidget
    int value() const override { return 0; }
};
}  // namespace inner

class WidgetFactory : public DefaultFactoryBase<IWidget> {
  public:
    // The null identifier comes from NullWidget whether or not that class is in the list, so a
    // factory can be built that lacks its own fallback.
    explicit WidgetFactory(std::vector<ClassEntry<IWidget>> classes)
        : DefaultFactoryBase(classes), _null(identifierOf<NullWidget>()) {}
    std::string GetNullIdentifier() const override { return _null; }

  private:
    std::string _null;
};

using E = ClassEntry<IWidget>;
E real() {
    return E::of<RealWidget, Ctor<>, Ctor<int>, Ctor<int, std::string>>();
}
E null() {
    return E::of<NullWidget>();
}

}  // namespace factory_test

using namespace factory_test;

namespace {

TEST(Factory, RegistryKeysAreLowerCasedSimpleNamesInOrderAndSkipAbstractClasses) {
    WidgetFactory f({real(), E::of<AbstractWidget>(), null()});
    EXPECT_EQ(f.Types().keys(), (std::vector<std::string>{"realwidget", "nullwidget"}));
}

TEST(Factory, DuplicateIdentifierFailsConstruction) {
    try {
        WidgetFactory f({null(), E::of<inner::nullwidget>()});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "duplicate key : nullwidget");
    }
}

TEST(Factory, NullOnlyRegistryAlwaysGivesTheNullImplementation) {
    WidgetFactory f({null()});
    // With no real class registered, even "realwidget" ends at the null object. The argument 5
    // would fail in a strict Get for NullWidget, which shows that the fallback drops the list.
    for (const char* id : {"default", "", "realwidget", "anything"}) {
        auto w = f.GetService(id, ArgList{std::any(5)});  // parameters are not used
        ASSERT_TRUE(w) << id;
        EXPECT_NE(w.as<NullWidget>(), nullptr) << id;
    }
}

TEST(Factory, RealAndNullGivesTheRealOneWithTheParameters) {
    // The null entry comes first, so "default" cannot be picking the real class by position.
    WidgetFactory f({null(), real()});
    EXPECT_EQ(f.GetService("default", ArgList{std::any(7)})->value(), 7);
    EXPECT_EQ(f.GetService("", ArgList{std::any(8)})->value(), 8);
    EXPECT_EQ(f.GetService("default")->value(), 1);  // no list counts as empty
    // The identifier is matched without regard to case, and the int and string constructor gives 2
    // + 3 = 5.
    EXPECT_EQ(f.GetService("RealWidget", ArgList{std::any(2), std::any(std::string("abc"))})->value(), 5);
    EXPECT_NE(f.GetService("nullwidget").as<NullWidget>(), nullptr);
    EXPECT_NE(f.GetService("nothing").as<NullWidget>(), nullptr);
}

TEST(Factory, EveryCallCreatesANewInstance) {
    WidgetFactory f({null(), real()});
    auto a = f.GetService("default");
    auto b = f.GetService("default");
    // Both references are still held here, so different addresses really mean different objects.
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(f.Get("realwidget", {}).get(), f.Get("realwidget", {}).get());
}

TEST(Factory, GetLowerCasesAndReportsUnknownIdentifiers) {
    WidgetFactory f({null(), real()});
    EXPECT_NE(f.Get("RealWidget", {}).as<RealWidget>(), nullptr);
    try {
        f.Get("NoSuchWidget", {});
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "id : nosuchwidget");
    }
    // A missing identifier is told apart from an unknown one by the exception type.
    try {
        f.Get(std::nullopt, {});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "description");
    }
}

TEST(Factory, UnregisteredNullImplementationFailsWithItsIdentifier) {
    // "nothing" is unknown, so the null identifier is tried next. That is missing too, and the
    // error names it rather than the identifier asked for.
    WidgetFactory f({real(), E::of<OtherNullWidget>()});
    try {
        f.GetService("nothing");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "id : nullwidget");
    }
}

TEST(Factory, ArgumentsThatFitNoConstructorFail) {
    WidgetFactory f({null(), real()});
    // A double held in std::any is not converted to fit the int constructor.
    EXPECT_THROW(f.Get("realwidget", ArgList{std::any(1.5)}), std::invalid_argument);
    // The fallback covers unknown identifiers, not bad arguments, so GetService throws here as
    // well.
    EXPECT_THROW(f.GetService("default", ArgList{std::any(1), std::any(2), std::any(3)}),
                 std::invalid_argument);
    // The null implementation only has a constructor without arguments.
    EXPECT_THROW(f.Get("nullwidget", ArgList{std::any(1)}), std::invalid_argument);
}

TEST(Factory, RegisteredClassThatCannotBeCreated) {
    // The entry has a name but no create function. The other exceptions in these tests also derive
    // from std::logic_error, so the message is what identifies this case.
    E broken;
    broken.name = "Broken";
    WidgetFactory f({null(), broken});
    try {
        f.Get("broken", {});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "type");
    }
}

TEST(Factory, CreationGivingNothingFallsBackToNull) {
    E empty;
    empty.name = "Empty";
    // Creation succeeds but yields an empty reference. Get hands it on unchanged, while GetService
    // replaces it with the null implementation.
    empty.create = [](const ArgList&) { return ServiceRef<IWidget>(); };
    WidgetFactory f({empty, null()});
    EXPECT_FALSE(f.Get("empty", {}));
    EXPECT_NE(f.GetService("default").as<NullWidget>(), nullptr);
}

TEST(TypeNames, SimpleAndDottedNames) {
    EXPECT_EQ(simpleClassName<inner::nullwidget>(), "nullwidget");
    EXPECT_EQ(simpleClassName<RealWidget>(), "RealWidget");
    RealWidget w;
    // Read through the base reference, the dotted name must come from the dynamic type.
    const IWidget& base = w;
    EXPECT_EQ(dottedClassName(base), "factory_test.RealWidget");
}

}  // namespace
