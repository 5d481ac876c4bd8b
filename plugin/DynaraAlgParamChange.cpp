// The reaction to a parameter change: which coefficient group is recomputed, or which meter is
// reset, and the update buffer handed back to the host.
#include "DynaraParamIndex.h"
#include "DynaraValueOrder.h"
#include "cDynara_ALG.h"

namespace {
enum class Reaction { none, levelerGroup, dynamicsGroup, outputMeters, energyMeter, attenuationMeter, gainMapping };

Reaction ReactionOf(unsigned long index) {
    switch (index) {
        case PARAM_LEVELER_E_ATT:
        case PARAM_LEVELER_E_REL:
        case PARAM_LEVELER_G_ATT:
        case PARAM_LEVELER_G_REL:
        case PARAM_LEVELER_THRESH:
        case PARAM_MUTE:
        case PARAM_LEVELER_ON:
            return Reaction::levelerGroup;
        case PARAM_COMP_THRESH:
        case PARAM_GATE_THRESH:
        case PARAM_GATE_RELEASE:
        case PARAM_OUTPUT_GAIN:
        case PARAM_LOW_THRESH:
        case PARAM_LOW_GAIN:
        case PARAM_KNEE:
        case PARAM_PREL:
        case PARAM_COMPRESSOR_ON:
        case PARAM_GATE_ON:
        case PARAM_LOWTHRESH_ON:
        case PARAM_RLS_TYPE:
            return Reaction::dynamicsGroup;
        case PARAM_OUT_VU_L:
        case PARAM_OUT_VU_R:
            return Reaction::outputMeters;
        case PARAM_ENERGY:
            return Reaction::energyMeter;
        case PARAM_ATTN:
            return Reaction::attenuationMeter;
        case PARAM_ONDYN:
            return Reaction::gainMapping;
        default:
            return Reaction::none;
    }
}
}  // namespace

void cDynara_ALG::ResetOutputMeters() {
    meterLevel[0] = 0.0;
    meterTime[0] = 0.0;
    meterLevel[1] = 0.0;
    meterTime[1] = 0.0;
    const long s = activeSetup;
    for (unsigned long meter : {PARAM_OUT_VU_L, PARAM_OUT_VU_R}) {
        Param(meter).value[s + 2] = -144.0;
        Param(meter).value[s] = 0.0;
        Param(meter).updateFlag = 3;
    }
    Param(PARAM_OUT_VU_L).currentImage = 0;
    Param(PARAM_OUT_VU_R).currentImage = 0;
}

BUFFER_HEADER* cDynara_ALG::UpdateParamStateSelf(unsigned long index) {
    if (index >= kDynaraParamCount || paramVector.size() < kDynaraParamCount) {
        return nullptr;
    }
    Param(index).updateFlag = 3;
    if (!ActiveSetupValid()) {
        return nullptr;  // no slots to read or write
    }
    const long s = activeSetup;
    switch (ReactionOf(index)) {
        case Reaction::levelerGroup:
            Param(PARAM_LEVELER_THRESH).updateFlag = 3;
            return UpdateLevelerCoefs(1);
        case Reaction::gainMapping: {
            // A positive gain lowers the compressor threshold at unity output gain; a negative
            // one lowers the output gain at a threshold of 0 dB. Neither is clamped to its scale.
            const double v = RealWorld(PARAM_ONDYN);
            const double zero = 0.0;
            sCONTROL_PARAM& outputGain = Param(PARAM_OUTPUT_GAIN);
            outputGain.value[s + 2] = MinByValue(&zero, &v);
            outputGain.UpdateStateFromRealWorld(activeSetup);
            outputGain.updateFlag = 3;
            sCONTROL_PARAM& threshold = Param(PARAM_COMP_THRESH);
            threshold.value[s + 2] = -v > 0.0 ? 0.0 : -v;
            threshold.UpdateStateFromRealWorld(activeSetup);
            threshold.updateFlag = 3;
            [[fallthrough]];
        }
        case Reaction::dynamicsGroup:
            Param(PARAM_COMP_THRESH).updateFlag = 3;
            return UpdateDynamicsCoefs(1);
        case Reaction::outputMeters:
            ResetOutputMeters();
            return nullptr;
        case Reaction::energyMeter:
            Param(PARAM_ENERGY).value[s] = 0.0;
            Param(PARAM_ENERGY).value[s + 2] = -288.0;
            Param(PARAM_ENERGY).updateFlag = 3;
            return nullptr;
        case Reaction::attenuationMeter:
            Param(PARAM_ATTN).value[s + 2] = 0.0;
            Param(PARAM_ATTN).value[s] = 1000.0;
            Param(PARAM_ATTN).updateFlag = 3;
            return nullptr;
        case Reaction::none:
            return nullptr;
    }
    return nullptr;
}
