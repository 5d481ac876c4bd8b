// One-pole factors. A time constant of tau ms at fs Hz is exp(-1 / (fs * tau * 0.001)), written as
// a power of 0.367879441 (the stored value of 1/e, kept as it is so that every factor matches).
#pragma once

#include <cmath>
#include <cstdint>

inline constexpr double kDynaraTimeConstantBase = 0.367879441;

// A time below 0 ms (or not a number) is taken as 0 ms, whose factor 0 follows at once: a
// negative time would give a factor above 1, which makes the filter grow without end.
inline double DynaraNonNegativeMs(double ms) { return ms > 0.0 ? ms : 0.0; }

// The factor for tau ms, the product formed as sampleRate * tau * 0.001.
inline double DynaraTimeConstant(double tauMs, std::int32_t sampleRate) {
    return std::pow(kDynaraTimeConstantBase, 1.0 / (sampleRate * DynaraNonNegativeMs(tauMs) * 0.001));
}

// The factor after which the rest has fallen to one tenth in `ms` ms (tau = ms / ln 10).
inline double DynaraTenthTimeConstant(double ms, std::int32_t sampleRate) {
    return std::pow(kDynaraTimeConstantBase, 1.0 / ((DynaraNonNegativeMs(ms) / std::log(10.0)) * sampleRate * 0.001));
}
