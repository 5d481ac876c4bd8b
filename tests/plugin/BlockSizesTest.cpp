/*
 * Checks the sizes ComputeDynaraBlockSizes derives from a sample rate and a channel count. A table
 * pins exact results for chosen rates, a sweep checks how the fields relate to one another, and
 * the remaining tests cover extra channels and extreme, zero or negative rates.
 */
#include <gtest/gtest.h>

#include "DynaraBlockSizes.h"

namespace {

// Expected results for one rate. In each row t is the smallest power of two not below sampleRate /
// 1000 in whole numbers (44100 gives 44, so 64), and the rings hold 3t + 1 and 4t + 1.
struct BlockCase {
    std::int32_t sampleRate;
    std::int32_t t, log2t, ringMono, ringStereo, d, m, e;
    // Equals 2^e / (d * m): at 48000, 2048 / (27 * 38) = 1.9961.
    double correction;
};

TEST(BlockSizes, WorkedRates) {
    const BlockCase cases[] = {
        {44100, 64, 6, 193, 257, 27, 38, 11, 1.996101364522417},
        {48000, 64, 6, 193, 257, 27, 38, 11, 1.996101364522417},
        {88200, 128, 7, 385, 513, 54, 75, 12, 1.011358024691358},
        {96000, 128, 7, 385, 513, 54, 75, 12, 1.011358024691358},
        {176400, 256, 8, 769, 1025, 108, 149, 14, 1.0181456624409644},
        {192000, 256, 8, 769, 1025, 108, 149, 14, 1.0181456624409644},
        {64000, 64, 6, 193, 257, 27, 38, 11, 1.996101364522417},
        {32000, 32, 5, 97, 129, 14, 19, 9, 512.0 / (14 * 19)},
        {8000, 8, 3, 25, 33, 3, 6, 5, 32.0 / 18.0},
        // m * d = 2 is a power of two: the single-precision logarithm rounds up to e = 2.
        {2000, 2, 1, 7, 9, 1, 2, 2, 2.0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.sampleRate);
        const DynaraBlockSizes mono = ComputeDynaraBlockSizes(c.sampleRate, 1);
        const DynaraBlockSizes stereo = ComputeDynaraBlockSizes(c.sampleRate, 2);
        EXPECT_EQ(mono.blockSize, c.t);
        EXPECT_EQ(mono.blockLog2, c.log2t);
        EXPECT_EQ(mono.ringLength, c.ringMono);
        EXPECT_EQ(stereo.ringLength, c.ringStereo);
        EXPECT_EQ(mono.boxcarLength1, c.d);
        EXPECT_EQ(mono.boxcarLength2, c.m);
        EXPECT_EQ(mono.gainShift, c.e);
        EXPECT_EQ(mono.gainCorrection, c.correction);
        // Among the stereo fields only the ring length should differ, so the correction must match
        // exactly.
        EXPECT_EQ(stereo.gainCorrection, mono.gainCorrection);
    }
}

TEST(BlockSizes, MoreThanTwoChannelsSizeTheRingLikeStereo) {
    EXPECT_EQ(ComputeDynaraBlockSizes(48000, 3).ringLength, 4 * 64 + 1);
    EXPECT_EQ(ComputeDynaraBlockSizes(48000, 6).ringLength, 4 * 64 + 1);
}

TEST(BlockSizes, BoxcarsAlwaysSpanTheWindowWithCorrectionBelowTwo) {
    // Starts above 2000, whose correction of exactly 2.0 would fail the strict upper bound below.
    for (std::int32_t rate = 4000; rate <= 192000; rate += 1000) {
        const DynaraBlockSizes s = ComputeDynaraBlockSizes(rate, 2);
        // Boxcars of d and m samples in series span d + m - 1: 27 + 38 - 1 = 64.
        ASSERT_EQ(s.boxcarLength1 + s.boxcarLength2 - 1, s.blockSize) << rate;
        ASSERT_GE(s.gainCorrection, 1.0) << rate;
        ASSERT_LT(s.gainCorrection, 2.0) << rate;
        ASSERT_GE(1 << s.gainShift, s.boxcarLength1 * s.boxcarLength2) << rate;
    }
}

TEST(BlockSizes, RatesFarAboveTheProcessCodesStayDefined) {
    const DynaraBlockSizes s = ComputeDynaraBlockSizes(2147483647, 2);
    // 2147483 lies between 2^21 and 2^22, so the block rounds up to 2^22.
    EXPECT_EQ(s.blockSize, 1 << 22);
    EXPECT_EQ(s.boxcarLength1 + s.boxcarLength2 - 1, s.blockSize);
    EXPECT_GE(s.gainCorrection, 1.0);
    EXPECT_LT(s.gainCorrection, 2.0);
}

TEST(BlockSizes, RatesBelowTwoKilohertzStayFinite) {
    // 1999 truncates to 1, and zero or negative rates must also end at a one-sample block.
    for (std::int32_t rate : {1999, 1000, 0, -48000}) {
        const DynaraBlockSizes s = ComputeDynaraBlockSizes(rate, 1);
        EXPECT_EQ(s.blockSize, 1) << rate;
        EXPECT_EQ(s.gainCorrection, 1.0) << rate;
    }
}

}  // namespace
