// The host's description of a component, at the start of every plug-in instance record.
#pragma once

#include "OCFourCC.h"

struct OrvantaComponentInfo {
    OCFourCC manufacturerCode;  // the maker
    OCFourCC productCode;       // the product
    OCFourCC algorithmType;     // 'ONDY' or 'RI2_'
    OCFourCC subComponentCode;  // 'ONDS', 'ONDM', 'RI2S' or 'RI2M'
    long hostKind;              // EHostKind: where the process code runs

    enum EHostKind : long {
        eHostNative = 0,  // on the host's processor
        eHostDSP = 1,     // on a signal processor
    };
};

static_assert(sizeof(OrvantaComponentInfo) == 20, "five 32-bit words");
