// What the meters keep from one refresh to the next so as not to compute again what they have: the
// logarithms and scale states of their last readings, the mapped ends of their scales and the
// smoothing factors. Each is reused only for arguments with the very same bits, so every state and
// hold comes out exactly as computed afresh; a refresh whose readings did not change costs little.
#pragma once

#include "DynaraLastResult.h"
#include "DynaraMeterMath.h"
#include "DynaraScale.h"
#include "sCONTROL_PARAM.h"

// A meter's state on its parameter's scale. On the scale "DynaraScale" the ends of the range are
// kept while the range and reference stay the same, which spares two of its three powers.
class DynaraMeterScale {
public:
    double RealWorldToState(const sCONTROL_PARAM& param, double value) {
        if (param.realWorldToStateFn != &DynaraScaleRealWorldToState) {
            return param.RealWorldToState(value);
        }
        const sSCALE_INFO& scale = param.scaleInfo;
        return state_({value, scale.minimum, scale.maximum, scale.var}, [&] {
            const DynaraScaleEnds ends =
                ends_({scale.minimum, scale.maximum, scale.var}, [&] { return DynaraScaleEndsOf(scale); });
            return DynaraScaleStateBetween(value, scale, ends);
        });
    }

private:
    DynaraLastResult<DynaraScaleEnds, 3> ends_;
    DynaraLastResult<double, 4> state_;
};

struct DynaraMeterRecall {
    DynaraMeterScale outputScale[2];  // by DynaraMeterSlot::outputLeft and outputRight
    DynaraMeterScale energyScale;
    DynaraMeterScale highScale;
    DynaraMeterScale lowScale;
    DynaraLastResult<double, 1> outputDb[2];
    DynaraLastResult<double, 1> energyDb;
    DynaraLastResult<double, 3> highDb;  // of k0, k1 and the level
    DynaraLastResult<double, 5> lowDb;   // of the switch, k3, k4, k5 and the level
    DynaraLastResult<DynaraAttenuationReading, 1> attenuation;
    DynaraLastResult<DynaraLevelerReading, 1> leveler;
    DynaraRiseFactors riseFactors;
};
