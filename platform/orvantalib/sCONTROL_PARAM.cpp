// The framework's half of the parameter record.
#include "sCONTROL_PARAM.h"

double sCONTROL_PARAM::RealWorldToState(double realWorld) const {
    if (realWorldToStateFn == nullptr) return 0.0;
    return realWorldToStateFn(realWorld, ScaleData());
}
