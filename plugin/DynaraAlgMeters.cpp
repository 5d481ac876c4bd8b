// The meter hook: reads the process functions' meter words, smooths or releases them, and sets the
// meter parameters' states (their positions) and hold values (their real-world slots).
#include <cmath>

#include "DynaraMeterMath.h"
#include "DynaraParamIndex.h"
#include "DynaraValueOrder.h"
#include "cDynara_ALG.h"

namespace {
constexpr long kLevelerMeterChannel = 5;
constexpr double kMeterStateLow = 0.0;
constexpr double kMeterStateHigh = 1000.0;

// A reading beyond the scale takes the scale's end. Past the end where the scale's power law
// has no value (above 0 dB for the output and energy meters) the state is not a number, which
// the clamp would let through; it is the top there and the bottom on the other side.
double ClampedState(const sCONTROL_PARAM& param, double db) {
    double state = param.RealWorldToState(db);
    if (state != state) {
        const sSCALE_INFO& scale = param.scaleInfo;
        const double top = scale.minimum < scale.maximum ? scale.maximum : scale.minimum;
        state = db >= top ? kMeterStateHigh : kMeterStateLow;
    }
    return ClampValue(&kMeterStateLow, &kMeterStateHigh, &state);
}

// A level word that is not a finite number (an output that overflowed) reads as the largest
// level the word can hold, so that the meter's state and hold stay numbers.
double FiniteLevel(double level) {
    constexpr double kLargestLevel = 3.4028234663852886e+38;  // the largest float
    return level <= kLargestLevel ? level : kLargestLevel;
}
}  // namespace

long cDynara_ALG::UpdateMeterParamSelf(unsigned long index) {
    if (index >= paramVector.size()) {
        return 0;
    }
    Param(index).updateFlag = 0;
    if (!ActiveSetupValid()) {
        return 0;  // no slots to write the meter into
    }
    switch (index) {
        case PARAM_OUT_VU_L:
        case PARAM_OUT_VU_R:
            return UpdateOutputMeter(index);
        case PARAM_ENERGY:
            Param(index).updateFlag = 3;
            return UpdateEnergyAndLevelMeters();
        case PARAM_ATTN:
            return UpdateAttenuationMeter();
        case PARAM_LEVELER_ATTN:
            return UpdateLevelerMeter();
        default:
            return 0;
    }
}

long cDynara_ALG::UpdateOutputMeter(unsigned long index) {
    const int slot = index == PARAM_OUT_VU_L ? 0 : 1;
    const long channel = index == PARAM_OUT_VU_L ? 21 : 22;
    if (index == PARAM_OUT_VU_R && GetNumOutputs() < 2) {
        return 0;
    }
    sCONTROL_PARAM& param = Param(index);
    const long s = activeSetup;
    param.updateFlag = 3;
    if (processActive == 0) {
        param.value[s] = 0.0;
        return 0;
    }
    double v = 0.0;
    if (IsNative()) {
        // The peak word is reset to -1: a reading below 0 means no block ran since the last one.
        v = ReadVU(channel, 1, -1.0);
        if (v < 0.0) {
            return 0;
        }
    } else {
        v = std::fabs(ReadVU(channel, 1, 0.0));
    }
    v = FiniteLevel(v);
    const double released = ReleaseVU(v + 6e-8, meterLevel[slot], &meterTime[slot], 0.95, 0.0);
    meterLevel[slot] = released;
    if (released > 0.99999) {
        param.currentImage = 1;
    }
    const double db = 20.0 * std::log10(released);
    param.value[s] = ClampedState(param, db);
    if (!(db < param.value[s + 2])) {
        param.value[s + 2] = db;
    }
    return 0;
}

long cDynara_ALG::UpdateAttenuationMeter() {
    sCONTROL_PARAM& param = Param(PARAM_ATTN);
    const long s = activeSetup;
    param.updateFlag = 3;
    if (processActive == 0) {
        param.value[s] = 1000.0;
        return 0;
    }
    // The running minimum is reset to 1: a reading of 1 or more means no block ran since.
    const double v = ReadVU(attnMeterChannel, 1, 1.0);
    if (v >= 1.0) {
        return 0;
    }
    // The word carries the gain law's term scale 2^-9 as well as the boxcar scaling: both are
    // taken out, as the output gain takes them out, so that a gain of unity reads 0 dB.
    double x = v * gainCorrection * setupBlock[s][5];
    if (IsNative()) {
        x = SmoothRisingMeterValue(x, meterLevel[2], &meterTime[2]);
        meterLevel[2] = x;
    }
    const DynaraAttenuationReading reading = DynaraAttenuationMeter(x);
    param.value[s] = static_cast<double>(reading.state);
    const double db = 20.0 * reading.log10Gain;
    if (param.value[s + 2] > db) {
        param.value[s + 2] = db;
    }
    return 0;
}

long cDynara_ALG::UpdateLevelerMeter() {
    sCONTROL_PARAM& param = Param(PARAM_LEVELER_ATTN);
    const long s = activeSetup;
    param.updateFlag = 3;
    if (processActive == 0) {
        param.value[s] = 0.0;
        return 0;
    }
    const DynaraLevelerReading reading = DynaraLevelerMeter(ReadVU(kLevelerMeterChannel, 0, 0.0));
    if (reading.db < param.value[s + 2]) {
        param.value[s + 2] = reading.db;
    }
    param.value[s] = static_cast<double>(reading.state);
    return 0;
}

long cDynara_ALG::UpdateEnergyAndLevelMeters() {
    if (paramVector.size() < kDynaraParamCount || !ActiveSetupValid()) {
        return 0;
    }
    const long s = activeSetup;
    double a = vuFloor;
    if (processActive != 0) {
        const double v = ReadVU(gateMeterChannel, 0, 0.0);
        if (v > vuFloor) {
            a = FiniteLevel(v);
        }
    }
    const double b = ReleaseVU(a, meterLevel[3], &meterTime[3], 0.9, 0.0);
    meterLevel[3] = b;

    sCONTROL_PARAM& energy = Param(PARAM_ENERGY);
    const double energyDb = 20.0 * std::log10(b);
    energy.value[s] = ClampedState(energy, energyDb);
    if (!(energyDb < energy.value[s + 2])) {
        energy.value[s + 2] = energyDb;
    }

    const double* row = setupBlock[s];
    sCONTROL_PARAM& high = Param(PARAM_HL_VU);
    const double highDb = DynaraHighLevelGainDb(row[0], row[1], b);
    high.value[s] = ClampedState(high, highDb);
    if (row[1] == 1.0) {
        high.value[s + 2] = 0.0;
    } else if (highDb < high.value[s + 2]) {
        high.value[s + 2] = highDb;
    }
    high.updateFlag = 3;

    const bool lowOn = secondEdition || SwitchOn(PARAM_LOWTHRESH_ON);
    sCONTROL_PARAM& low = Param(PARAM_LL_VU);
    const double lowDb = DynaraLowLevelBoostDb(lowOn, row[3], row[4], row[5], b);
    low.value[s] = ClampedState(low, lowDb);
    if (!(lowDb < low.value[s + 2])) {
        low.value[s + 2] = lowDb;
    }
    low.updateFlag = 3;
    return 0;
}
