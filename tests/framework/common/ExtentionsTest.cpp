/*
 * Checks the helper functions for enums, callbacks, collections and builders. The enum helpers are
 * run on a flag enum stored as 32-bit integers and on narrower and wider ones, because the storage
 * type decides whether a call works, answers false or throws. The callback helpers must accept
 * empty functions. The random helpers are drawn from many times and the results gathered in sets,
 * so the tests do not depend on a particular random order. The builder helper runs an action on an
 * object depending on a bool or a condition object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <forward_list>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "framework/common/Extentions.h"

namespace ext_test {
// The values are separate bits, so they can be combined. None has no bits, which gives it special
// results in the flag tests.
enum class Flags : std::int32_t { None = 0, A = 1, B = 2, C = 4 };
// A scoped enum has no built-in | operator. Placed in the enum's namespace, this one is found
// through its arguments.
inline Flags operator|(Flags x, Flags y) {
    return static_cast<Flags>(static_cast<int>(x) | static_cast<int>(y));
}
// Stored in eight bits, to reach the paths for enums that are not 32-bit integers.
enum class Small : std::uint8_t { Zero = 0, One = 1 };
}  // namespace ext_test

// Supplies the names and values that the enum helpers list. A specialization like this must be
// declared before the first use that needs it.
template <>
struct tl::EnumNames<ext_test::Flags> {
    static const std::vector<std::pair<std::string, int>>& get() {
        static const std::vector<std::pair<std::string, int>> v{{"None", 0}, {"A", 1}, {"B", 2}, {"C", 4}};
        return v;
    }
};

using namespace Velmora::Common::Extentions;
using ext_test::Flags;
using ext_test::Small;

namespace {

TEST(EnumExtentions, FlagOperations) {
    const Flags ac = Flags::A | Flags::C;
    // A and C make 5. None is listed too, since a value without bits is contained in any value.
    EXPECT_EQ(EnumExtentions::GetAllSelectedItems<Flags>(ac),
              (std::vector<Flags>{Flags::None, Flags::A, Flags::C}));
    EXPECT_FALSE(EnumExtentions::Contains(ac, Flags::B));
    EXPECT_TRUE(EnumExtentions::Contains(ac, Flags::None));
    EXPECT_TRUE(EnumExtentions::Has(ac, ac));
    EXPECT_FALSE(EnumExtentions::Has(ac, Flags::B));
    EXPECT_TRUE(EnumExtentions::Is(Flags::B, Flags::B));
    EXPECT_FALSE(EnumExtentions::Is(Flags::B, Flags::A));
    EXPECT_EQ(EnumExtentions::Add(Flags::A, Flags::B), Flags::A | Flags::B);
    // 1 | 2 is 3, and taking away 1 leaves 2, which is B.
    EXPECT_EQ(EnumExtentions::Remove(Flags::A | Flags::B, Flags::A), Flags::B);
}

TEST(EnumExtentions, CountAndItemsIgnoreTheValue) {
    // The argument serves to name the type: both calls count the four listed names, whatever value
    // is passed.
    EXPECT_EQ(EnumExtentions::Count<Flags>(Flags::None), 4);
    EXPECT_EQ(EnumExtentions::Count<Flags>(Flags::C), 4);
    EXPECT_EQ(EnumExtentions::GetAllItems<Flags>(Flags::B), EnumExtentions::GetAllItems<Flags>());
    EXPECT_EQ(EnumExtentions::GetAllItems<Flags>(),
              (std::vector<Flags>{Flags::None, Flags::A, Flags::B, Flags::C}));
    std::set<Flags> seen;
    // Repeated draws check that only listed values come out. They do not require each value to
    // turn up.
    for (int i = 0; i < 200; ++i) seen.insert(EnumExtentions::RandomEnumValue<Flags>(Flags::A));
    for (Flags f : seen) EXPECT_TRUE(f == Flags::None || f == Flags::A || f == Flags::B || f == Flags::C);
}

TEST(EnumExtentions, ValuesNotStoredAs32BitIntegers) {
    // Has and Is answer false, Add and Remove fail with the fixed message around the cause.
    EXPECT_FALSE(EnumExtentions::Has(Small::One, Small::One));
    EXPECT_FALSE(EnumExtentions::Is(Small::One, Small::One));
    EXPECT_TRUE(EnumExtentions::Contains(Small::One, Small::One));  // Contains converts any enum
    try {
        EnumExtentions::Add(Small::One, Small::Zero);
        FAIL() << "Add should fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Could not append value from enumerated type 'Small'.");
        // The original cast failure is nested inside the thrown exception, so the cause stays
        // available behind the fixed message.
        EXPECT_THROW(std::rethrow_if_nested(e), std::bad_cast);
    }
    try {
        EnumExtentions::Remove(Small::One, Small::Zero);
        FAIL() << "Remove should fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Could not remove value from enumerated type 'Small'.");
    }
}

TEST(EnumExtentions, ContainsRejectsValuesBeyond32Bits) {
    // The low 32 bits of this value are all zero. If it were cut down instead of rejected, it
    // would look like an empty flag and count as contained.
    enum class Wide : std::int64_t { Big = std::int64_t{1} << 40 };
    EXPECT_THROW(EnumExtentions::Contains(Wide::Big, Wide::Big), std::overflow_error);
}

TEST(ActionAndEventExtentions, RaiseIsNullSafe) {
    // Calling an empty std::function directly throws std::bad_function_call, so the helper has to
    // test for it first.
    std::function<void(int, std::string)> none;
    EXPECT_NO_THROW(ActionExtentions::Raise(none, 1, std::string("x")));
    int got = 0;
    std::function<void(int, int, int, int)> four = [&](int a, int b, int c, int d) { got = a + b + c + d; };
    ActionExtentions::Raise(four, 1, 2, 3, 4);
    EXPECT_EQ(got, 10);

    struct Args {
        int v;
    };
    EventHandler<Args> handler;
    EXPECT_NO_THROW(EventExtentions::Raise(handler, Args{1}));
    // Starts as true so that the later false proves that the handler ran and received an empty
    // sender.
    bool hadSender = true;
    handler = [&](const std::any& sender, const Args& a) {
        hadSender = sender.has_value();
        got = a.v;
    };
    EventExtentions::Raise(handler, Args{7});
    EXPECT_EQ(got, 7);
    EXPECT_FALSE(hadSender);
    // This overload passes a sender on, whereas the one above fills in an empty std::any.
    EventExtentions::Raise(handler, std::any(5), Args{8});
    EXPECT_TRUE(hadSender);
    EventHandler<> plain = [&](const std::any&, const EventArgs&) { got = -1; };
    EventExtentions::Raise(plain, EventArgs{});
    EXPECT_EQ(got, -1);
}

TEST(CollectionExtentions, RandomPicks) {
    std::vector<int> one{42};
    // With a single element the random pick is certain, so both the value and the removal can be
    // checked exactly.
    EXPECT_EQ(CollectionExtentions::PopRandomElement(one), 42);
    EXPECT_TRUE(one.empty());
    // The pop above emptied the vector, and a pick from nothing throws instead of reading out of
    // bounds.
    EXPECT_THROW(CollectionExtentions::GetRandomElement(one), std::out_of_range);

    // Every element of a list, an array and a sequence without a size can come up.
    std::vector<int> list{1, 2, 3};
    int array[] = {4, 5, 6};
    std::forward_list<int> seq{7, 8, 9};
    static_assert(!std::ranges::sized_range<decltype(seq)>, "a sequence that must be walked to count it");
    std::set<int> fromList, fromArray, fromSeq;
    // With an even pick among three elements, missing one of them in 300 draws is practically
    // impossible, so the exact set comparisons below are stable.
    for (int i = 0; i < 300; ++i) {
        fromList.insert(CollectionExtentions::GetRandomElement(list));
        fromArray.insert(CollectionExtentions::GetRandomElement(array));
        fromSeq.insert(CollectionExtentions::GetRandomElement(seq));
    }
    EXPECT_EQ(fromList, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(fromArray, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(fromSeq, (std::set<int>{7, 8, 9}));

    // Pop removes the first element equal to the pick, so duplicates go one at a time.
    std::vector<int> dup{3, 3};
    EXPECT_EQ(CollectionExtentions::PopRandomElement(dup), 3);
    EXPECT_EQ(dup, (std::vector<int>{3}));
}

struct Builder {
    std::vector<std::string> steps;
};

TEST(BuilderExtentions, When) {
    Builder b;
    // Without a second action a false condition leaves the builder untouched. The same object is
    // returned by reference, which allows chaining.
    Builder& r = BuilderExtentions::When(b, false, [](Builder& x) { x.steps.push_back("then"); });
    EXPECT_EQ(&r, &b);
    EXPECT_TRUE(b.steps.empty());
    BuilderExtentions::When(
        b, false, [](Builder& x) { x.steps.push_back("then"); },
        [](Builder& x) { x.steps.push_back("otherwise"); });
    BuilderExtentions::When(
        b, true, [](Builder& x) { x.steps.push_back("then"); },
        [](Builder& x) { x.steps.push_back("otherwise"); });
    Velmora::Common::Impl::ConditionBuilder cb;
    auto cond = cb.WithEquality(Velmora::Common::Api::EqualityOperator::Equal, 1, 1).Build();
    // A condition object can stand in place of the bool. This one compares 1 with 1, so the action
    // runs.
    BuilderExtentions::When(b, *cond, [](Builder& x) { x.steps.push_back("cond"); });
    // The first call added nothing. The false call, the true call and the condition call then
    // added one step each, in that order.
    EXPECT_EQ(b.steps, (std::vector<std::string>{"otherwise", "then", "cond"}));
    // The condition is true, so the missing action is needed and the call is rejected.
    EXPECT_THROW(BuilderExtentions::When(b, true, nullptr), std::invalid_argument);
}

}  // namespace
