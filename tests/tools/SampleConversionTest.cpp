// The sample conversions of dynara-render against the plain per-sample reading: round to nearest
// with ties to even at the file's depth, clip to its range, align left in 32 bits.
#include "SampleConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace dynara::render;

// Gives the word the quantiser should write for one sample, computed in double so that scaling a
// float by a power of two is exact. At 16 bits half a step scales to 0.5 and rounds to 0, while
// one and a half steps round to 2, since nearbyint takes ties to even in the default rounding
// mode. NaN counts as silence and is not clipped.
int reference(float sample, int bits, bool& clipped) {
    const double scale = std::ldexp(1.0, bits - 1);
    double value = std::isnan(sample) ? 0.0 : std::nearbyint(static_cast<double>(sample) * scale);
    // Judged after rounding: at 16 bits 1 - step/4 scales to 32767.75, rounds to 32768 and counts
    // as clipped, while -1.0 gives exactly -32768 and does not.
    clipped = value > scale - 1.0 || value < -scale;
    value = std::fmin(std::fmax(value, -scale), scale - 1.0);
    // The detour through a 64-bit and then an unsigned 32-bit integer keeps negative values
    // defined: -1 at 16 bits becomes 0xFFFFFFFF, then 0xFFFF0000, which is -65536 as an int.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)) << (32 - bits));
}

// Ties at every depth, the steps next to full scale, values beyond it and NaN, in a count that
// leaves a tail of three after the steps of four.
std::vector<float> awkwardSamples(int bits) {
    // One step of the integer scale as a float, 2^-15 at 16 bits. At 32 bits a float cannot hold 1
    // - step, so the entries just below full scale collapse to 1.0f there.
    const float step = std::ldexp(1.0f, 1 - bits);
    std::vector<float> samples = {0.0f,
                                  -0.0f,
                                  0.5f * step,
                                  1.5f * step,
                                  2.5f * step,
                                  -0.5f * step,
                                  -1.5f * step,
                                  -2.5f * step,
                                  1.0f - step,
                                  1.0f - 0.5f * step,
                                  1.0f - 0.25f * step,
                                  1.0f,
                                  -1.0f,
                                  -1.0f - 0.5f * step,
                                  -1.0f - step,
                                  3.0f,
                                  -3.0f,
                                  1e30f,
                                  -1e30f,
                                  NAN,
                                  0.3f,
                                  -0.7f,
                                  0.123456789f};
    // The factor 1.01 pushes the crests just past full scale on both sides, so ordinary and
    // clipped samples mix within the run.
    for (int i = 0; i < 40; ++i) samples.push_back(std::sin(0.37f * static_cast<float>(i)) * 1.01f);
    // The 23 listed values and 40 sines make 63, which already leaves three over. The padding
    // keeps that tail if the list changes: 64 values would grow by (7 - 0) % 4 = 3 to 67.
    if (samples.size() % 4 != 3) samples.resize(samples.size() + (7 - samples.size() % 4) % 4, 0.25f);
    return samples;
}

// Dither is off here, so each word must equal the reference exactly. The clipped samples are
// counted from the reference and compared with the quantiser's own statistics.
TEST(SampleConversion, RoundsAndClipsExactlyAtEveryDepth) {
    for (int bits : {8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::vector<float> samples = awkwardSamples(bits);
        std::vector<int> words(samples.size());
        SampleStatistics statistics;
        IntegerQuantiser(bits, false, 0).convert(samples.data(), words.data(), samples.size(), statistics);
        std::int64_t clippedCount = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            bool clipped = false;
            EXPECT_EQ(words[i], reference(samples[i], bits, clipped)) << "sample " << i << " = " << samples[i];
            clippedCount += clipped ? 1 : 0;
        }
        EXPECT_EQ(statistics.beyondFullScale, clippedCount);
        // The peak is the largest magnitude of the input before clipping, and the NaN among the
        // samples must not disturb it.
        EXPECT_EQ(statistics.peak, 1e30f);
    }
}

TEST(SampleConversion, ReadsIntegersAsACastWould) {
    // INT32_MAX has more bits than a float holds and reads as 1.0f, while 0x7FFFFF80 is the
    // largest int that still reads as less than 1. Ten values also leave a tail after two steps of
    // four.
    std::vector<int> words = {0, 1, -1, INT32_MAX, INT32_MIN, 0x7FFFFF80, 0x12345678, -0x12345679, 256, 3};
    std::vector<float> samples(words.size());
    integersToFloats(words.data(), samples.data(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // An int fits a double exactly and the power of two adds no error, so the cast to float is
        // the only rounding in the expected value.
        EXPECT_EQ(samples[i], static_cast<float>(static_cast<double>(words[i]) * 0x1p-31)) << words[i];
    }
}

// 16-bit files are read and written as 16-bit values: the same samples, the same dither.
TEST(SampleConversion, SixteenBitValuesAreTheLeftAlignedWordsInSixteenBits) {
    std::vector<std::int16_t> shorts = {0, 1, -1, INT16_MAX, INT16_MIN, 12345, -12346, 256, 3, -7, 99};
    std::vector<int> words;
    // Widening to unsigned before the shift keeps negative values defined: -1 ends up as -65536,
    // its 16 bits in the upper half of the word.
    for (std::int16_t value : shorts) words.push_back(static_cast<int>(static_cast<std::uint32_t>(value) << 16));
    std::vector<float> fromShorts(shorts.size());
    std::vector<float> fromWords(shorts.size());
    shortsToFloats(shorts.data(), fromShorts.data(), shorts.size());
    integersToFloats(words.data(), fromWords.data(), words.size());
    EXPECT_EQ(fromShorts, fromWords);

    const std::vector<float> samples = awkwardSamples(16);
    for (bool dither : {false, true}) {
        SCOPED_TRACE(dither);
        std::vector<int> left(samples.size());
        std::vector<std::int16_t> narrow(samples.size());
        SampleStatistics leftStatistics;
        SampleStatistics narrowStatistics;
        // Each output width gets a new quantiser with the same seed, so that both runs start from
        // the same noise and the dithered words can be compared one by one.
        IntegerQuantiser(16, dither, 5).convert(samples.data(), left.data(), samples.size(), leftStatistics);
        IntegerQuantiser(16, dither, 5).convert(samples.data(), narrow.data(), samples.size(), narrowStatistics);
        // The right shift carries the sign and undoes the left alignment: -65536 goes back to -1.
        for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(narrow[i], left[i] >> 16) << i;
        EXPECT_EQ(narrowStatistics.beyondFullScale, leftStatistics.beyondFullScale);
        EXPECT_EQ(narrowStatistics.peak, leftStatistics.peak);
    }
}

TEST(SampleConversion, FloatStatisticsCountWhatLiesBeyondFullScale) {
    const std::vector<float> samples = {0.5f, -1.0f, 1.0f, 1.0000001f, -2.0f, 0.1f, 1.7f};
    const SampleStatistics statistics = floatStatistics(samples.data(), samples.size());
    // The three are 1.0000001f, -2.0f and 1.7f. Exactly 1.0f is not beyond full scale for floats,
    // though it clips when written as an integer.
    EXPECT_EQ(statistics.beyondFullScale, 3);
    EXPECT_EQ(statistics.peak, 2.0f);
}

// The peak as stored is that of the words written, after dither, rounding and clipping: for
// signals that stay inside full scale, reach beyond it only upwards, or only downwards.
TEST(SampleConversion, TheWrittenPeakIsThatOfTheStoredWords) {
    for (int bits : {8, 16, 24, 32}) {
        for (bool dither : {false, true}) {
            if (dither && bits > 16) continue;
            for (float beyond : {0.0f, 3.0f, -3.0f}) {
                SCOPED_TRACE(std::to_string(bits) + (dither ? " bits dithered, " : " bits, ") + std::to_string(beyond));
                std::vector<float> samples(1001);
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    // The small negative offset makes the troughs deeper than the crests, so
                    // without an excursion the peak comes from a negative word.
                    samples[i] = 0.7f * std::sin(0.05f * static_cast<float>(i)) - 0.01f;
                }
                // This sample is about -0.1, so adding 3 or -3 takes it far past one end. At 16
                // bits the stored peak is then 32767/32768 upwards but exactly 1 downwards.
                samples[500] += beyond;
                std::vector<int> words(samples.size());
                SampleStatistics statistics;
                IntegerQuantiser(bits, dither, 9).convert(samples.data(), words.data(), samples.size(), statistics);
                double stored = 0.0;
                // Taken back to steps and then made absolute as a double, because the magnitude of
                // the most negative 32-bit word does not fit an int.
                for (int word : words) stored = std::max(stored, std::fabs(static_cast<double>(word >> (32 - bits))));
                EXPECT_EQ(statistics.writtenPeak, static_cast<float>(stored / std::ldexp(1.0, bits - 1)));
                if (bits == 16) {
                    std::vector<std::int16_t> narrow(samples.size());
                    SampleStatistics narrowStatistics;
                    IntegerQuantiser(bits, dither, 9)
                        .convert(samples.data(), narrow.data(), samples.size(), narrowStatistics);
                    EXPECT_EQ(narrowStatistics.writtenPeak, statistics.writtenPeak);
                }
            }
        }
    }
    const std::vector<float> floats = {0.25f, -1.5f, 0.5f};
    // Floats are stored without clipping, so their written peak may exceed 1.
    EXPECT_EQ(floatStatistics(floats.data(), floats.size()).writtenPeak, 1.5f);
}

// Output over input, for the pairs whose input lies above the floor; NaN takes no part, and the
// steps of four and the tail after them count alike.
TEST(SampleConversion, MeasuresPeaksAndTheRangeOfGain) {
    const float floor = 0.001f;
    // The pairs at 0.001 and 0.0 are not above the floor and must be left out, or 9.0 / 0.001
    // would become the highest gain. Both true extremes, 0.9 / 0.3 and 0.06 / 0.6, lie in the tail
    // of three, so a tail that was skipped would show.
    const std::vector<float> input = {0.5f, -0.25f, 0.001f, 0.0f, 0.1f, NAN, -0.8f, 0.2f, 0.4f, 0.3f, -0.6f};
    const std::vector<float> output = {0.25f, 0.5f, 9.0f, 7.0f, NAN, 0.3f, -0.2f, -0.2f, 0.1f, 0.9f, 0.06f};
    GainRange range;
    measureGain(output.data(), input.data(), input.size(), floor, range);
    EXPECT_EQ(range.lowest, 0.06f / 0.6f);
    EXPECT_EQ(range.highest, 0.9f / 0.3f);
    // A range gathers over successive calls, so measuring in two parts must give the same result
    // wherever the cut falls. The first and last cuts also pass an empty part, which must change
    // nothing.
    for (std::size_t split = 0; split <= input.size(); ++split) {
        GainRange parts;
        measureGain(output.data(), input.data(), split, floor, parts);
        measureGain(output.data() + split, input.data() + split, input.size() - split, floor, parts);
        EXPECT_EQ(parts.lowest, range.lowest) << split;
        EXPECT_EQ(parts.highest, range.highest) << split;
    }
    GainRange none;
    // Only the two pairs at or below the floor are passed, so the range must stay empty.
    measureGain(output.data() + 2, input.data() + 2, 2, floor, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(peakOf(input.data(), input.size()), 0.8f);
    EXPECT_EQ(peakOf(input.data() + 8, 3), 0.6f);
}

// Triangular dither of one step: each sample lands within one step of its exact value, the error
// averages out, the same seed gives the same words and another seed others.
TEST(SampleConversion, DitherIsTriangularOfOneStepAndFollowsItsSeed) {
    constexpr int bits = 16;
    std::vector<float> samples(40001);
    // The amplitude is about 328 steps, far from full scale, so clipping cannot distort the error
    // statistics.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.01f * std::sin(0.001f * static_cast<float>(i));
    // Builds a new quantiser on each call, so the noise depends on the seed and not on earlier
    // conversions.
    auto convert = [&](std::uint32_t seed) {
        std::vector<int> words(samples.size());
        SampleStatistics statistics;
        IntegerQuantiser(bits, true, seed).convert(samples.data(), words.data(), samples.size(), statistics);
        return words;
    };
    const std::vector<int> words = convert(1);
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double error = (words[i] >> 16) - static_cast<double>(samples[i]) * 32768.0;
        // Triangular noise reaches one step either way and rounding adds up to half a step, hence
        // 1.5. ASSERT stops at the first failure instead of reporting up to 40001 of them.
        ASSERT_LE(std::fabs(error), 1.5) << i;
        sum += error;
        squares += error * error;
    }
    const double count = static_cast<double>(samples.size());
    // With a variance of 0.25 and independent errors, the mean of 40001 samples strays by about
    // 0.0025, so the tolerance leaves ample room.
    EXPECT_NEAR(sum / count, 0.0, 0.02);
    // Rounding (1/12) plus triangular noise of one step (1/6).
    EXPECT_NEAR(squares / count, 0.25, 0.02);
    EXPECT_EQ(convert(1), words);
    EXPECT_NE(convert(2), words);
}

}  // namespace
