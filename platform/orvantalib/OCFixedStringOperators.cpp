#include "OCFixedStringOperators.h"

// The strings' own comparison puts shorter texts first and orders texts of one length by their
// bytes, so it is a strict weak order whose equivalence is equality of the texts.
bool operator<(const OCFixedStringBase& left, const OCFixedStringBase& right) { return left.compare(right) < 0; }

bool operator==(const OCFixedStringBase& left, const OCFixedStringBase& right) { return left.compare(right) == 0; }

// compare gives 1 for a null text, so a null text never equals a string.
bool operator==(const OCFixedStringBase& left, const char* right) { return left.compare(right) == 0; }
