// The kind of a parameter, as the framework reads it from the parameter list.
#pragma once

enum EParamType : long {
    eParamTypeState = 0,      // the list gives the parameter's values as states (0 to 1000)
    eParamTypeRealWorld = 1,  // the list gives them as real-world values
};

static_assert(sizeof(EParamType) == 4, "held as a 32-bit value");
