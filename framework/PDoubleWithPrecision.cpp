/*
 * Holds a value and its precision until applied to a caller's string, whose earlier text stays in
 * front.
 */
#include "PDoubleWithPrecision.h"

PDoubleWithPrecision::PDoubleWithPrecision(double value_, int precision_) : value(value_), precision(precision_) {}

OCFixedStringBase& PDoubleWithPrecision::operator()(OCFixedStringBase& target) const {
    target.append_double_with_precision(value, precision);
    return target;
}
