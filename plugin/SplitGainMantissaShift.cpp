/*
 * Halves a gain until it is at most 1 and counts the halvings, with NaN and huge values replaced
 * first.
 */
#include "SplitGainMantissaShift.h"

namespace {
constexpr double kLargestGain = 1073741824.0;  // 2^30
}  // namespace

void SplitGainMantissaShift(double& value, long& shift) {
    if (value != value) {
        value = 0.0;
    } else if (value > kLargestGain) {
        value = kLargestGain;  // also ends the halving of an infinite gain
    }
    if (value > 1.0) {
        shift = 0;
        // A gain of 5 goes through 2.5 and 1.25 to 0.625 with shift 3, and 8 * 0.625 is 5 again.
        while (value > 1.0) {
            value *= 0.5;
            ++shift;
        }
    } else {
        value *= 0.5;
        shift = 1;
    }
}
