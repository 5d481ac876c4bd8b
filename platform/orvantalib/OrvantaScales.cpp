/*
 * Turns parameter states into real-world values and back for three scale types, and formats values
 * as text. The conversions are file-local and reached only through the maps that the two Add
 * functions fill by name. Towards real-world values the linear and logarithmic scales clamp and
 * round; the way back does neither.
 */
#include "OrvantaScales.h"

#include "OrvantaStates.h"

#include <cmath>
#include <cstdio>

namespace orvanta {
namespace {

// Needs resolution and invResolution to be reciprocals: with 0.5 and 2, 1.3 becomes floor(3.1) *
// 0.5 = 1.5. A resolution that is zero, negative or not a number leaves the value unrounded.
double RoundToResolution(double value, const sSCALE_INFO* scale) {
    if (!(scale->resolution > 0.0) || !(scale->invResolution > 0.0)) return value;
    return std::floor(value * scale->invResolution + 0.5) * scale->resolution;
}

double LinearStateToRealWorld(double state, sSCALE_INFO* scale) {
    const double fraction = OrvantaClampState(state) * 0.001;
    return RoundToResolution(scale->minimum + (scale->maximum - scale->minimum) * fraction, scale);
}

double LinearRealWorldToState(double value, sSCALE_INFO* scale) {
    const double range = scale->maximum - scale->minimum;
    if (range == 0.0) return 0.0;
    return (value - scale->minimum) / range * 1000.0;
}

double LogStateToRealWorld(double state, sSCALE_INFO* scale) {
    // The negated comparisons also stop values that are not numbers.
    if (!(scale->minimum > 0.0) || !(scale->maximum > 0.0)) return scale->minimum;
    const double fraction = OrvantaClampState(state) * 0.001;
    // From 20 to 20000, state 500 gives 20 * 1000^0.5, about 632.5, before rounding.
    return RoundToResolution(scale->minimum * std::pow(scale->maximum / scale->minimum, fraction), scale);
}

double LogRealWorldToState(double value, sSCALE_INFO* scale) {
    if (!(scale->minimum > 0.0) || !(scale->maximum > 0.0) || scale->maximum == scale->minimum) return 0.0;
    if (!(value > 0.0)) return 0.0;
    return std::log(value / scale->minimum) / std::log(scale->maximum / scale->minimum) * 1000.0;
}

double ToggleStateToRealWorld(double state, sSCALE_INFO* scale) {
    return state < 500.0 ? scale->minimum : scale->maximum;
}

double ToggleRealWorldToState(double value, sSCALE_INFO* scale) {
    return value >= (scale->minimum + scale->maximum) * 0.5 ? 1000.0 : 0.0;
}

void AppendNumber(OCFixedStringBase& text, double value, int decimals) {
    char buffer[64];
    if (value == 0.0) value = 0.0;  // no "-0.0"
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // A value that rounds to zero shows without a sign.
    if (buffer[0] == '-') {
        bool allZero = true;
        for (const char* c = buffer + 1; *c != '\0'; ++c)
            if (*c != '0' && *c != '.') allZero = false;
        // With one decimal, -0.04 prints as "-0.0" and is appended as "0.0".
        if (allZero) {
            text.append(buffer + 1);
            return;
        }
    }
    text.append(buffer);
}

void DisplayFloat0(double, double realWorld, OCFixedStringBase& text) { AppendNumber(text, realWorld, 0); }
void DisplayFloat1(double, double realWorld, OCFixedStringBase& text) { AppendNumber(text, realWorld, 1); }
void DisplayVuHold(double, double hold, OCFixedStringBase& text) {
    // Written as a negation so that a hold value that is not a number also shows "-inf".
    if (!(hold > -144.0))
        text.append("-inf");
    else
        AppendNumber(text, hold, 1);
}

}  // namespace

void AddFrameworkScales(cALGORITHM::ScaleFunctionsMap& scales) {
    scales[OCFixedString<127>("linear")] = {LinearStateToRealWorld, LinearRealWorldToState};
    scales[OCFixedString<127>("logarithmic")] = {LogStateToRealWorld, LogRealWorldToState};
    scales[OCFixedString<127>("toggle")] = {ToggleStateToRealWorld, ToggleRealWorldToState};
}

void AddFrameworkDisplayFunctions(cALGORITHM::DisplayFunctionsMap& displays) {
    displays[OCFixedString<127>("DisplayFloat0")] = DisplayFloat0;
    displays[OCFixedString<127>("DisplayFloat1")] = DisplayFloat1;
    displays[OCFixedString<127>("DisplayVuHold")] = DisplayVuHold;
}

void DescribeStates(const OCFixedStringBase& scaleType, const sSCALE_INFO& scale, long& numStates, double& stateStep) {
    if (scaleType.compare("toggle") == 0) {
        numStates = 2;
    } else if (scale.resolution > 0.0 && scale.maximum > scale.minimum) {
        // A range of 0 to 10 at resolution 0.5 has 20 steps, so 21 states that lie 50 apart.
        const double steps = std::floor((scale.maximum - scale.minimum) / scale.resolution + 0.5);
        // The cap is tested on the double, so a huge quotient never reaches the cast to long.
        numStates = steps >= 1000.0 ? 1001 : static_cast<long>(steps) + 1;
    } else {
        numStates = 1001;
    }
    stateStep = numStates > 1 ? 1000.0 / static_cast<double>(numStates - 1) : 0.0;
}

}  // namespace orvanta
