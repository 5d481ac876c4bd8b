// The word converters of native and signal-processor processing: bytes stored and word forms.
#include "OrvantaWordConverters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace orvanta;

// Runs single values through the word converters and compares the stored bits with words worked
// out by hand. Frac() starts from a word filled with a pattern and returns all 32 bits, so a
// converter that left the top byte unwritten would be noticed. Each converter returns the number
// of bytes it stored, which the tests check along with the contents.
std::uint32_t Frac(double value) {
    std::uint32_t word = 0xDEADBEEF;
    EXPECT_EQ(DspFracConverter(value, reinterpret_cast<char*>(&word)), 4);
    return word;
}

// A fraction is scaled by 2^23 and kept as 24-bit two's complement: 0.5 gives 4194304 = 0x400000,
// and -0.5 gives 0x1000000 - 0x400000 = 0xC00000. 1.0 would need 0x800000, which means -1.0, so it
// stops at 0x7FFFFF.
TEST(WordConverters, SignalProcessorFractionsAre24BitWithSaturation) {
    const struct {
        double value;
        std::uint32_t word;
    } cases[] = {
        {0.0, 0x000000}, {0.5, 0x400000},  {-0.5, 0xC00000}, {-1.0, 0x800000},  {1.0, 0x7FFFFF},
        {2.0, 0x7FFFFF}, {-3.0, 0x800000}, {0.25, 0x200000}, {std::nan(""), 0}, {1.0 / 8388608.0, 0x000001},
    };
    for (const auto& c : cases) EXPECT_EQ(Frac(c.value), c.word) << c.value;
    EXPECT_EQ(DspFractionToDouble(0xC00000), -0.5);
    EXPECT_EQ(DspFractionToDouble(0x7FFFFF), 1.0 - 1.0 / 8388608.0);
}

TEST(WordConverters, SignalProcessorIntegersAndDoubleFractions) {
    std::uint32_t words[2] = {0xDEADBEEF, 0xDEADBEEF};
    EXPECT_EQ(DspIntConverter(1, reinterpret_cast<char*>(words)), 4);
    EXPECT_EQ(words[0], 1u);
    DspIntConverter(-1, reinterpret_cast<char*>(words));
    EXPECT_EQ(words[0], 0xFFFFFFu);
    DspIntConverter(1L << 30, reinterpret_cast<char*>(words));
    EXPECT_EQ(words[0], 0x7FFFFFu);
    EXPECT_EQ(DspWordToLong(0xFFFFFF), -1);
    EXPECT_EQ(DspDFracConverter(0.5, reinterpret_cast<char*>(words), 0), 8);
    EXPECT_EQ(words[0], 0x400000u);  // upper 24 bits first
    EXPECT_EQ(words[1], 0x000000u);
    // The value is -2^-47, the smallest negative step of a 48-bit fraction, so both 24-bit halves
    // are all ones.
    DspDFracConverter(-1.0 / 8388608.0 / 16777216.0, reinterpret_cast<char*>(words), 0);
    EXPECT_EQ(words[0], 0xFFFFFFu);
    EXPECT_EQ(words[1], 0xFFFFFFu);
    EXPECT_EQ(DspFixConverter(3.0, reinterpret_cast<char*>(words)), 4);
    EXPECT_EQ(words[0], 3u);
}

TEST(WordConverters, NativeWordsAreFloatsIntsAndDoubles) {
    char bytes[8] = {};
    EXPECT_EQ(NativeFracConverter(0.1, bytes), 4);
    float f = 0;
    std::memcpy(&f, bytes, 4);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(NativeIntConverter(-7, bytes), 4);
    std::int32_t i = 0;
    std::memcpy(&i, bytes, 4);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(NativeDFracConverter(1075838976.0, bytes, 0), 8);
    double d = 0;
    std::memcpy(&d, bytes, 8);
    EXPECT_EQ(d, 1075838976.0);
    // The native fixed form rounds to the nearest integer; cutting off the fraction would give 2.
    EXPECT_EQ(NativeFixConverter(2.6, bytes), 4);
    std::memcpy(&i, bytes, 4);
    EXPECT_EQ(i, 3);
    // No address, nothing stored.
    EXPECT_EQ(NativeFracConverter(1.0, nullptr), 0);
    EXPECT_EQ(NativeDFracConverter(1.0, nullptr, 0), 0);
    EXPECT_EQ(DspFracConverter(1.0, nullptr), 0);
    EXPECT_EQ(DspDFracConverter(1.0, nullptr, 0), 0);
}

}  // namespace
