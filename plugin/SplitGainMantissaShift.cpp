#include "SplitGainMantissaShift.h"

void SplitGainMantissaShift(double& value, long& shift) {
    if (value > 1.0) {
        shift = 0;
        while (value > 1.0) {
            value *= 0.5;
            ++shift;
        }
    } else {
        value *= 0.5;
        shift = 1;
    }
}
