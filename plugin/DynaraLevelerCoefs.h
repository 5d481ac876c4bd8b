// Coefficient words envAttack to levelerGainAttack: the leveler's envelope follower and its gain
// smoothing.
#pragma once

#include <array>
#include <cstdint>

#include "DynaraProcessLayout.h"
#include "DynaraWordList.h"

struct DynaraLevelerSettings {
    double envelopeAttackMs = 0.0;   // PARAM_LEVELER_E_ATT
    double envelopeReleaseMs = 0.0;  // PARAM_LEVELER_E_REL
    double gainAttackMs = 0.0;       // PARAM_LEVELER_G_ATT
    double gainReleaseMs = 0.0;      // PARAM_LEVELER_G_REL
    double thresholdGain = 1.0;      // dbToGain(PARAM_LEVELER_THRESH)
    bool levelerOn = false;          // PARAM_LEVELER_ON
    bool mute = false;               // PARAM_MUTE
};

inline constexpr int kDynaraLevelerFirstWord = DynaraCoef::envAttack;
inline constexpr int kDynaraLevelerWordCount = DynaraCoef::levelerGainAttack + 1 - kDynaraLevelerFirstWord;

std::array<DynaraWord, kDynaraLevelerWordCount> ComputeLevelerWords(const DynaraLevelerSettings& settings,
                                                                    std::int32_t sampleRate);
