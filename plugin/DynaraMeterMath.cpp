#include "DynaraMeterMath.h"

#include <cmath>

double DynaraRiseFactors::operator()(double elapsed) {
    if (elapsed >= 0.0 && elapsed < kKept) {
        const int n = static_cast<int>(elapsed);
        if (n == elapsed) {
            const std::uint64_t bit = std::uint64_t{1} << (n % 64);
            if ((known_[n / 64] & bit) == 0) {
                factors_[n] = std::pow(0.95, elapsed);
                known_[n / 64] |= bit;
            }
            return factors_[n];
        }
    }
    return std::pow(0.95, elapsed);
}

double SmoothRisingMeterValueAt(double x, double previous, double* tickMemory, double now, DynaraRiseFactors* factors) {
    // The tick counter is 32 bits wide: across its wrap the elapsed time is the difference
    // modulo 2^32, never negative (a negative one would raise 0.95 to a negative power).
    double elapsed = now - *tickMemory;
    if (elapsed < 0.0) {
        elapsed += 4294967296.0;
    }
    const double f = factors != nullptr ? (*factors)(elapsed) : std::pow(0.95, elapsed);
    *tickMemory = now;
    return x > previous ? x + f * (previous - x) : x;
}

DynaraAttenuationReading DynaraAttenuationMeter(double correctedGain) {
    DynaraAttenuationReading reading;
    reading.log10Gain = correctedGain == 0.0 ? -100.0 : std::log10(correctedGain);
    // Bounded before the conversion: a reading that is not a number shows the bottom.
    const double n = (reading.log10Gain * 0.5555 + 1.0) * 1000.0;
    reading.state = !(n >= 1.0) ? 0 : (n > 1000.0 ? 1000 : static_cast<long>(n));
    return reading;
}

DynaraLevelerReading DynaraLevelerMeter(double gain) {
    DynaraLevelerReading reading;
    reading.db = gain == 0.0 ? -150.0 : 20.0 * std::log10(gain);
    const double shown = reading.db > -60.0 ? reading.db : -60.0;
    const auto n = static_cast<long>((shown / 60.0 + 1.0) * 1000.0);
    reading.state = n < 0 ? 0 : (n > 1000 ? 1000 : n);
    return reading;
}

double DynaraHighLevelGainDb(double k0, double k1, double b) {
    double h = k0 + (1.0 - k0) * b;
    if (h < k1) {
        h = k1;
    }
    return 20.0 * std::log10(k1 / h);
}

double DynaraLowLevelBoostDb(bool on, double k3, double k4, double k5, double b) {
    const double onFactor = on ? 1.0 : 0.0;
    return 20.0 * std::log10(1.0 + (onFactor * (k4 * k3)) / (k3 + (1.0 - k3) * b) * k5);
}
