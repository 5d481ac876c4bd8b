// The algorithm's delay information, filled by the algorithm's GetDelayInfoSelf hook.
#pragma once

#include "OrvantaExport.h"

struct OR_EXPORT OCDelayInfo {
    long processingDelay;  // samples by which the output lags the input
    long tailLength;       // samples the output rings on after the input stops
    long flags;

    OCDelayInfo() : processingDelay(0), tailLength(0), flags(0) {}
    OCDelayInfo(const OCDelayInfo& other) = default;
    OCDelayInfo& operator=(const OCDelayInfo& other);
};

// Defined out of the class so that the library carries it as a member of its own.
inline OCDelayInfo& OCDelayInfo::operator=(const OCDelayInfo& other) = default;

static_assert(sizeof(OCDelayInfo) == 12, "three 32-bit fields");
