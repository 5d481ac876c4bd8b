// Splits a gain into the mantissa and shift of the process functions' output gain
// G = (1 << shift) * mantissa, with shift >= 1.
#pragma once

// x > 1: halved while above 1 (mantissa in (0.5, 1]); otherwise mantissa x / 2 and shift 1.
void SplitGainMantissaShift(double& value, long& shift);
