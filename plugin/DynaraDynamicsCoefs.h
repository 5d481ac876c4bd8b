// Coefficient words ringLength to outputGainShift: ring length, the two-term gain law, the gate,
// the smoothing of the sliding minimum, the boxcar lengths, the release-table index scale, the
// gain quantisation, the look-ahead and the output gain; together with the per-setup source
// values the level meters read.
#pragma once

#include <array>
#include <cstdint>

#include "DynaraBlockSizes.h"
#include "DynaraProcessLayout.h"
#include "DynaraWordList.h"

// The entries of a setup's row of source values.
namespace DynaraSetupEntry {
enum : int {
    highKnee = 0,          // cT, the high-level knee
    highThreshold = 1,     // cT again, the lowest gain of the high-level term (1: compressor off)
    highWeight = 2,        // 2^-9 / cT
    lowKnee = 3,           // the low-level knee
    lowWeight = 4,         // (low gain - 1) * 2^-9
    termScaleInverse = 5,  // 512
    count = 8,             // entries 6 and 7 are unused
};
}  // namespace DynaraSetupEntry

using DynaraSetupRow = std::array<double, DynaraSetupEntry::count>;

struct DynaraDynamicsSettings {
    double highThresholdGain = 1.0;  // cT: dbToGain(PARAM_COMP_THRESH), or 1 with the compressor off
    double gateThresholdDb = 0.0;    // PARAM_GATE_THRESH
    double gateBottomDb = -96.0;     // PARAM_GATE_THRESH at state 0: at or below it the gate is off
    double gateOpenGain = 0.0;       // dbToGain(-PARAM_GATE_THRESH)
    bool gateOn = false;             // PARAM_GATE_ON
    double gateReleaseMs = 0.0;      // PARAM_GATE_RELEASE
    double lowThresholdGain = 0.0;   // dbToGain(lowDb)
    double lowGain = 1.0;            // dbToGain(PARAM_LOW_GAIN)
    bool lowThresholdOn = true;      // f: PARAM_LOWTHRESH_ON, always on in the second edition
    double peakReleaseMs = 0.0;      // PARAM_PREL
    bool loudRelease = true;         // PARAM_RLS_TYPE, always on in the second edition
    double outputGain = 1.0;         // dbToGain(PARAM_OUTPUT_GAIN)
};

inline constexpr int kDynaraDynamicsFirstWord = DynaraCoef::ringLength;
inline constexpr int kDynaraDynamicsWordCount = DynaraCoef::outputGainShift + 1 - kDynaraDynamicsFirstWord;

struct DynaraDynamicsResult {
    std::array<DynaraWord, kDynaraDynamicsWordCount> words;  // words ringLength to outputGainShift
    DynaraSetupRow row;                                      // the setup's source values ([6], [7] as given)
};

// `row` is the setup's current row: entries 6 and 7 come back unchanged.
DynaraDynamicsResult ComputeDynamicsWords(const DynaraDynamicsSettings& settings, const DynaraBlockSizes& sizes,
                                          std::int32_t sampleRate, bool native, const DynaraSetupRow& row);
