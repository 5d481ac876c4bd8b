// The scale type "DynaraScale": a power law used by the level and threshold parameters. A real-world
// value x maps to 1 - (x / var)^k, and the range from the scale's minimum to its maximum is spread
// linearly over the states 0 to 1000.
#pragma once

#include "sSCALE_INFO.h"

inline constexpr char kDynaraScaleName[] = "DynaraScale";

// No clamping and no rounding: values outside the range give states outside 0 to 1000.
double DynaraScaleRealWorldToState(double x, sSCALE_INFO* scale);

// The mapped ends of a scale's range, 1 - (minimum / var)^k and 1 - (maximum / var)^k: they depend
// on the scale alone, so that a caller mapping value after value on one scale may keep them.
struct DynaraScaleEnds {
    double bottom;
    double top;
};
DynaraScaleEnds DynaraScaleEndsOf(const sSCALE_INFO& scale);
// DynaraScaleRealWorldToState with the scale's ends already at hand.
double DynaraScaleStateBetween(double x, const sSCALE_INFO& scale, const DynaraScaleEnds& ends);

// The state is clamped to 0 to 1000 first; the result is rounded to the scale's resolution.
double DynaraScaleStateToRealWorld(double state, sSCALE_INFO* scale);
