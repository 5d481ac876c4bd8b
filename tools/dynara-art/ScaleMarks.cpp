/*
 * Picks the values to label on a scale and turns them into text. Values and states are converted
 * through the DynaraScale functions, fed with a description built afresh from the Scale for each
 * call. Spacing is judged on states, not on values, so the marks stay readable on a scale that
 * isn't linear.
 */
#include "ScaleMarks.h"

#include "DynaraScale.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art {
namespace {

sSCALE_INFO Info(const Scale& scale) {
    sSCALE_INFO info;
    info.minimum = scale.minimum;
    info.maximum = scale.maximum;
    info.var = scale.var;
    // The two resolution fields are reciprocals, so they must be changed together.
    info.resolution = 0.1;
    info.invResolution = 10.0;
    return info;
}

}  // namespace

double StateOf(const Scale& scale, double value) {
    sSCALE_INFO info = Info(scale);
    return DynaraScaleRealWorldToState(value, &info);
}

double ValueOf(const Scale& scale, double state) {
    sSCALE_INFO info = Info(scale);
    return DynaraScaleStateToRealWorld(state, &info);
}

std::vector<Mark> ScaleMarks(const Scale& scale, double travel, double minimumGap) {
    // In the order they are wanted, most used first.
    static const double kMagnitudes[] = {0, 6, 12, 3, 10, 20, 24, 18, 30, 36, 40, 48, 60, 15};
    // A scale may run backwards, with its minimum above its maximum; the range test needs the ends
    // in numeric order.
    const double low = std::min(scale.minimum, scale.maximum);
    const double high = std::max(scale.minimum, scale.maximum);
    std::vector<Mark> kept = {{scale.minimum, StateOf(scale, scale.minimum)},
                              {scale.maximum, StateOf(scale, scale.maximum)}};
    for (double magnitude : kMagnitudes) {
        for (double value : {magnitude, -magnitude}) {
            if (value < low || value > high) continue;
            const double state = StateOf(scale, value);
            const bool clear = std::all_of(kept.begin(), kept.end(), [&](const Mark& m) {
                // States run to 1000, so on a travel of 200 pixels the states 500 and 560 lie 60 *
                // 200 / 1000 = 12 pixels apart; a minimumGap of 12 still keeps both.
                return std::fabs(m.state - state) * travel / 1000.0 >= minimumGap;
            });
            if (clear) kept.push_back({value, state});
        }
    }
    std::sort(kept.begin(), kept.end(), [](const Mark& a, const Mark& b) { return a.state > b.state; });
    return kept;
}

std::string MarkLabel(double value) {
    // Rounding comes before the sign test, so -0.4 gives "0" without a minus sign.
    const long rounded = std::lround(value);
    // A real minus sign: a hyphen is too short to read at the scales' size.
    return (rounded < 0 ? "\u2212" : "") + std::to_string(rounded < 0 ? -rounded : rounded);
}

}  // namespace art
