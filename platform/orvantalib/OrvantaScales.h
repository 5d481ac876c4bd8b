// The framework's own parameter scales and display functions, registered under their names
// before the algorithm's registration hooks run (which may add to them or replace them).
//
// Scales (state 0 to 1000; real-world values rounded to the nearest multiple of the resolution,
// halfway going up; a state outside 0 to 1000 is clamped first, a real-world value outside the
// range gives a state outside 0 to 1000):
//   "linear"       real-world = minimum + (maximum - minimum) * state / 1000
//   "logarithmic"  real-world = minimum * (maximum / minimum) ^ (state / 1000); minimum and
//                  maximum must be positive. A real-world value of 0 or less has state 0.
//   "toggle"       states below 500 are the minimum, the others the maximum; a real-world value
//                  at or above the middle of the range has state 1000, below it state 0.
// Display functions (append to the text; they leave clearing to the caller):
//   "DisplayFloat0", "DisplayFloat1"  the real-world value with 0 or 1 decimals
//   "DisplayVuHold"                  a meter's hold value with 1 decimal, "-inf" at or below
//                                    -144 dB
#pragma once

#include "cALGORITHM.h"

namespace orvanta {

void AddFrameworkScales(cALGORITHM::ScaleFunctionsMap& scales);
void AddFrameworkDisplayFunctions(cALGORITHM::DisplayFunctionsMap& displays);

// Number of discrete states and the step between them for a scale type and its data.
void DescribeStates(const OCFixedStringBase& scaleType, const sSCALE_INFO& scale, long& numStates, double& stateStep);

}  // namespace orvanta
