// The comparison operators that the framework library supplies for the fixed-capacity strings:
// the key order of its maps and the equality of names.
#pragma once

#include "OCFixedStringBase.h"
#include "OrvantaExport.h"

// A strict weak order in which two strings are equivalent exactly when their texts are equal.
OR_EXPORT bool operator<(const OCFixedStringBase& left, const OCFixedStringBase& right);
// True exactly when the two texts are equal.
OR_EXPORT bool operator==(const OCFixedStringBase& left, const OCFixedStringBase& right);
// True exactly when the string's text equals the NUL-terminated text; never for a null text.
OR_EXPORT bool operator==(const OCFixedStringBase& left, const char* right);
