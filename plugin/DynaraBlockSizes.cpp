#include "DynaraBlockSizes.h"

#include <cmath>

DynaraBlockSizes ComputeDynaraBlockSizes(std::int32_t sampleRate, std::int32_t channelCount) {
    DynaraBlockSizes sizes;
    const auto samplesPerMs = static_cast<std::int32_t>(sampleRate / 1000.0);
    if (samplesPerMs > 1) {
        while (sizes.blockSize < samplesPerMs) {
            sizes.blockSize *= 2;
            ++sizes.blockLog2;
        }
    }
    const std::int32_t channels = channelCount > 2 ? 2 : channelCount;
    sizes.ringLength = sizes.blockSize * (channels + 2) + 1;
    sizes.boxcarLength1 = static_cast<std::int32_t>(std::floor(sizes.blockSize * 0.422 + 0.5));
    sizes.boxcarLength2 = sizes.blockSize + 1 - sizes.boxcarLength1;

    // In 64 bits: at rates far above any the process code runs at the product outgrows 32 bits.
    const std::int64_t product = static_cast<std::int64_t>(sizes.boxcarLength2) * sizes.boxcarLength1;
    // The logarithm is rounded to single precision on purpose: where m * d is a power of two this
    // rounding decides the exponent (t = 2 gives 2, not 1).
    const auto productAsFloat = static_cast<float>(product);
    const auto logOfProduct = static_cast<float>(std::log(static_cast<double>(productAsFloat)));
    if (product > 0) {
        sizes.gainShift = static_cast<std::int32_t>(std::ceil(logOfProduct / std::log(2.0)));
        sizes.gainCorrection = std::ldexp(1.0, sizes.gainShift) / static_cast<double>(product);
    } else {
        // Below 2000 Hz the first boxcar is empty; keep the sizes finite and the gain at unity.
        sizes.gainShift = 0;
        sizes.gainCorrection = 1.0;
    }
    return sizes;
}
