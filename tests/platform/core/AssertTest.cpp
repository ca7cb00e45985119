/*
 * TL_ASSERT must end the process on a false condition, evaluate a true one once, and evaluate
 * nothing when TL_ASSERTS is undefined.
 */
#include <gtest/gtest.h>

#include "platform/core/Assert.h"

namespace {

// Outlives a single test, so each test that reads it zeroes it first.
int evaluations = 0;
bool counted(bool value) {
    ++evaluations;
    return value;
}

}  // namespace

#if defined(TL_ASSERTS)
TEST(AssertDeathTest, AFalseInvariantStopsTheRunNamingTheExpressionAndWhere) {
    // Re-executes the test binary for the dying child, since a bare fork is unreliable with
    // threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TL_ASSERT(1 + 1 == 3, "arithmetic holds"),
                 "AssertTest.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3 \\(arithmetic holds\\)");
}

TEST(AssertTest, ATrueInvariantEvaluatesItsConditionOnce) {
    evaluations = 0;
    TL_ASSERT(counted(true), "counted");
    EXPECT_EQ(evaluations, 1);
}
#else
TEST(AssertTest, ReleaseBuildsDoNotEvaluateTheCondition) {
    evaluations = 0;
    TL_ASSERT(counted(false), "never evaluated");
    EXPECT_EQ(evaluations, 0);
}
#endif
