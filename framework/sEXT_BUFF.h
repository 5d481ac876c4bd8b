// The framework's description of one external buffer of the process code.
#pragma once

#include "OCFourCC.h"

struct sEXT_BUFF {
    OCFourCC memSpace;  // 'YMEM', 'LMEM', ...
    long entryCount;    // length in words
    long address;       // place in the process code's memory
    long attribute;     // passed on unchanged with the buffer's data
    char* data;         // the framework's copy of the words, entryCount words
};
