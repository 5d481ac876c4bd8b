#include "DynaraReleaseTables.h"

#include <cmath>

#include "DynaraTimeConstant.h"

namespace {
// The factor for tau ms, the product formed as tau * fs * 0.001.
double FactorForMs(double tauMs, double fs) { return std::pow(kDynaraTimeConstantBase, 1.0 / (tauMs * fs * 0.001)); }
int RoundHalfUp(double x) { return static_cast<int>(std::floor(x + 0.5)); }
}  // namespace

DynaraReleaseTables ComputeReleaseTables(std::int32_t sampleRate, int count) {
    DynaraReleaseTables tables;
    const int n = count < 1 ? 1 : (count > kDynaraMaxReleaseEntries ? kDynaraMaxReleaseEntries : count);
    tables.count = n;
    const double fs = sampleRate;
    const double lambda = 1.0 / std::log(10.0);

    // Base factor: time constant (1 - i/N)^4 seconds, but never below ln 10 samples.
    const double floorSeconds = -std::log(0.1) / fs;
    for (int i = 0; i < n; ++i) {
        const double p = std::pow(1.0 - static_cast<double>(i) / n, 4.0);
        const double tau = floorSeconds > p ? floorSeconds : p;
        tables.t2[i] = std::pow(kDynaraTimeConstantBase, 1.0 / (tau * 1000.0 * fs * 0.001));
    }

    const int top = n - 1;
    const int k3 = RoundHalfUp(std::sqrt(0.5) * top);
    const int k2 = RoundHalfUp(0.5 * top);
    const int k1 = RoundHalfUp(0.25 * top);
    tables.knot1 = k1;
    tables.knot2 = k2;
    tables.knot3 = k3;
    const double r2 = FactorForMs(30.0 * lambda, fs) / tables.t2[k2];
    const double r1 = FactorForMs(150.0 * lambda, fs) / tables.t2[k1];
    const double r3 = FactorForMs(0.5 * lambda, fs) / tables.t2[k3];
    tables.corner1 = r1;
    tables.corner2 = r2;
    tables.corner3 = r3;

    // From the top down, each segment geometric between its corners; a segment whose knots
    // coincide is never entered, so no exponent divides by zero.
    int i = top;
    for (; i >= k3; --i) {
        tables.t1[i] = r2 * std::pow(r3 / r2, static_cast<double>(i - k3 + 1) / (n - k3));
    }
    for (; i >= k2; --i) {
        tables.t1[i] = r1 * std::pow(r2 / r1, static_cast<double>(i - k2 + 1) / (k3 - k2));
    }
    for (; i >= k1; --i) {
        tables.t1[i] = std::pow(r1, static_cast<double>(i - k1 + 1) / (k2 - k1));
    }
    for (; i >= 0; --i) {
        tables.t1[i] = 1.0;
    }
    return tables;
}
