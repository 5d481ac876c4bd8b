// Splits a gain into the mantissa and shift of the process functions' output gain
// G = (1 << shift) * mantissa, with 1 <= shift <= 30.
#pragma once

// x > 1: halved while above 1 (mantissa in (0.5, 1]); otherwise mantissa x / 2 and shift 1. A
// gain above 2^30 (+180 dB, far beyond any setting) splits as 2^30, the largest gain whose shift
// the process functions still read as a positive int; a gain that is not a number as 0.
void SplitGainMantissaShift(double& value, long& shift);
