/*
 * Turns the leveler's settings into its run of coefficient words; times in milliseconds become
 * per-sample factors at the given rate, while the switches act only through the threshold and the
 * gain release.
 */
#include "DynaraLevelerCoefs.h"

#include "DynaraTimeConstant.h"

std::array<DynaraWord, kDynaraLevelerWordCount> ComputeLevelerWords(const DynaraLevelerSettings& settings,
                                                                    std::int32_t sampleRate) {
    // Threshold 1 switches the leveler gain law off; 0 mutes the output.
    double threshold = 1.0;
    // Mute is tested first and so wins over the leveler: a thresholdGain of 0.5 still yields 0
    // when muted.
    if (settings.mute) {
        threshold = 0.0;
    } else if (settings.levelerOn) {
        threshold = settings.thresholdGain;
    }
    const double gainRelease = settings.levelerOn ? DynaraTimeConstant(settings.gainReleaseMs, sampleRate) : 0.0;
    // The order must follow the DynaraCoef indices from envAttack to levelerGainAttack.
    return {
        DynaraWord::Fraction(DynaraTimeConstant(settings.envelopeAttackMs, sampleRate)),   // envAttack
        DynaraWord::Fraction(DynaraTimeConstant(settings.envelopeReleaseMs, sampleRate)),  // envRelease
        DynaraWord::Fraction(threshold),                                                   // levelerThreshold
        DynaraWord::Fraction(gainRelease),                                                 // levelerGainRelease
        DynaraWord::Fraction(DynaraTimeConstant(settings.gainAttackMs, sampleRate)),       // levelerGainAttack
    };
}
