/*
 * Tests an integer that carries its own lower and upper bound and is clamped to them after
 * construction, steps, assignment and changes of range. One helper compares bounds and value
 * together, so a step that disturbs the range is noticed too. Two tables cover construction and
 * narrowing, and a separate test drives the arithmetic to the ends of the long type.
 */
#include <climits>

#include <gtest/gtest.h>

#include "TRanged.h"

namespace {

using Ranged = TRanged<long>;

void ExpectRanged(const Ranged& r, long min, long max, long value) {
    EXPECT_EQ(r.RangeMin(), min);
    EXPECT_EQ(r.RangeMax(), max);
    EXPECT_EQ(r.Value(), value);
}

struct ConstructCase {
    long min, max, value;
    long expectMin, expectMax, expectValue;
};

class RangedConstruction : public testing::TestWithParam<ConstructCase> {};

TEST_P(RangedConstruction, RefusesReversedRangesAndClampsTheValue) {
    const ConstructCase& c = GetParam();
    ExpectRanged(Ranged(c.min, c.max, c.value), c.expectMin, c.expectMax, c.expectValue);
}

// A reversed range such as 5 to 3 is not swapped; bounds and value become 0. A range of a single
// number, 4 to 4, is accepted and forces the value 9 to 4.
INSTANTIATE_TEST_SUITE_P(Cases, RangedConstruction,
                         testing::Values(ConstructCase{5, 3, 4, 0, 0, 0}, ConstructCase{0, 10, 20, 0, 10, 10},
                                         ConstructCase{0, 10, -7, 0, 10, 0}, ConstructCase{4, 4, 9, 4, 4, 4},
                                         ConstructCase{-3, 8, 5, -3, 8, 5}));

TEST(RangedInteger, DefaultIsAllZeroAndInRangeIncludesBothEnds) {
    ExpectRanged(Ranged(), 0, 0, 0);
    const Ranged r(2, 9, 5);
    EXPECT_TRUE(r.InRange(2));
    EXPECT_TRUE(r.InRange(9));
    EXPECT_FALSE(r.InRange(1));
    EXPECT_FALSE(r.InRange(10));
    EXPECT_EQ(static_cast<long>(r), 5);
}

TEST(RangedInteger, StepsClampAtTheUpperBound) {
    Ranged r(0, 10, 10);
    EXPECT_EQ((++r).Value(), 10);
    // The old value is returned as a complete ranged number, bounds included.
    const Ranged before = r++;
    ExpectRanged(before, 0, 10, 10);
    EXPECT_EQ(r.Value(), 10);
    r += 5;
    EXPECT_EQ(r.Value(), 10);
    // 10 - 25 is -15, which is clamped to 0.
    r -= 25;
    EXPECT_EQ(r.Value(), 0);
}

TEST(RangedInteger, PostfixReturnsTheOldValueAndAssignmentClamps) {
    Ranged r(0, 10, 3);
    const Ranged before = r--;
    ExpectRanged(before, 0, 10, 3);
    EXPECT_EQ(r.Value(), 2);
    EXPECT_EQ(r.SetValue(-1).Value(), 0);
    r = 11L;
    ExpectRanged(r, 0, 10, 10);
    r += -4;  // a negative step moves down
    EXPECT_EQ(r.Value(), 6);
}

TEST(RangedInteger, StepsBeyondThe32BitRangeClampInsteadOfWrapping) {
    Ranged full(LONG_MIN, LONG_MAX, LONG_MAX - 1);
    // The plain sum would overflow long, so the clamp has to be decided without forming it.
    full += LONG_MAX;
    EXPECT_EQ(full.Value(), LONG_MAX);
    // The three subtractions lead from LONG_MAX to 0, then to -LONG_MAX, and the last one stops at
    // LONG_MIN.
    full -= LONG_MAX;
    full -= LONG_MAX;
    full -= LONG_MAX;
    EXPECT_EQ(full.Value(), LONG_MIN);
    --full;
    EXPECT_EQ(full.Value(), LONG_MIN);
    // -LONG_MIN does not fit in a long, so this step cannot be carried out as adding the negated
    // amount.
    full -= LONG_MIN;  // minus the most negative value moves up
    EXPECT_EQ(full.Value(), 0);

    Ranged top(0, LONG_MAX, LONG_MAX);
    ++top;
    EXPECT_EQ(top.Value(), LONG_MAX);
    top -= LONG_MIN;
    EXPECT_EQ(top.Value(), LONG_MAX);
}

TEST(RangedInteger, SetRangeIgnoresTheOtherValue) {
    Ranged r(0, 10, 3);
    // Only the bounds 5 and 8 are taken over. The own value 3 is then raised to 5; the other's 7
    // plays no part.
    r.SetRange(Ranged(5, 8, 7));
    ExpectRanged(r, 5, 8, 5);
}

TEST(RangedInteger, WidenSpansBothRangesAndKeepsTheValue) {
    Ranged r(0, 10, 5);
    // The gap from 11 to 19, which neither range contained, becomes part of the result.
    r.WidenRange(Ranged(20, 30, 25));
    ExpectRanged(r, 0, 30, 5);
    Ranged s(0, 10, 5);
    s.WidenRange(Ranged(-5, 3, 0));
    ExpectRanged(s, -5, 10, 5);
}

struct NarrowCase {
    long min, max;
    long expectMin, expectMax, expectValue;
};

class RangedNarrowing : public testing::TestWithParam<NarrowCase> {};

TEST_P(RangedNarrowing, IntersectsOnlyOverlappingRanges) {
    const NarrowCase& c = GetParam();
    Ranged r(0, 100, 50);
    r.NarrowRange(Ranged(c.min, c.max, c.min));
    ExpectRanged(r, c.expectMin, c.expectMax, c.expectValue);
}

// 70 to 200 overlaps 0 to 100 in 70 to 100, which lifts the value 50 to 70. Ranges without overlap
// change nothing, while the single shared number 100 still counts as an overlap.
INSTANTIATE_TEST_SUITE_P(Cases, RangedNarrowing,
                         testing::Values(NarrowCase{10, 60, 10, 60, 50}, NarrowCase{70, 200, 70, 100, 70},
                                         NarrowCase{150, 200, 0, 100, 50},  // wholly above
                                         NarrowCase{-10, 200, 0, 100, 50},  // encloses
                                         NarrowCase{-20, -10, 0, 100, 50},  // wholly below
                                         NarrowCase{100, 100, 100, 100, 100}));

}  // namespace
