// The two release tables of the process functions. The release factor of the gain is t1[i1] * t2[i2]:
// t2 is the base factor, whose time constant shrinks from one second at index 0 to a floor of
// ln 10 samples; t1 is a correction that is 1 in the lowest quarter and then falls geometrically
// through three corner values, chosen so that with t2 at the knots the release reaches one tenth in
// 150 ms, 30 ms and 0.5 ms.
#pragma once

#include <cstdint>

inline constexpr int kDynaraMaxReleaseEntries = 256;

struct DynaraReleaseTables {
    int count = 0;  // entries per table, 1 to 256
    int knot1 = 0, knot2 = 0, knot3 = 0;
    double corner1 = 0.0, corner2 = 0.0, corner3 = 0.0;  // r1, r2, r3
    double t1[kDynaraMaxReleaseEntries] = {};
    double t2[kDynaraMaxReleaseEntries] = {};
};

// `count` outside 1 to 256 is taken as the nearest end of that range.
DynaraReleaseTables ComputeReleaseTables(std::int32_t sampleRate, int count);
