// The per-sample dynamics chain shared by the mono and the stereo process function.
//
// Every operation below is part of the chain's definition: float where a value is float (rounded
// after every operation), double where it is double, the tie rules of min and max, the truncations
// and saturations of the table indices, floor, and the left-to-right order of the gain filter.
#pragma once

#include "DynaraProcessLayout.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace DynaraChain {

inline constexpr float guardOffset = 1e-30f;                 // keeps silence out of denormals
inline constexpr double inverse2Pow31 = 4.656612873077393e-10;  // 2^-31
inline constexpr double gateScaleFactor = 65536.0;
inline constexpr double gainQuantFactor = 2147483648.0;      // 2^31
inline constexpr std::uint32_t ditherMultiplier = 10368889u;  // 0x9E3779
inline constexpr double ditherScale = 2.3283064365385e-10;    // just below 2^-32
inline constexpr std::int32_t highestTableIndex = DynaraExternal::releaseTableEntries - 1;

// min yields x when x < y, otherwise y; max yields x when x > y, otherwise y (minss / maxss).
inline float minOf(float x, float y) { return x < y ? x : y; }
inline float maxOf(float x, float y) { return x > y ? x : y; }

inline float absOf(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= 0x7fffffffu;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

inline double absOf(double x) { return x < 0.0 ? -x : x; }

// A non-finite input sample is taken as silence, so that one bad sample cannot poison the
// recursions for the rest of the instance's life.
inline float finiteOrSilence(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : x;
}

// Truncation toward zero as the processor does it: values outside the int range (and NaN) give the
// most negative int.
inline std::int32_t truncateToInt(float x) { return _mm_cvtt_ss2si(_mm_set_ss(x)); }

// A release-table index from its float value, already limited to the index scale from above.
inline std::int32_t tableIndex(float limited) {
    std::int32_t index = truncateToInt(limited);
    if (index >= highestTableIndex) index = highestTableIndex;
    if (index < 0) index = 0;
    return index;
}

// The largest integer not above x, in round-to-nearest double arithmetic: adding and removing
// 2^52 rounds to an integer, which is then corrected downwards. NaN, the infinities, values beyond
// 2^52 (already integers) and both zeros are their own floor.
inline double floorOf(double x) {
    constexpr double twoPow52 = 4503599627370496.0;
    if (!(absOf(x) < twoPow52) || x == 0.0) return x;
    const double rounded = x < 0.0 ? (x - twoPow52) + twoPow52 : (x + twoPow52) - twoPow52;
    return rounded > x ? rounded - 1.0 : rounded;
}

inline std::int32_t wrap(std::int32_t index, std::int32_t ringLength) {
    return index >= ringLength ? index - ringLength : index;
}

inline float widenedToFloat(double value) { return static_cast<float>(value); }

// Values derived once per call from the coefficient block.
struct Constants {
    float envAttack;
    float envRelease;
    double leveler;           // k
    double levelerComplement; // 1 - k
    bool levelerMuted;        // k == 0: the leveler's gain is 0
    float levelerGainRelease;
    float levelerGainAttack;
    float gateRelease;
    bool gateOff;             // a negative gate scale switches the gate off
    double gateScale;         // gateScale * 65536
    double kneeA;             // a0
    double kneeAComplement;   // a1 = 1 - a0
    double kneeB;             // b0
    double kneeBComplement;   // b1 = 1 - b0
    double termAWeight;
    double termBWeight;
    float minSmoothDown;
    float minSmoothUp;
    float indexScale;         // Sf
    double indexScaleWide;    // Sd
    double gainQuantScale;    // qK = gainQuantScale * 2^31
    float outputGain;         // G
    float dryMix;
    double wetShare;          // 1 - dryMix, computed in float
    float ditherAmplitude;
    std::int32_t lookAhead;   // t
    std::int32_t ringLength;  // N
    std::int32_t boxcarLength1;
    std::int32_t boxcarStep2;
    const float* releaseTables;
    float* ring;

    Constants(const DynaraCoefBlock& coefs, const ExternalBufferRef* externals) {
        using namespace DynaraWords;
        const std::uint32_t* w = coefs.words;
        envAttack = loadFloat(w, DynaraCoef::envAttack);
        envRelease = loadFloat(w, DynaraCoef::envRelease);
        leveler = loadFloat(w, DynaraCoef::levelerThreshold);
        levelerComplement = 1.0 - leveler;
        levelerMuted = leveler == 0.0;
        levelerGainRelease = loadFloat(w, DynaraCoef::levelerGainRelease);
        levelerGainAttack = loadFloat(w, DynaraCoef::levelerGainAttack);
        gateRelease = loadFloat(w, DynaraCoef::gateRelease);
        const float gateScaleWord = loadFloat(w, DynaraCoef::gateScale);
        gateOff = gateScaleWord < 0.0f;
        gateScale = static_cast<double>(gateScaleWord) * gateScaleFactor;
        kneeA = loadFloat(w, DynaraCoef::kneeA);
        kneeAComplement = 1.0 - kneeA;
        kneeB = loadFloat(w, DynaraCoef::kneeB);
        kneeBComplement = 1.0 - kneeB;
        termAWeight = loadFloat(w, DynaraCoef::termAWeight);
        termBWeight = loadFloat(w, DynaraCoef::termBWeight);
        minSmoothDown = loadFloat(w, DynaraCoef::minSmoothDown);
        minSmoothUp = loadFloat(w, DynaraCoef::minSmoothUp);
        indexScale = static_cast<float>(loadInt(w, DynaraCoef::releaseIndexScale));
        indexScaleWide = indexScale;
        gainQuantScale = static_cast<double>(loadFloat(w, DynaraCoef::gainQuantScale)) * gainQuantFactor;
        // The shift is taken as a 32-bit int: a shift of 31 gives the most negative int.
        const std::uint32_t shift = static_cast<std::uint32_t>(loadInt(w, DynaraCoef::outputGainShift)) & 31u;
        outputGain = static_cast<float>(static_cast<std::int32_t>(1u << shift)) *
                     loadFloat(w, DynaraCoef::outputGainMantissa);
        dryMix = loadFloat(w, DynaraCoef::dryMix);
        wetShare = 1.0f - dryMix;
        ditherAmplitude = loadFloat(w, DynaraCoef::ditherAmplitude);
        lookAhead = loadInt(w, DynaraCoef::lookAhead);
        ringLength = loadInt(w, DynaraCoef::ringLength);
        boxcarLength1 = loadInt(w, DynaraCoef::boxcarLength1);
        boxcarStep2 = loadInt(w, DynaraCoef::boxcarStep2);
        ring = static_cast<float*>(externals[DynaraExternal::workBuffer].data);
        releaseTables = static_cast<const float*>(externals[DynaraExternal::releaseTables].data);
    }
};

// The state block's words as locals for the length of a call; loaded once, stored once.
struct State {
    std::uint32_t ditherSeed;
    float ditherValue0;
    float ditherValue1;
    float envelope;
    float levelerGain;
    std::int32_t ringPos;
    float gateHold;
    float smoothedMin;
    float releaseFactor;
    float heldGain;
    double boxcarOut2;
    double boxcarOut1;
    float minGain;
    float peak0;
    float peak1;

    explicit State(const DynaraStateBlock& block) {
        using namespace DynaraWords;
        const std::uint32_t* w = block.words;
        ditherSeed = w[DynaraState::ditherSeed];
        ditherValue0 = loadFloat(w, DynaraState::ditherValue0);
        ditherValue1 = loadFloat(w, DynaraState::ditherValue1);
        envelope = loadFloat(w, DynaraState::envelope);
        levelerGain = loadFloat(w, DynaraState::levelerGain);
        ringPos = loadInt(w, DynaraState::ringPos);
        gateHold = loadFloat(w, DynaraState::gateHold);
        smoothedMin = loadFloat(w, DynaraState::smoothedMin);
        releaseFactor = loadFloat(w, DynaraState::releaseFactor);
        heldGain = loadFloat(w, DynaraState::heldGain);
        boxcarOut2 = loadDouble(w, DynaraState::boxcarOut2);
        boxcarOut1 = loadDouble(w, DynaraState::boxcarOut1);
        minGain = loadFloat(w, DynaraState::minGain);
        peak0 = loadFloat(w, DynaraState::peak0);
        peak1 = 0.0f;
    }

    // Writes back every word the chain owns; peak1 only for the stereo layout.
    void storeTo(DynaraStateBlock& block, bool stereo) const {
        using namespace DynaraWords;
        std::uint32_t* w = block.words;
        w[DynaraState::ditherSeed] = ditherSeed;
        storeFloat(w, DynaraState::ditherValue0, ditherValue0);
        storeFloat(w, DynaraState::ditherValue1, ditherValue1);
        storeFloat(w, DynaraState::envelope, envelope);
        storeFloat(w, DynaraState::levelerGain, levelerGain);
        storeInt(w, DynaraState::ringPos, ringPos);
        storeFloat(w, DynaraState::gateHold, gateHold);
        storeFloat(w, DynaraState::smoothedMin, smoothedMin);
        storeFloat(w, DynaraState::releaseFactor, releaseFactor);
        storeFloat(w, DynaraState::heldGain, heldGain);
        storeDouble(w, DynaraState::boxcarOut2, boxcarOut2);
        storeDouble(w, DynaraState::boxcarOut1, boxcarOut1);
        storeFloat(w, DynaraState::minGain, minGain);
        storeFloat(w, DynaraState::peak0, peak0);
        if (stereo) storeFloat(w, DynaraState::peak1, peak1);
    }
};

// The guarded input sample and its level.
template <bool InputGuard>
inline float guardedInput(float x) {
    const float sample = finiteOrSilence(x);
    return InputGuard ? sample + guardOffset : sample;
}

// The chain from the level a of a frame to the gain H applied to its delayed samples: envelope,
// leveler, gate, gain law, sliding minimum, release, quantised gain, gain filter, gain meter and
// dither. Leaves the ring position at the start of the audio delay lines.
template <bool InputGuard>
inline float gainFromLevel(const Constants& c, State& s, float a) {
    float* const ring = c.ring;
    const std::int32_t N = c.ringLength;
    std::int32_t p = s.ringPos;

    // Envelope follower.
    float factor = a > s.envelope ? c.envAttack : c.envRelease;
    s.envelope = (s.envelope - a) * factor + a;

    // Leveler gain law and its smoother.
    const float target =
        c.levelerMuted
            ? 0.0f
            : widenedToFloat(c.leveler / (static_cast<double>(s.envelope) * c.levelerComplement + c.leveler));
    factor = target > s.levelerGain ? c.levelerGainRelease : c.levelerGainAttack;
    s.levelerGain = (s.levelerGain - target) * factor + target;
    const float levelerGain = s.levelerGain;
    const float level = a * levelerGain;

    // Gate peak hold and gate factor.
    s.gateHold = level > s.gateHold ? level : (s.gateHold - level) * c.gateRelease + level;
    float gate = c.gateOff ? 1.0f : minOf(1.0f, widenedToFloat(static_cast<double>(s.gateHold) * c.gateScale));
    if (InputGuard) gate = gate + guardOffset;

    // Two-term gain law.
    const double levelWide = level;
    float candidate = widenedToFloat(c.termAWeight / (c.kneeAComplement * levelWide + c.kneeA) +
                                     c.termBWeight / (levelWide * c.kneeBComplement + c.kneeB));

    // Sliding minimum over the look-ahead window, one pyramid level per step.
    if (c.lookAhead > 1) {
        std::int32_t step = 1;
        do {
            ring[p] = candidate;
            p = wrap(p + step, N);
            candidate = minOf(candidate, ring[p]);
            step *= 2;
        } while (step < c.lookAhead);
    }
    const float windowMin = candidate;

    // Smoothed minimum and release-limited gain.
    factor = s.smoothedMin > windowMin ? c.minSmoothDown : c.minSmoothUp;
    s.smoothedMin = (s.smoothedMin - windowMin) * factor + windowMin;
    const float smoothed = s.smoothedMin;
    float gain = minOf(windowMin, smoothed);
    if (!(s.heldGain > gain)) gain = gain + s.releaseFactor * (s.heldGain - gain);
    s.heldGain = gain;

    // Release factor for the next sample, from both tables.
    const float index1 =
        widenedToFloat((2.0 * static_cast<double>(smoothed) - static_cast<double>(gain)) * c.indexScaleWide) + 0.5f;
    const float index2 = c.indexScale * gain + 0.5f;
    s.releaseFactor = c.releaseTables[tableIndex(minOf(index1, c.indexScale))] *
                      c.releaseTables[DynaraExternal::releaseTableEntries + tableIndex(minOf(index2, c.indexScale))];

    // Quantised gain into the gain delay line.
    const float quantised = widenedToFloat(floorOf(static_cast<double>(gain * gate) * c.gainQuantScale));
    ring[p] = quantised;

    // Gain filter: two cascaded boxcars as one recursive trapezoid, exact in double.
    const std::int32_t p1 = wrap(p + c.boxcarLength1, N);
    const std::int32_t p2 = wrap(p1 + c.boxcarStep2, N);
    const std::int32_t p3 = wrap(p2 + c.boxcarLength1, N);
    const double filtered = static_cast<double>(quantised) - static_cast<double>(ring[p1]) -
                            static_cast<double>(ring[p2]) - s.boxcarOut2 + static_cast<double>(ring[p3]) +
                            s.boxcarOut1 + s.boxcarOut1;
    s.boxcarOut2 = s.boxcarOut1;
    s.boxcarOut1 = filtered;
    p = p3;

    const float filteredGain = widenedToFloat(filtered * inverse2Pow31);
    const float appliedGain = (levelerGain * c.outputGain) * filteredGain;
    s.minGain = minOf(filteredGain, s.minGain);

    // Dither generator, modulo 2^32.
    const std::uint32_t r1 = s.ditherSeed * ditherMultiplier + 1u;
    const std::uint32_t r2 = r1 * ditherMultiplier + 1u;
    s.ditherSeed = r2;
    const float u1 = widenedToFloat(static_cast<double>(static_cast<float>(static_cast<std::int32_t>(r1))) * ditherScale);
    const float u2 = widenedToFloat(static_cast<double>(static_cast<float>(static_cast<std::int32_t>(r2))) * ditherScale);
    s.ditherValue0 = u1 + u2;
    s.ditherValue1 = u2 - u1;

    s.ringPos = p;
    return appliedGain;
}

// Stores a guarded input into its delay line at the ring position and steps to the sample stored
// there t samples ago, which it returns.
inline float delayLine(const Constants& c, State& s, float guarded) {
    c.ring[s.ringPos] = guarded;
    s.ringPos = wrap(s.ringPos + c.lookAhead, c.ringLength);
    return c.ring[s.ringPos];
}

// The output sample: the delayed input with the gain and dither, cross-faded with the dry input.
inline float outputSample(const Constants& c, float delayed, float gain, float dither) {
    return widenedToFloat(static_cast<double>(c.dryMix * delayed) +
                          (static_cast<double>(dither * c.ditherAmplitude) + static_cast<double>(delayed * gain)) *
                              c.wetShare);
}

}  // namespace DynaraChain
