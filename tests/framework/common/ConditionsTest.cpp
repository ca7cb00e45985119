/*
 * Checks the comparison, condition, bitwise and arithmetic helpers, mostly at the edges of their
 * types. Operators arrive as enum values, and numbers outside the known range are cast in on
 * purpose to pin down the fallback. Conditions are built by a builder or counted by a test double,
 * then passed to a result helper that runs one of two branches. Integer results are expected to
 * wrap to the width of their own type, while floating-point results follow the usual infinity and
 * NaN rules.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/common/Conditions.h"

using namespace Velmora::Common::Api;
using namespace Velmora::Common::Impl;

namespace {

// The operator is a plain int so that the table can hold values that the enum does not name.
struct EqCase {
    int op;
    int a, b;
    bool expected;
};

TEST(EqualityComparer, CheckTable) {
    // The rows pair a hit with a miss: 1 is not equal, 2 greater, 3 less, 4 greater or equal, and
    // 5 less or equal.
    const EqCase cases[] = {
        {0, 3, 3, true}, {0, 3, 4, false}, {1, 3, 4, true},  {1, 3, 3, false},
        {2, 4, 3, true}, {2, 3, 3, false}, {3, 2, 3, true},  {3, 3, 3, false},
        {4, 3, 3, true}, {4, 2, 3, false}, {5, 3, 3, true},  {5, 4, 3, false},
        {9, 3, 3, true}, {9, 3, 4, false}, {-1, 5, 5, true},  // outside 1..5: equality
    };
    EqualityComparer<int> eq;
    for (const auto& c : cases)
        EXPECT_EQ(eq.Check(static_cast<EqualityOperator>(c.op), c.a, c.b), c.expected)
            << "op " << c.op << " " << c.a << " " << c.b;
}

TEST(EqualityComparer, UnorderedFloatsAreOnlyNotEqual) {
    EqualityComparer<double> eq;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, itself included. An implementation of "greater or equal"
    // as "not less" would wrongly answer true below.
    EXPECT_FALSE(eq.Equal(nan, nan));
    EXPECT_TRUE(eq.NotEqual(nan, 1.0));
    EXPECT_FALSE(eq.GreaterThanOrEqual(nan, 1.0));
    EXPECT_FALSE(eq.LessThanOrEqual(nan, 1.0));
}

TEST(ConditionBuilder, BuildReturnsTheSameConditionThatLaterCallsChange) {
    ConditionBuilder builder;
    auto built = builder.WithEquality(EqualityOperator::GreaterThan, 5, 2).Build();
    EXPECT_TRUE(built->Check());
    // The builder keeps changing the one condition it has already handed out. The held pointer
    // goes from 5 > 2, true, to 5 < 2, false.
    builder.WithEquality(EqualityOperator::LessThan, 5, 2);
    EXPECT_FALSE(built->Check());
    EXPECT_EQ(builder.Build(), built);
}

TEST(Condition, StartsAsEqual) {
    // No operator is set before the first check, so this pins the initial one.
    Condition<int> c(std::make_shared<EqualityComparer<int>>());
    c.SetValue1(4);
    c.SetValue2(4);
    EXPECT_TRUE(c.Check());
    c.SetType(EqualityOperator::NotEqual);
    EXPECT_FALSE(c.Check());
}

struct Counter : ICommand {
    int executed = 0;
    void Execute() override { ++executed; }
    void Undo() override {}
};
// Counts its evaluations, so that a helper which checks a condition twice is noticed.
struct CountingCondition : ICondition {
    bool value;
    int checks = 0;
    explicit CountingCondition(bool v) : value(v) {}
    bool Check() override {
        ++checks;
        return value;
    }
};

TEST(ConditionResult, ChecksOnceAndRunsTheChosenBranch) {
    ConditionResult r;
    CountingCondition yes(true), no(false);
    int t = 0, f = 0;
    r.Result(
        yes, [&] { ++t; }, [&] { ++f; });
    r.Result(
        no, [&] { ++t; }, [&] { ++f; });
    EXPECT_EQ(t, 1);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(yes.checks, 1);

    Counter a, b;
    // The condition is false, so the second command runs and the first is left alone.
    r.Result(no, &a, &b);
    EXPECT_EQ(a.executed, 0);
    EXPECT_EQ(b.executed, 1);
    // Only the branch that is taken must be given.
    EXPECT_NO_THROW(r.Result(yes, &a, nullptr));
    // The missing command is on the branch that is taken this time, so the call throws. An empty
    // std::function is treated the same way on the next line.
    EXPECT_THROW(r.Result(no, &a, nullptr), std::invalid_argument);
    EXPECT_THROW(r.Result(yes, std::function<void()>{}, [] {}), std::invalid_argument);
}

TEST(Bitwise, KeepsTheTypesWidth) {
    Bitwise b;
    // Calls go through the interface with its default type list, so one reference has to offer the
    // overloads for bool and for each integer width.
    IBitwise<>& joined = b;
    EXPECT_FALSE(joined.Xor(true, true));
    EXPECT_TRUE(joined.Or(false, true));
    EXPECT_FALSE(joined.Not(true));
    // C++ widens small integers to int before inverting, which gives -1. Brought back to eight
    // unsigned bits, that is 255.
    EXPECT_EQ(joined.Not(std::uint8_t{0}), 255);
    EXPECT_EQ(joined.Not(std::int8_t{0}), -1);
    EXPECT_EQ(joined.Not(std::uint32_t{0}), 0xFFFFFFFFu);
    EXPECT_EQ(joined.And(std::int32_t{0b1100}, std::int32_t{0b1010}), 0b1000);
    EXPECT_EQ(joined.Xor(std::uint64_t{0xF0}, std::uint64_t{0xFF}), 0x0Fu);
    // Bit 40 lies outside 32 bits, so it would be lost if the operands were narrowed on the way.
    EXPECT_EQ(joined.Or(std::int64_t{1} << 40, std::int64_t{1}), (std::int64_t{1} << 40) + 1);
}

TEST(Mathematical, Int32EdgeCases) {
    Mathematical m;
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // Integer division by zero gives 0 instead of stopping the program.
    EXPECT_EQ(m.Divide(7, 0), 0);
    EXPECT_EQ(m.Divide(-7, 2), -3);
    // The true quotient is 2147483648, one more than the type can hold, so the result wraps back
    // to the minimum.
    EXPECT_EQ(m.Divide(min, -1), min);
    EXPECT_EQ(m.Add(max, 1), min);
    EXPECT_EQ(m.Subtract(min, 1), max);
    // Twice 2147483647 is 4294967294, which is -2 when reduced to 32 bits.
    EXPECT_EQ(m.Multiply(max, 2), -2);
}

TEST(Mathematical, Uint8AndFloats) {
    Mathematical m;
    // 200 + 100 = 300, and 300 - 256 = 44.
    EXPECT_EQ(m.Add(std::uint8_t{200}, std::uint8_t{100}), 44);
    EXPECT_EQ(m.Subtract(std::uint8_t{1}, std::uint8_t{2}), 255);
    EXPECT_EQ(m.Divide(std::uint8_t{9}, std::uint8_t{0}), 0);
    EXPECT_EQ(m.Divide(std::uint8_t{9}, std::uint8_t{2}), 4);
    // Floating-point division has no zero check: it gives infinity here and NaN for zero over
    // zero.
    EXPECT_TRUE(std::isinf(m.Divide(1.0f, 0.0f)));
    EXPECT_TRUE(std::isnan(m.Divide(0.0, 0.0)));
}

TEST(Mathematical, CalculateDispatch) {
    Mathematical m;
    IMathematical<>& joined = m;
    // With operands 6 and 3, operators 0 to 3 add, subtract, multiply and divide. Unknown values
    // such as 7 and -3 fall back to addition and give 9.
    const struct {
        int op;
        std::int32_t expected;
    } cases[] = {{0, 9}, {1, 3}, {2, 18}, {3, 2}, {7, 9}, {-3, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(joined.Calculate(static_cast<MathematicalOperator>(c.op), 6, 3), c.expected) << c.op;
    EXPECT_DOUBLE_EQ(joined.Calculate(MathematicalOperator::Divide, 1.0, 4.0), 0.25);
    EXPECT_FLOAT_EQ(joined.Calculate(static_cast<MathematicalOperator>(7), 1.5f, 2.0f), 3.5f);
    // 16 * 16 = 256, which wraps to 0 in eight bits.
    EXPECT_EQ(joined.Calculate(MathematicalOperator::Multiply, std::uint8_t{16}, std::uint8_t{16}), 0);
}

}  // namespace
