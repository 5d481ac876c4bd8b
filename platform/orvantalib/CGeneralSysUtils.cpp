/*
 * Gives milliseconds from a monotonic clock, cut to 32 bits, so the count wraps about every 49.7
 * days.
 */
#include "CGeneralSysUtils.h"

#include <chrono>

unsigned long CGeneralSysUtils::GetTickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<unsigned long>(static_cast<unsigned long long>(milliseconds) & 0xFFFFFFFFull);
}
