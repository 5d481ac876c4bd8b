// A strict weak order of fixed-capacity strings by their text, for the framework's maps keyed by
// type names.
#pragma once

#include "OCFixedStringBase.h"

struct OUFixedStringLess {
    bool operator()(const OCFixedStringBase& a, const OCFixedStringBase& b) const { return a.compare(b) < 0; }
};
