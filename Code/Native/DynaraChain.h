// The dynamics chain shared by the mono and the stereo process function: its constants, the
// values derived once per call from the coefficient block, and the state words held for a call.
// The chain read plainly, one sample and one numbered step at a time, is
// reference/DynaraPlainChain.cpp; DynaraSubBlock.h maps its steps onto the passes below.
//
// The chain's arithmetic is part of its definition: float where a value is float (rounded after
// every operation), double where it is double, the tie rules of min and max, the truncations and
// saturations of the table indices, floor, and the left-to-right order of the gain filter.
//
// A call runs in sub-blocks of at most t samples, each in passes: the independent arithmetic
// (divisions, conversions, outputs) runs apart from the recursions, so that the processor can
// overlap the samples of a pass instead of waiting on one long chain per sample. Each pass performs
// exactly the operations of the chain for its samples, in the chain's order for every value, so
// every output, state word and work-buffer word is the one the chain as written gives. What makes
// the split exact is the way the work buffer ages (see DynaraSubBlock.h).
#pragma once

#include "DynaraInstructionSet.h"
#include "DynaraProcessLayout.h"

#include <cstdint>
#include <cstring>

namespace DynaraChain {

inline constexpr float guardOffset = 1e-30f;                    // keeps silence out of denormals
inline constexpr double inverse2Pow31 = 4.656612873077393e-10;  // 2^-31
inline constexpr double gateScaleFactor = 65536.0;
inline constexpr double gainQuantFactor = 2147483648.0;       // 2^31
inline constexpr std::uint32_t ditherMultiplier = 10368889u;  // 0x9E3779
inline constexpr double ditherScale = 2.3283064365385e-10;    // just below 2^-32
inline constexpr std::int32_t highestTableIndex = DynaraExternal::releaseTableEntries - 1;

// The small helpers belong to the build that compiles them (see DynaraInstructionSet.h); the
// constants and the state are the same for both builds.
inline namespace DYNARA_CHAIN_BUILD {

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

// A non-finite input sample is taken as silence, so that one bad sample cannot poison the
// recursions for the rest of the instance's life.
inline float finiteOrSilence(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint32_t finite = (bits & 0x7f800000u) != 0x7f800000u;
    bits &= 0u - finite;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

// The guarded input sample.
template <bool InputGuard>
inline float guardedInput(float x) {
    const float sample = finiteOrSilence(x);
    return InputGuard ? sample + guardOffset : sample;
}

}  // namespace DYNARA_CHAIN_BUILD

// Values derived once per call from the coefficient block.
struct Constants {
    float envAttack;
    float envRelease;
    double leveler;            // k
    double levelerComplement;  // 1 - k
    bool levelerMuted;         // k == 0: the leveler's gain is 0
    float levelerKeep;         // all bits set unless muted: the gain law's result, masked
    float levelerGainRelease;
    float levelerGainAttack;
    float gateRelease;
    bool gateOff;            // a negative gate scale switches the gate off
    float gateOffMask;       // 1 when the gate is off, else 0 (compared, not multiplied)
    double gateScale;        // gateScale * 65536
    double kneeA;            // a0
    double kneeAComplement;  // a1 = 1 - a0
    double kneeB;            // b0
    double kneeBComplement;  // b1 = 1 - b0
    double termAWeight;
    double termBWeight;
    float minSmoothDown;
    float minSmoothUp;
    float indexScale;       // Sf
    double indexScaleWide;  // Sd
    double gainQuantScale;  // qK = gainQuantScale * 2^31
    float outputGain;       // G
    float dryMix;
    double wetShare;  // 1 - dryMix, computed in float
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
        const std::uint32_t keepBits = levelerMuted ? 0u : ~0u;
        std::memcpy(&levelerKeep, &keepBits, sizeof keepBits);
        levelerGainRelease = loadFloat(w, DynaraCoef::levelerGainRelease);
        levelerGainAttack = loadFloat(w, DynaraCoef::levelerGainAttack);
        gateRelease = loadFloat(w, DynaraCoef::gateRelease);
        const float gateScaleWord = loadFloat(w, DynaraCoef::gateScale);
        gateOff = gateScaleWord < 0.0f;
        gateOffMask = gateOff ? 1.0f : 0.0f;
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
        outputGain =
            static_cast<float>(static_cast<std::int32_t>(1u << shift)) * loadFloat(w, DynaraCoef::outputGainMantissa);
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

    State(const DynaraStateBlock& block, bool stereo) {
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
        peak1 = stereo ? loadFloat(w, DynaraState::peak1) : 0.0f;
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

}  // namespace DynaraChain
