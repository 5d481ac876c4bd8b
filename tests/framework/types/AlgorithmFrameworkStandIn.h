// A stand-in for the framework library's half of the algorithm base, so that the base's inline
// members can be tested on their own: coefficient blocks in plain arrays, and the requests made of
// GetPointerToCoef recorded.
#pragma once

#include "cALGORITHM.h"

// A directory of dynamic factory presets; the framework's own class is not needed here.
class OCDynamicFactoryPreset {
public:
    int id = 0;
};

namespace standin {

inline constexpr int kWords = 32;

// Word storage of each setup's active coefficient block, 8 bytes per word so that a converter of
// any width fits.
char* CoefBlock(long setup);
// The setup and index of the last GetPointerToCoef call.
long LastCoefSetup();
long LastCoefIndex();

}  // namespace standin
