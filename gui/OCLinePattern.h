// A line pattern of the editor: a repeat factor and a pattern word.
#pragma once

#include "OrvantaExport.h"

class OR_EXPORT OCLinePattern {
public:
    OCLinePattern();
    OCLinePattern(const OCLinePattern& other) : factor(other.factor), pattern(other.pattern) {}
    OCLinePattern& operator=(const OCLinePattern& other) {
        factor = other.factor;
        pattern = other.pattern;
        return *this;
    }
    virtual ~OCLinePattern();

private:
    short factor;           // framework state
    unsigned long pattern;  // framework state
};

static_assert(sizeof(OCLinePattern) == 12, "table pointer, 16-bit and 32-bit values");
