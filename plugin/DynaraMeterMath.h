// The arithmetic of the meters, apart from where the readings come from.
#pragma once

#include <cstdint>

// The factors 0.95^n for the whole numbers of ticks n that pass between two meter refreshes, each
// computed once when first needed; any other power is computed at each call.
class DynaraRiseFactors {
public:
    double operator()(double elapsed);

private:
    static constexpr int kKept = 256;
    double factors_[kKept] = {};
    std::uint64_t known_[kKept / 64] = {};
};

// A value at or below `previous` is taken at once; a higher one approaches x from `previous` by a
// factor 0.95 per tick elapsed since the tick stored in *tickMemory, which becomes `now`. Ticks are
// a 32-bit count: a `now` below the stored tick has wrapped around. The factors come from
// `factors` when given.
double SmoothRisingMeterValueAt(double x, double previous, double* tickMemory, double now,
                                DynaraRiseFactors* factors = nullptr);

// Attenuation meter: L = log10 of the corrected gain (-100 for a gain of exactly 0) and its state,
// (L * 0.5555 + 1) * 1000 truncated and kept within 0 to 1000.
struct DynaraAttenuationReading {
    double log10Gain;
    long state;
};
DynaraAttenuationReading DynaraAttenuationMeter(double correctedGain);

// Leveler meter: the gain in dB (-150 for exactly 0) and its state on -60 to 0 dB.
struct DynaraLevelerReading {
    double db;
    long state;
};
DynaraLevelerReading DynaraLevelerMeter(double gain);

// Gain of the high-level term at level b, in dB (0 or less); k0, k1 the high-level knee values.
double DynaraHighLevelGainDb(double k0, double k1, double b);

// Boost of the low-level term at level b, in dB (0 or more; 0 when the term is off).
double DynaraLowLevelBoostDb(bool on, double k3, double k4, double k5, double b);

// SmoothRisingMeterValueAt timed by the framework's tick count (SmoothRisingMeterValue.cpp).
double SmoothRisingMeterValue(double x, double previous, double* tickMemory, DynaraRiseFactors* factors = nullptr);
