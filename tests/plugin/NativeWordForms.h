// Word converters of native processing (float, 32-bit integer, double over two words), for tests
// that write the algorithm's word lists into memory the way the process functions read it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "DynaraProcessLayout.h"
#include "DynaraWordList.h"

namespace dynara_test {

inline long StoreFloat(double value, char* destination) {
    const auto f = static_cast<float>(value);
    std::memcpy(destination, &f, sizeof f);
    return sizeof f;
}
inline long StoreInt(long value, char* destination) {
    const auto i = static_cast<std::int32_t>(value);
    std::memcpy(destination, &i, sizeof i);
    return sizeof i;
}
inline long StoreDouble(double value, char* destination, long) {
    std::memcpy(destination, &value, sizeof value);
    return sizeof value;
}
inline DynaraWordConverters NativeConverters() { return {StoreFloat, StoreInt, StoreDouble}; }

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Word readers of the process-call blocks, under the names the tests use.
inline float FloatAt(const std::uint32_t* words, int index) { return DynaraWords::loadFloat(words, index); }
inline std::int32_t IntAt(const std::uint32_t* words, int index) { return DynaraWords::loadInt(words, index); }
inline double DoubleAt(const std::uint32_t* words, int index) { return DynaraWords::loadDouble(words, index); }

}  // namespace dynara_test
