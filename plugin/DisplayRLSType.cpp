#include "DisplayRLSType.h"

void DisplayRLSType(double /*state*/, double realWorld, OCFixedStringBase& text) {
    text.clear();
    text.append(static_cast<long>(realWorld) == 1 ? "Loud" : "Soft");
}
