/*
 * Turns decibels into a linear amplitude factor: 0 dB gives 1, 20 dB gives 10.
 */
#include "dbToGain.h"

#include <cmath>

double dbToGain(double dB) { return std::pow(10.0, dB / 20.0); }
