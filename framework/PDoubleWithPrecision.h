// A floating-point value together with the number of digits to write after its point, applied to
// a string as a formatting step.
#pragma once

#include "OCFixedStringBase.h"

class OR_EXPORT PDoubleWithPrecision {
public:
    PDoubleWithPrecision(double value, int precision);

    // Appends the value with the stored precision and returns target.
    OCFixedStringBase& operator()(OCFixedStringBase& target) const;

private:
    double value;
    int precision;  // digits after the decimal point
};
