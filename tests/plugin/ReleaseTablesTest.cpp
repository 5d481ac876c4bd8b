/*
 * Checks the two release factor tables against worked values, against closed forms at three sample
 * rates, and at lengths too short to fill each segment. Each test computes its own tables, so no
 * state is shared. The checks together pin a t1 that stays at 1 before knot1 and then falls
 * geometrically to one corner per segment, and a t2 that falls from a one-second factor to a fixed
 * floor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DynaraReleaseTables.h"

namespace {

TEST(ReleaseTables, WorkedValuesAt48k) {
    const DynaraReleaseTables t = ComputeReleaseTables(48000, 256);
    EXPECT_EQ(t.knot1, 64);
    EXPECT_EQ(t.knot2, 128);
    EXPECT_EQ(t.knot3, 180);
    EXPECT_DOUBLE_EQ(t.corner1, 0.9997460723812193);
    EXPECT_DOUBLE_EQ(t.corner2, 0.9987351165473433);
    EXPECT_DOUBLE_EQ(t.corner3, 0.9109575210486066);
    struct Row {
        int i;
        double t1, t2;
    };
    const Row rows[] = {
        {0, 1, 0.999979167},
        {63, 1, 0.999935513},
        {64, 0.999996032, 0.999934159},
        {127, 0.999746072, 0.999676935},
        {128, 0.999726621, 0.999666722},
        {179, 0.998735117, 0.997457839},
        {180, 0.997526940, 0.997321560},
        {234, 0.934410151, 0.682516341},
        {235, 0.933279790, 0.647721485},
        {255, 0.910957521, 0.647721485},
    };
    // The rows carry nine decimals, so the tolerance is half a unit of the last one.
    for (const Row& r : rows) {
        EXPECT_NEAR(t.t1[r.i], r.t1, 5e-10) << r.i;
        EXPECT_NEAR(t.t2[r.i], r.t2, 5e-10) << r.i;
    }
    // t1 reaches each corner at the index before the next knot.
    EXPECT_DOUBLE_EQ(t.t1[127], t.corner1);
    EXPECT_DOUBLE_EQ(t.t1[179], t.corner2);
    EXPECT_DOUBLE_EQ(t.t1[255], t.corner3);
    // From index 235 the base factor sits on its floor of ln 10 samples.
    for (int i = 235; i < 256; ++i) {
        EXPECT_EQ(t.t2[i], t.t2[255]) << i;
    }
}

TEST(ReleaseTables, EndsAtEverySampleRate) {
    const double floorFactor = 0.6477214850107059;  // 0.367879441 raised to 1 / ln 10
    struct RateCase {
        int rate;
        double r3;
    };
    for (const RateCase& c : {RateCase{44100, 0.903475390458021}, RateCase{48000, 0.9109575210486066},
                              RateCase{192000, 0.976954935942764}}) {
        const DynaraReleaseTables t = ComputeReleaseTables(c.rate, 256);
        // The first t2 entry decays to 1/e in as many samples as the rate, which is one second:
        // 0.999979167 at 48000.
        EXPECT_DOUBLE_EQ(t.t2[0], std::pow(0.367879441, 1.0 / c.rate)) << c.rate;
        EXPECT_DOUBLE_EQ(t.t2[255], floorFactor) << c.rate;
        EXPECT_DOUBLE_EQ(t.t1[255], c.r3) << c.rate;
        for (int i = 0; i < 256; ++i) {
            ASSERT_GT(t.t1[i], 0.0);
            ASSERT_LE(t.t1[i], 1.0);
            ASSERT_GT(t.t2[i], 0.0);
            ASSERT_LE(t.t2[i], 1.0);
        }
    }
}

TEST(ReleaseTables, ShortTablesSkipSegmentsWithoutDividingByZero) {
    // With one entry all knots are 0, so only the last segment has an index and it must land on
    // corner3 at once.
    const DynaraReleaseTables one = ComputeReleaseTables(48000, 1);
    EXPECT_EQ(one.knot1 + one.knot2 + one.knot3, 0);
    EXPECT_DOUBLE_EQ(one.t1[0], one.corner3);

    const DynaraReleaseTables two = ComputeReleaseTables(48000, 2);
    EXPECT_EQ(two.knot1, 0);
    EXPECT_EQ(two.knot2, 1);
    EXPECT_EQ(two.knot3, 1);
    // Knots 0, 1, 1 give index 0 to the segment ending at corner1 and leave the one ending at
    // corner2 empty.
    EXPECT_DOUBLE_EQ(two.t1[0], two.corner1);
    EXPECT_DOUBLE_EQ(two.t1[1], two.corner3);

    const DynaraReleaseTables three = ComputeReleaseTables(48000, 3);
    EXPECT_EQ(three.knot1, 1);
    EXPECT_EQ(three.knot2, 1);
    EXPECT_EQ(three.knot3, 1);
    EXPECT_EQ(three.t1[0], 1.0);
    // The last segment starts at knot3 = 1 and has two entries, so each multiplies by the square
    // root of corner3 / corner2.
    EXPECT_DOUBLE_EQ(three.t1[1], three.corner2 * std::sqrt(three.corner3 / three.corner2));
    EXPECT_DOUBLE_EQ(three.t1[2], three.corner3);
}

TEST(ReleaseTables, CountsOutsideTheTablesAreBounded) {
    EXPECT_EQ(ComputeReleaseTables(48000, 0).count, 1);
    EXPECT_EQ(ComputeReleaseTables(48000, 1000).count, 256);
}

}  // namespace
