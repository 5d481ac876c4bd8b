#include "DisplayRLSType.h"

void DisplayRLSType(double /*state*/, double realWorld, OCFixedStringBase& text) {
    text.clear();
    // Truncates to 1 exactly for values in [1, 2); compared rather than converted, so that no value
    // can overflow the conversion.
    text.append(realWorld >= 1.0 && realWorld < 2.0 ? "Loud" : "Soft");
}
