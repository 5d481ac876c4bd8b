#include "DynaraScale.h"

#include <cmath>

namespace {
// The two directions use their own stored exponents, which are not exact inverses in double
// precision; each is kept as it is.
constexpr double kToStateExponent = 0.5959475566150179;  // the double nearest to 1 / 1.678
constexpr double kToRealWorldExponent = 1.678;

double PowerTerm(double y, const sSCALE_INFO& scale) {
    return y == 0.0 ? 0.0 : std::pow(y / scale.var, kToStateExponent);
}
}  // namespace

DynaraScaleEnds DynaraScaleEndsOf(const sSCALE_INFO& scale) {
    return {1.0 - PowerTerm(scale.minimum, scale), 1.0 - PowerTerm(scale.maximum, scale)};
}

double DynaraScaleStateBetween(double x, const sSCALE_INFO& scale, const DynaraScaleEnds& ends) {
    const double a = 1.0 - PowerTerm(x, scale);
    return ((a - ends.bottom) / (ends.top - ends.bottom)) * 1000.0;
}

double DynaraScaleRealWorldToState(double x, sSCALE_INFO* scale) {
    return DynaraScaleStateBetween(x, *scale, DynaraScaleEndsOf(*scale));
}

double DynaraScaleStateToRealWorld(double state, sSCALE_INFO* scale) {
    if (state < 0.0) {
        state = 0.0;
    } else if (state > 1000.0) {
        state = 1000.0;
    }
    const double b = 1.0 - PowerTerm(scale->minimum, *scale);
    const double d = (1.0 - PowerTerm(scale->maximum, *scale)) - b;
    const double e = b + d * (state * 0.001);
    const double h = e < 1.0 ? std::pow(1.0 - e, kToRealWorldExponent) : 0.0;
    return std::floor(h * scale->var * scale->invResolution + 0.5) * scale->resolution;
}
