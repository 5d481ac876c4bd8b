// The lengths the process functions work with, derived from the sample rate: a look-ahead of one
// millisecond rounded up to a power of two, the cyclic work buffer that holds it, and the two
// boxcar filters that smooth the quantised gain.
#pragma once

#include <cstdint>

struct DynaraBlockSizes {
    std::int32_t blockSize = 1;      // t: look-ahead and audio delay in samples, a power of two
    std::int32_t blockLog2 = 0;      // log2 t
    std::int32_t ringLength = 0;     // N = t * (min(channels, 2) + 2) + 1 words of the work buffer
    std::int32_t boxcarLength1 = 0;  // d = floor(0.422 t + 0.5)
    std::int32_t boxcarLength2 = 0;  // m = t + 1 - d
    std::int32_t gainShift = 0;      // e: smallest exponent with 2^e >= m * d
    double gainCorrection = 0.0;     // 2^e / (m * d): brings the scaled boxcar sum back to unity
};

DynaraBlockSizes ComputeDynaraBlockSizes(std::int32_t sampleRate, std::int32_t channelCount);
