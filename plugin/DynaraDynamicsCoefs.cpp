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

DynaraDynamicsResult ComputeDynamicsWords(const DynaraDynamicsSettings& settings, const DynaraBlockSizes& sizes,
                                          std::int32_t sampleRate, bool native, const DynaraSetupRow& row) {
    DynaraDynamicsResult result;
    const double cT = settings.highThresholdGain;
    double gateThreshold = settings.gateOn ? settings.gateOpenGain * kGateScale : kGateOff;
    const double gateRelease = DynaraTimeConstant(settings.gateReleaseMs, sampleRate);

    DynaraSetupRow& r = result.row;
    r = row;
    r[0] = cT;
    r[1] = cT;
    r[2] = 1.0 / cT;
    r[3] = settings.lowThresholdGain;
    r[4] = settings.lowGain - 1.0;
    const double f = settings.lowThresholdOn ? 1.0 : 0.0;
    r[2] = r[2] * kTermScale;
    r[4] = r[4] * kTermScale;
    r[5] = kTermScaleInverse;

    if (!(settings.gateThresholdDb > settings.gateBottomDb)) {
        gateThreshold = kGateAtBottom;
    }

    const double releaseRange = settings.loudRelease ? 512.0 : 1.0;
    double outputGain = settings.outputGain * sizes.gainCorrection * r[5];
    long outputShift = 0;
    SplitGainMantissaShift(outputGain, outputShift);

    result.words = {
        DynaraWord::Integer(native ? sizes.ringLength : sizes.ringLength - 1),       // 5
        DynaraWord::Fraction(r[0]),                                                  // 6
        DynaraWord::Fraction(native ? gateRelease : 1.0 - gateRelease),              // 7
        DynaraWord::Fraction(gateThreshold),                                         // 8
        DynaraWord::Fraction(r[2] * r[1]),                                           // 9
        DynaraWord::Fraction(r[3]),                                                  // 10
        DynaraWord::Fraction(r[4] * f * r[3]),                                       // 11
        DynaraWord::Integer(sizes.blockLog2),                                        // 12
        DynaraWord::Fraction(DynaraTimeConstant(50.0, sampleRate)),                  // 13
        DynaraWord::Fraction(DynaraTenthTimeConstant(settings.peakReleaseMs, sampleRate)),  // 14
        DynaraWord::Integer(sizes.boxcarLength1),                                    // 15
        DynaraWord::Integer(native ? sizes.boxcarLength2 - sizes.boxcarLength1 : sizes.boxcarLength2),  // 16
        DynaraWord::Integer(static_cast<long>(255.0 * releaseRange)),                // 17
        DynaraWord::Integer(sizes.boxcarLength1),                                    // 18
        DynaraWord::Fraction(1.0 / std::ldexp(1.0, sizes.gainShift)),                // 19
        DynaraWord::Integer(sizes.blockSize),                                        // 20
        DynaraWord::Fraction(outputGain),                                            // 21
        DynaraWord::Integer(outputShift),                                            // 22
    };
    return result;
}
