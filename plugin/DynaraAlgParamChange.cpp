// The reaction to a parameter change: which coefficient group is recomputed, or which meter is
// reset, and the update buffer handed back to the host.
#include "DynaraParamIndex.h"
#include "DynaraValueOrder.h"
#include "cDynara_ALG.h"

namespace {
// What a changed parameter sets off. The two groups recompute coefficients and can return a
// buffer, the meter reactions reset displays and return none, and gainMapping first rewrites two
// other parameters.
enum class Reaction { none, levelerGroup, dynamicsGroup, outputMeters, energyMeter, attenuationMeter, gainMapping };

// A parameter that isn't listed gives none: UpdateParamStateSelf then only marks it as changed. A
// new parameter that feeds a coefficient group has to be added here, or its change won't reach the
// words.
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

BUFFER_HEADER* cDynara_ALG::UpdateParamStateSelf(unsigned long index) {
    if (index >= kDynaraParamCount || paramVector.size() < kDynaraParamCount) {
        return nullptr;
    }
    // Set before the setup is checked, so the change is marked even when there are no slots to
    // work on.
    Param(index).updateFlag = kDynaraParamChanged;
    if (!ActiveSetupValid()) {
        return nullptr;  // no slots to read or write
    }
    const long s = activeSetup;
    switch (ReactionOf(index)) {
        case Reaction::levelerGroup:
            // The leveler threshold is marked for a change anywhere in its group, a mute for
            // example.
            Param(PARAM_LEVELER_THRESH).updateFlag = kDynaraParamChanged;
            return UpdateLevelerCoefs(1);
        case Reaction::gainMapping: {
            // A positive gain lowers the compressor threshold at unity output gain; a negative
            // one lowers the output gain at a threshold of 0 dB. Neither is clamped to its scale.
            const double v = RealWorld(PARAM_ONDYN);
            const double zero = 0.0;
            sCONTROL_PARAM& outputGain = Param(PARAM_OUTPUT_GAIN);
            // With v = -6 the output gain becomes -6 and the threshold 0; with v = 6 the output
            // gain becomes 0 and the threshold -6.
            outputGain.value[s + 2] = MinByValue(&zero, &v);
            // The value went into the real-world slot, s + 2, so the state has to be derived from
            // it afterwards.
            outputGain.UpdateStateFromRealWorld(activeSetup);
            outputGain.updateFlag = kDynaraParamChanged;
            sCONTROL_PARAM& threshold = Param(PARAM_COMP_THRESH);
            threshold.value[s + 2] = -v > 0.0 ? 0.0 : -v;
            threshold.UpdateStateFromRealWorld(activeSetup);
            threshold.updateFlag = kDynaraParamChanged;
            // Both rewritten parameters belong to the dynamics group, so one recomputation there
            // covers them.
            [[fallthrough]];
        }
        case Reaction::dynamicsGroup:
            // As with the leveler, any change in the group marks the compressor threshold too.
            Param(PARAM_COMP_THRESH).updateFlag = kDynaraParamChanged;
            return UpdateDynamicsCoefs(1);
        case Reaction::outputMeters:
            // Touching either output meter resets both channels, with their clip lights and
            // smoothing.
            ResetMeter(PARAM_OUT_VU_L, true);
            ResetMeter(PARAM_OUT_VU_R, true);
            return nullptr;
        case Reaction::energyMeter:
            // State and hold go back to their rest values, but the smoothed level is kept, so the
            // next reading continues from it. The attenuation meter below behaves alike.
            ResetMeter(PARAM_ENERGY, true);
            return nullptr;
        case Reaction::attenuationMeter:
            ResetMeter(PARAM_ATTN, true);
            return nullptr;
        case Reaction::none:
            return nullptr;
    }
    return nullptr;
}
