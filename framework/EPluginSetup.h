// The two setups of a plug-in instance. The active one receives parameter changes; the host names
// them with the codes 'setA' and 'setB'.
#pragma once

#include "OCFourCC.h"

enum EPluginSetup : long {
    eSetupA = 0,
    eSetupB = 1,
};

inline constexpr int kNumPluginSetups = 2;
inline constexpr OCFourCC kSetupACode = OUFourCC("setA");
inline constexpr OCFourCC kSetupBCode = OUFourCC("setB");

static_assert(sizeof(EPluginSetup) == 4, "a setup is exchanged as a 32-bit value");
