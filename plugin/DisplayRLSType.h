// The display function "DisplayRLSType": shows the release-type switch as a word.
#pragma once

#include "OCFixedString.h"

inline constexpr char kDisplayRLSTypeName[] = "DisplayRLSType";

// "Loud" when the real-world value truncates to 1, otherwise "Soft". The state is not used.
void DisplayRLSType(double state, double realWorld, OCFixedStringBase& text);
