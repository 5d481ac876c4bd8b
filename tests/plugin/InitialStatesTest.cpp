/*
 * Checks the start values of the algorithm's state words and work buffer, and the memory, accesses
 * and cycles it requests, against fixed numbers. Each test first derives the block sizes from a
 * sample rate and a channel count, then hands them to the function under test. A flag chooses
 * between native processing and the signal processor, which differ in the address words, the
 * integrators' scale and the work buffer's gains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "DynaraDspRequest.h"
#include "DynaraInitialStates.h"
#include "NativeWordForms.h"

namespace {

using namespace dynara_test;

TEST(InitialStates, NativeWordsAt48k) {
    DynaraStateInputs inputs;
    inputs.ditherSeed = -123456789;
    inputs.workBufferAddress = 77;  // signal-processor addresses: not used natively
    inputs.tablesAddress = 99;
    const auto sizes = ComputeDynaraBlockSizes(48000, 1);
    const auto words = ComputeInitialStateWords(inputs, sizes, 48000, true);

    // The list fills 21 words; word 21 must keep the fill pattern, which shows a write past the
    // end.
    std::uint32_t block[23];
    for (auto& w : block) w = 0xDEADBEEF;
    char* end = WriteDynaraWords(words.data(), words.size(), NativeConverters(), reinterpret_cast<char*>(block));
    EXPECT_EQ(end, reinterpret_cast<char*>(block + 21));

    EXPECT_EQ(IntAt(block, 0), -123456789);
    for (int i : {5, 10, 13}) EXPECT_EQ(FloatAt(block, i), 1.0f) << i;
    for (int i : {1, 2, 3, 4, 6, 8, 9, 11, 14}) EXPECT_EQ(FloatAt(block, i), 0.0f) << i;
    // The addresses given above are nonzero so that one leaking into this word or word 15 would
    // show.
    EXPECT_EQ(IntAt(block, 7), 0);
    // The 48th root of 1/e, about 0.9794: applied once per sample it falls to 1/e in 48 samples, 1
    // ms at this rate.
    EXPECT_EQ(FloatAt(block, 12), static_cast<float>(std::pow(0.367879441, 1.0 / 48.0)));
    EXPECT_EQ(IntAt(block, 15), 0);
    // A double takes two words, so list entries 16 and 17 land at block words 16 and 18. The value
    // is 1026 * 2^20.
    EXPECT_EQ(DoubleAt(block, 16), 1075838976.0);
    EXPECT_EQ(DoubleAt(block, 18), 1075838976.0);
    EXPECT_EQ(FloatAt(block, 20), 1.0f);
    EXPECT_EQ(block[21], 0xDEADBEEF);  // the peaks are not part of the list
}

TEST(InitialStates, SignalProcessorTakesAddressesAndUnscaledIntegrators) {
    DynaraStateInputs inputs;
    inputs.workBufferAddress = 0x1200;
    inputs.tablesAddress = 0x3400;
    const auto sizes = ComputeDynaraBlockSizes(48000, 2);
    const auto words = ComputeInitialStateWords(inputs, sizes, 48000, false);
    EXPECT_EQ(words[7].value, 0x1200);
    EXPECT_EQ(words[15].value, 0x3400);
    EXPECT_EQ(words[16].form, DynaraWordForm::doubleFraction);
    // The native test expects this fraction times 2^31: 1026 / 2048 * 2147483648 = 1075838976.
    EXPECT_EQ(words[16].value, 1026.0 / 2048.0);
    EXPECT_EQ(words[17].value, 1026.0 / 2048.0);
}

struct WorkBufferCase {
    std::int32_t rate;
    bool native;
    long length;
    long ones, gains, zeros;
    double gainValue;
};

TEST(InitialStates, WorkBufferSections) {
    const WorkBufferCase cases[] = {
        {48000, true, 772, 64, 65, 643, 1048576.0},
        {192000, true, 772, 256, 257, 259, 131072.0},
        {48000, false, 193, 64, 65, 64, 1.0},
    };
    for (const WorkBufferCase& c : cases) {
        SCOPED_TRACE(c.rate);
        const auto sizes = ComputeDynaraBlockSizes(c.rate, 1);
        long ones = 0, gains = 0, zeros = 0;
        for (long i = 0; i < c.length; ++i) {
            const double v = DynaraWorkBufferStartValue(i, sizes, c.native);
            // The middle section has one value more than the block. With a block of 64 and a
            // length of 772 the sections are 0-63, 64-128 and 129-771, so 64, 65 and 643 values. A
            // wrong value lowers its section's count.
            if (i < sizes.blockSize) {
                ones += v == 1.0;
            } else if (i <= 2 * sizes.blockSize) {
                gains += v == c.gainValue;
            } else {
                zeros += v == 0.0;
            }
        }
        EXPECT_EQ(ones, c.ones);
        EXPECT_EQ(gains, c.gains);
        EXPECT_EQ(zeros, c.zeros);
    }
}

TEST(DspRequest, SizesAccessesAndCyclesByRate) {
    struct RequestCase {
        std::int32_t rate;
        std::int32_t monoSize, monoAccess, monoCycles, stereoSize, stereoAccess, stereoCycles;
    };
    // The sizes fit 3 * block + 1 for mono and 4 * block + 1 for stereo: a block of 64 at 48 kHz
    // gives 193 and 257.
    const RequestCase cases[] = {
        {32000, 97, 19, 314, 129, 22, 338},    {44100, 193, 19, 314, 257, 22, 338},
        {48000, 193, 19, 314, 257, 22, 338},   {88200, 385, 21, 321, 513, 24, 345},
        {96000, 385, 21, 321, 513, 24, 345},   {176400, 769, 23, 328, 1025, 26, 352},
        {192000, 769, 23, 328, 1025, 26, 352},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.rate);
        const auto mono = ComputeDynaraBlockSizes(c.rate, 1);
        const auto stereo = ComputeDynaraBlockSizes(c.rate, 2);
        const DynaraDspRequest m = ComputeDspRequest(mono.blockLog2, mono.ringLength, true);
        const DynaraDspRequest s = ComputeDspRequest(stereo.blockLog2, stereo.ringLength, false);
        EXPECT_EQ(m.workBufferSize, c.monoSize);
        EXPECT_EQ(m.accessCount, c.monoAccess);
        EXPECT_EQ(m.cycles, c.monoCycles);
        EXPECT_EQ(s.workBufferSize, c.stereoSize);
        EXPECT_EQ(s.accessCount, c.stereoAccess);
        EXPECT_EQ(s.cycles, c.stereoCycles);
    }
}

}  // namespace
