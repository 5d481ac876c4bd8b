// The conversions between the render's float samples (1.0 full scale) and the left-aligned 32-bit
// integers libsndfile reads and writes (or, for 16-bit files, its 16-bit integers as they are),
// four samples at a time. Rounding is to nearest with ties
// to even, as the processor rounds by default, so a conversion is exact and the same on every
// run; only the optional dither adds anything.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace dynara::render {

// n / 2^31 for each integer n, rounded to float as a cast would.
void integersToFloats(const int* integers, float* samples, std::size_t count);
// n / 2^15 for each 16-bit integer n: exact, the same floats as their left-aligned 32-bit words give.
void shortsToFloats(const std::int16_t* integers, float* samples, std::size_t count);

// What the samples written so far held.
struct SampleStatistics {
    std::int64_t beyondFullScale = 0;  // samples clipped, or for float output beyond +-1.0
    float peak = 0.0f;                 // the highest magnitude before any clipping
    float writtenPeak = 0.0f;          // the highest magnitude as stored: rounded, dithered and clipped

    void add(const SampleStatistics& more);
};

// The largest magnitude among the samples (NaN counts as none).
float peakOf(const float* samples, std::size_t count);

// The lowest and highest ratio of an output sample's magnitude to its input sample's, over the
// pairs whose input lies above a level.
struct GainRange {
    float lowest = INFINITY;
    float highest = -1.0f;  // below every ratio until a pair is taken in

    bool empty() const { return highest < 0.0f; }
    void add(const GainRange& more);
};

// Takes in the pairs (output[i], input[i]) whose input magnitude lies above `inputAbove` (> 0).
void measureGain(const float* output, const float* input, std::size_t count, float inputAbove, GainRange& range);

// The largest magnitude and the count of samples beyond +-1.0, for float output.
SampleStatistics floatStatistics(const float* samples, std::size_t count);

// Rounds samples to an integer depth of 8 to 32 bits, clips them to its range and aligns them
// left in 32 bits. With dither (for 16 bits or fewer), triangular noise of one step peak is added
// before rounding, from a generator seeded by `seed`, so the same seed gives the same file.
class IntegerQuantiser {
public:
    IntegerQuantiser(int bits, bool dither, std::uint32_t seed);

    // NaN becomes 0. Adds to `statistics` what these samples held.
    void convert(const float* samples, int* integers, std::size_t count, SampleStatistics& statistics);
    // For a depth of 16 bits: the same values as the left-aligned words, in 16 bits.
    void convert(const float* samples, std::int16_t* integers, std::size_t count, SampleStatistics& statistics);

private:
    template <typename Integer>
    void convertTo(const float* samples, Integer* integers, std::size_t count, SampleStatistics& statistics);
    template <typename Integer, bool dither, bool wide>
    void convertWith(const float* samples, Integer* integers, std::size_t count, SampleStatistics& statistics);

    int bits_;
    bool dither_;
    std::uint32_t lanes_[4];  // one xorshift state for each of the four samples in a step
};

}  // namespace dynara::render
