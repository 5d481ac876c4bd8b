// The meter hook: reads the process functions' meter words, smooths or releases them, and sets the
// meter parameters' states (their positions) and hold values (their real-world slots).
#include <cmath>

#include "DynaraMeterMath.h"
#include "DynaraParamIndex.h"
#include "DynaraValueOrder.h"
#include "cDynara_ALG.h"

namespace {
constexpr double kMeterStateLow = 0.0;
constexpr double kMeterStateHigh = 1000.0;

// What a meter shows after a reset: its state and hold, whether it has a clip light, and the
// smoothing slot that restarts with it (none: -1; a new coefficient set restarts them all).
struct MeterReset {
    unsigned long meter;
    double state;
    double hold;
    bool clipLight;
    int smoothingSlot;
};
constexpr MeterReset kMeterResets[] = {
    {PARAM_OUT_VU_L, kMeterStateLow, -144.0, true, DynaraMeterSlot::outputLeft},
    {PARAM_OUT_VU_R, kMeterStateLow, -144.0, true, DynaraMeterSlot::outputRight},
    {PARAM_ATTN, kMeterStateHigh, 0.0, false, -1},
    {PARAM_ENERGY, kMeterStateLow, -288.0, false, -1},
};

// A reading beyond the scale takes the scale's end. Past the end where the scale's power law
// has no value (above 0 dB for the output and energy meters) the state is not a number, which
// the clamp would let through; it is the top there and the bottom on the other side.
double ClampedState(const sCONTROL_PARAM& param, double db, DynaraMeterScale& meterScale) {
    double state = meterScale.RealWorldToState(param, db);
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

void cDynara_ALG::ResetMeter(unsigned long meter, bool markChanged) {
    const long s = activeSetup;
    for (const MeterReset& reset : kMeterResets) {
        if (reset.meter != meter) {
            continue;
        }
        sCONTROL_PARAM& param = Param(meter);
        param.value[s + 2] = reset.hold;
        param.value[s] = reset.state;
        if (markChanged) {
            param.updateFlag = kDynaraParamChanged;
        }
        if (reset.clipLight) {
            param.currentImage = 0;
        }
        if (reset.smoothingSlot >= 0) {
            meterLevel[reset.smoothingSlot] = 0.0;
            meterTime[reset.smoothingSlot] = 0.0;
        }
    }
}

void cDynara_ALG::ResetMeters(bool markChanged) {
    for (const MeterReset& reset : kMeterResets) {
        ResetMeter(reset.meter, markChanged);
    }
}

void cDynara_ALG::RestMeterStates() {
    for (const MeterReset& reset : kMeterResets) {
        Param(reset.meter).value[activeSetup] = reset.state;
    }
}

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
            Param(index).updateFlag = kDynaraParamChanged;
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
    const int slot = index == PARAM_OUT_VU_L ? DynaraMeterSlot::outputLeft : DynaraMeterSlot::outputRight;
    const long channel =
        index == PARAM_OUT_VU_L ? DynaraMeterChannel::outputPeakLeft : DynaraMeterChannel::outputPeakRight;
    if (index == PARAM_OUT_VU_R && GetNumOutputs() < 2) {
        return 0;
    }
    sCONTROL_PARAM& param = Param(index);
    const long s = activeSetup;
    param.updateFlag = kDynaraParamChanged;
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
    const double db = meterRecall.outputDb[slot]({released}, [&] { return 20.0 * std::log10(released); });
    param.value[s] = ClampedState(param, db, meterRecall.outputScale[slot]);
    if (!(db < param.value[s + 2])) {
        param.value[s + 2] = db;
    }
    return 0;
}

long cDynara_ALG::UpdateAttenuationMeter() {
    sCONTROL_PARAM& param = Param(PARAM_ATTN);
    const long s = activeSetup;
    param.updateFlag = kDynaraParamChanged;
    if (processActive == 0) {
        param.value[s] = kMeterStateHigh;
        return 0;
    }
    // The running minimum is reset to 1: a reading of 1 or more means no block ran since.
    const double v = ReadVU(attnMeterChannel, 1, 1.0);
    if (v >= 1.0) {
        return 0;
    }
    // The word carries the gain law's term scale 2^-9 as well as the boxcar scaling: both are
    // taken out, as the output gain takes them out, so that a gain of unity reads 0 dB.
    double x = v * gainCorrection * setupBlock[s][DynaraSetupEntry::termScaleInverse];
    if (IsNative()) {
        constexpr int slot = DynaraMeterSlot::attenuation;
        x = SmoothRisingMeterValue(x, meterLevel[slot], &meterTime[slot], &meterRecall.riseFactors);
        meterLevel[slot] = x;
    }
    const DynaraAttenuationReading reading = meterRecall.attenuation({x}, [&] { return DynaraAttenuationMeter(x); });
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
    param.updateFlag = kDynaraParamChanged;
    if (processActive == 0) {
        param.value[s] = 0.0;
        return 0;
    }
    const double v = ReadVU(DynaraMeterChannel::levelerGain, 0, 0.0);
    const DynaraLevelerReading reading = meterRecall.leveler({v}, [&] { return DynaraLevelerMeter(v); });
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
    constexpr int slot = DynaraMeterSlot::gateEnergy;
    const double b = ReleaseVU(a, meterLevel[slot], &meterTime[slot], 0.9, 0.0);
    meterLevel[slot] = b;

    sCONTROL_PARAM& energy = Param(PARAM_ENERGY);
    const double energyDb = meterRecall.energyDb({b}, [&] { return 20.0 * std::log10(b); });
    energy.value[s] = ClampedState(energy, energyDb, meterRecall.energyScale);
    if (!(energyDb < energy.value[s + 2])) {
        energy.value[s + 2] = energyDb;
    }

    using namespace DynaraSetupEntry;
    const double* row = setupBlock[s];
    sCONTROL_PARAM& high = Param(PARAM_HL_VU);
    const double highDb = meterRecall.highDb({row[highKnee], row[highThreshold], b}, [&] {
        return DynaraHighLevelGainDb(row[highKnee], row[highThreshold], b);
    });
    high.value[s] = ClampedState(high, highDb, meterRecall.highScale);
    if (row[highThreshold] == 1.0) {
        high.value[s + 2] = 0.0;
    } else if (highDb < high.value[s + 2]) {
        high.value[s + 2] = highDb;
    }
    high.updateFlag = kDynaraParamChanged;

    const bool lowOn = secondEdition || SwitchOn(PARAM_LOWTHRESH_ON);
    sCONTROL_PARAM& low = Param(PARAM_LL_VU);
    const double lowDb = meterRecall.lowDb(
        {lowOn ? 1.0 : 0.0, row[lowKnee], row[lowWeight], row[termScaleInverse], b},
        [&] { return DynaraLowLevelBoostDb(lowOn, row[lowKnee], row[lowWeight], row[termScaleInverse], b); });
    low.value[s] = ClampedState(low, lowDb, meterRecall.lowScale);
    if (!(lowDb < low.value[s + 2])) {
        low.value[s + 2] = lowDb;
    }
    low.updateFlag = kDynaraParamChanged;
    return 0;
}
