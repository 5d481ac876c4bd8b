// Level conversion of the framework.
#pragma once

#include "OrvantaExport.h"

// The amplitude factor of a level in dB: 10^(dB / 20).
OR_EXPORT double dbToGain(double dB);
