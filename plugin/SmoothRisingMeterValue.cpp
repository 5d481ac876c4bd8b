/*
 * Reads the system tick count and passes it, as a double, to SmoothRisingMeterValueAt as the
 * current time.
 */
#include "CGeneralSysUtils.h"
#include "DynaraMeterMath.h"

double SmoothRisingMeterValue(double x, double previous, double* tickMemory, DynaraRiseFactors* factors) {
    const unsigned long ticks = CGeneralSysUtils::GetTickCount();
    return SmoothRisingMeterValueAt(x, previous, tickMemory, static_cast<double>(ticks), factors);
}
