/*
 * Turns doubles and longs into the words that the process code reads, and words back into numbers.
 * The native converters copy bit patterns or round to 32 bits; the signal-processor ones scale,
 * saturate and then mask to 24 bits. Saturation has to come before the mask, which would otherwise
 * wrap a large value to an unrelated one.
 */
#include "OrvantaWordConverters.h"

#include <cmath>
#include <cstring>

namespace orvanta {
namespace {

constexpr std::int32_t kDspMax = 0x7FFFFF;
constexpr std::int32_t kDspMin = -0x800000;

long StoreWord(std::uint32_t word, char* destination) {
    if (destination == nullptr) return 0;
    std::memcpy(destination, &word, sizeof word);
    return sizeof word;
}

std::uint32_t To24(std::int32_t value) { return static_cast<std::uint32_t>(value) & 0xFFFFFFu; }

// Not-a-number is handled first because it fails both range tests, and the limits come before the
// cast because casting an out-of-range double is undefined. In the default rounding mode halves go
// to the even neighbour: 0.5 gives 0, 1.5 gives 2.
std::int32_t Saturate24(double scaled) {
    if (std::isnan(scaled)) return 0;
    const double rounded = std::nearbyint(scaled);
    if (rounded >= kDspMax) return kDspMax;
    if (rounded <= kDspMin) return kDspMin;
    return static_cast<std::int32_t>(rounded);
}

std::int32_t RoundToInt32(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded >= 2147483647.0) return 2147483647;
    if (rounded <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

long NativeFracConverter(double value, char* destination) {
    const float word = static_cast<float>(value);
    std::uint32_t bits;
    std::memcpy(&bits, &word, sizeof bits);
    return StoreWord(bits, destination);
}

long NativeIntConverter(long value, char* destination) {
    // Keeps the low 32 bits; unlike DspIntConverter it does not saturate.
    return StoreWord(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), destination);
}

long NativeDFracConverter(double value, char* destination, long) {
    if (destination == nullptr) return 0;
    std::memcpy(destination, &value, sizeof value);
    return sizeof value;
}

long NativeFixConverter(double value, char* destination) {
    return StoreWord(static_cast<std::uint32_t>(RoundToInt32(value)), destination);
}

long DspFracConverter(double value, char* destination) {
    // For example 0.25 * 2^23 = 2097152, stored as 0x200000.
    return StoreWord(To24(Saturate24(value * 8388608.0)), destination);
}

long DspIntConverter(long value, char* destination) {
    const long saturated = value > kDspMax ? kDspMax : value < kDspMin ? kDspMin : value;
    return StoreWord(To24(static_cast<std::int32_t>(saturated)), destination);
}

long DspDFracConverter(double value, char* destination, long) {
    if (destination == nullptr) return 0;
    constexpr double kScale = 140737488355328.0;  // 2^47
    // Both limits fit a double's 53-bit mantissa, so the comparisons below are exact.
    constexpr long long kMax = (1LL << 47) - 1;
    constexpr long long kMin = -(1LL << 47);
    long long scaled = 0;
    if (!std::isnan(value)) {
        const double rounded = std::nearbyint(value * kScale);
        scaled = rounded >= static_cast<double>(kMax)   ? kMax
                 : rounded <= static_cast<double>(kMin) ? kMin
                                                        : static_cast<long long>(rounded);
    }
    const std::uint64_t bits = static_cast<std::uint64_t>(scaled) & 0xFFFFFFFFFFFFull;
    // For example 0.5 scales to 2^46, which splits into 0x400000 and 0. The sign is in the upper
    // word; the lower one is just the remaining 24 bits.
    StoreWord(static_cast<std::uint32_t>(bits >> 24), destination);
    StoreWord(static_cast<std::uint32_t>(bits & 0xFFFFFFu), destination + 4);
    return 8;
}

long DspFixConverter(double value, char* destination) {
    // Saturates twice: 1e10 becomes 2147483647 here and 0x7FFFFF in the integer converter.
    const std::int32_t rounded = RoundToInt32(value);
    return DspIntConverter(static_cast<long>(rounded), destination);
}

double NativeWordToDouble(std::uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return static_cast<double>(value);
}

long DspWordToLong(std::uint32_t word) {
    const std::int32_t low = static_cast<std::int32_t>(word & 0xFFFFFFu);
    // Subtracting 2^24 extends the sign: 0xC00000 is 12582912, less 16777216 gives -4194304, which
    // DspFractionToDouble reads as -0.5.
    return static_cast<long>((low & 0x800000) != 0 ? low - 0x1000000 : low);
}

double DspFractionToDouble(std::uint32_t word) { return static_cast<double>(DspWordToLong(word)) / 8388608.0; }

}  // namespace orvanta
