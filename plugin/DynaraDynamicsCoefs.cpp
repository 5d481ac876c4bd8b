/*
 * Builds one run of coefficient words from linear gains, time constants and block sizes. Source
 * values go into the setup's row first and the words are then formed from that row, so the meters
 * and the process code work from the same knees and weights. Both gain terms are scaled down by
 * 2^-9, and the output gain carries the matching factor of 512 before it is split into mantissa
 * and shift.
 */
#include "DynaraDynamicsCoefs.h"

#include <cmath>

#include "DynaraTimeConstant.h"
#include "SplitGainMantissaShift.h"

namespace {
constexpr double kGateScale = 1.52587890625e-05;  // 2^-16
constexpr double kTermScale = 0.001953125;        // 2^-9
constexpr double kTermScaleInverse = 512.0;
constexpr double kGateOff = -1.0;
constexpr double kGateAtBottom = -0.5;
}  // namespace

// At 48000 Hz in stereo the block size is 64, the ring length 257 and the boxcars 27 and 38.
// Native words then carry 257 and the step 38 - 27 = 11; otherwise they carry 256 and 38, and the
// gate release is stored as its complement to one.
DynaraDynamicsResult ComputeDynamicsWords(const DynaraDynamicsSettings& settings, const DynaraBlockSizes& sizes,
                                          std::int32_t sampleRate, bool native, const DynaraSetupRow& row) {
    DynaraDynamicsResult result;
    const double cT = settings.highThresholdGain;
    double gateThreshold = settings.gateOn ? settings.gateOpenGain * kGateScale : kGateOff;
    const double gateRelease = DynaraTimeConstant(settings.gateReleaseMs, sampleRate);

    using namespace DynaraSetupEntry;
    DynaraSetupRow& r = result.row;
    r = row;
    r[highKnee] = cT;
    r[highThreshold] = cT;
    // cT is a divisor and must not be zero.
    r[highWeight] = 1.0 / cT;
    r[lowKnee] = settings.lowThresholdGain;
    r[lowWeight] = settings.lowGain - 1.0;
    const double f = settings.lowThresholdOn ? 1.0 : 0.0;
    r[highWeight] = r[highWeight] * kTermScale;
    r[lowWeight] = r[lowWeight] * kTermScale;
    r[termScaleInverse] = kTermScaleInverse;

    // Tested last, so it overrides the switch: at or below the bottom the word is -0.5 even when
    // the gate is switched off.
    if (!(settings.gateThresholdDb > settings.gateBottomDb)) {
        gateThreshold = kGateAtBottom;
    }

    // The index scale becomes 255 * 512 = 130560 with loud release and 255 without.
    const double releaseRange = settings.loudRelease ? 512.0 : 1.0;
    // For the sizes above, gainCorrection is 2048 / 1026, about 1.996, so an output gain of 1
    // enters the split as about 1022.
    double outputGain = settings.outputGain * sizes.gainCorrection * r[termScaleInverse];
    long outputShift = 0;
    SplitGainMantissaShift(outputGain, outputShift);

    // In word order, from DynaraCoef::ringLength to DynaraCoef::outputGainShift.
    result.words = {
        DynaraWord::Integer(native ? sizes.ringLength : sizes.ringLength - 1),                          // ringLength
        DynaraWord::Fraction(r[highKnee]),                                                              // kneeA
        DynaraWord::Fraction(native ? gateRelease : 1.0 - gateRelease),                                 // gateRelease
        DynaraWord::Fraction(gateThreshold),                                                            // gateScale
        DynaraWord::Fraction(r[highWeight] * r[highThreshold]),                                         // termAWeight
        DynaraWord::Fraction(r[lowKnee]),                                                               // kneeB
        DynaraWord::Fraction(r[lowWeight] * f * r[lowKnee]),                                            // termBWeight
        DynaraWord::Integer(sizes.blockLog2),                                                           // lookAheadLog2
        DynaraWord::Fraction(DynaraTimeConstant(50.0, sampleRate)),                                     // minSmoothDown
        DynaraWord::Fraction(DynaraTenthTimeConstant(settings.peakReleaseMs, sampleRate)),              // minSmoothUp
        DynaraWord::Integer(sizes.boxcarLength1),                                                       // boxcarLength1
        DynaraWord::Integer(native ? sizes.boxcarLength2 - sizes.boxcarLength1 : sizes.boxcarLength2),  // boxcarStep2
        DynaraWord::Integer(static_cast<long>(255.0 * releaseRange)),  // releaseIndexScale
        DynaraWord::Integer(sizes.boxcarLength1),                      // dspBoxcarLength1
        DynaraWord::Fraction(1.0 / std::ldexp(1.0, sizes.gainShift)),  // gainQuantScale
        DynaraWord::Integer(sizes.blockSize),                          // lookAhead
        DynaraWord::Fraction(outputGain),                              // outputGainMantissa
        DynaraWord::Integer(outputShift),                              // outputGainShift
    };
    return result;
}
