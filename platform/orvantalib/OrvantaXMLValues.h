// Reading values out of element texts and attributes of the definition resources: texts may
// carry blanks and line ends around them (" 22 "), four-character codes stand in single quotes
// ('RI2S'), numbers may carry a sign ("+20"). Every reader refuses what it cannot read whole.
#pragma once

#include "OCFourCC.h"

#include <string>
#include <string_view>
#include <vector>

namespace orXML {

std::string_view Trimmed(std::string_view text);

// 'ABCD' or ABCD (after trimming) to its code.
bool ParseFourCC(std::string_view text, OCFourCC& code);
// A decimal number in the C locale's form, optional sign, optional fraction and exponent.
bool ParseDouble(std::string_view text, double& value);
bool ParseLong(std::string_view text, long& value);
// "true"/"false", "yes"/"no", "1"/"0".
bool ParseBool(std::string_view text, bool& value);
// The trimmed, non-empty pieces of a list separated by `separator` (or by white space when
// `separator` is 0).
std::vector<std::string> SplitList(std::string_view text, char separator);

}  // namespace orXML
