// The framework's random numbers.
#pragma once

#include "OrvantaExport.h"

// A pseudo-random 32-bit value derived from the seed; the same seed gives the same value.
OR_EXPORT long OURand(unsigned long seed);
