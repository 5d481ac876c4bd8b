// Start condition of the process functions: unity gains, an empty audio delay line and a boxcar
// cascade that already holds the steady state of a quantised gain of 1.
#pragma once

#include <array>
#include <cstdint>

#include "DynaraBlockSizes.h"
#include "DynaraWordList.h"

struct DynaraStateInputs {
    std::int32_t ditherSeed = 0;         // the generator's start value
    std::int32_t workBufferAddress = 0;  // signal processor: where the work buffer lies
    std::int32_t tablesAddress = 0;      // signal processor: where the release tables lie
};

// State words 0 to 20 in order; the two integrators (words 16-17 and 18-19) are one double
// fraction each, so the list has 19 entries.
inline constexpr int kDynaraInitialStateEntries = 19;

std::array<DynaraWord, kDynaraInitialStateEntries> ComputeInitialStateWords(const DynaraStateInputs& inputs,
                                                                            const DynaraBlockSizes& sizes,
                                                                            std::int32_t sampleRate, bool native);

// Start value of work-buffer word `position`: the pyramid full of ones, the gain delay line at the
// quantised gain of 1 (natively 2^(31 - e)), the audio delay lines silent.
double DynaraWorkBufferStartValue(long position, const DynaraBlockSizes& sizes, bool native);
