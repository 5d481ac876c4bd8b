// Positions of the parameters in the parameter list (XPRM 1000). The algorithm addresses every
// parameter by this index; presets store their values in the same order.
#pragma once

enum DynaraParamIndex : unsigned long {
    PARAM_COMP_THRESH = 0,
    PARAM_GATE_THRESH = 1,
    PARAM_GATE_RELEASE = 2,
    PARAM_OUT_VU_L = 3,
    PARAM_OUT_VU_R = 4,
    PARAM_ENERGY = 5,
    PARAM_ATTN = 6,
    PARAM_OUTPUT_GAIN = 7,
    PARAM_LOW_THRESH = 8,
    PARAM_LOW_GAIN = 9,
    PARAM_LEVELER_E_ATT = 10,
    PARAM_LEVELER_E_REL = 11,
    PARAM_LEVELER_G_ATT = 12,
    PARAM_LEVELER_G_REL = 13,
    PARAM_LEVELER_THRESH = 14,
    PARAM_LEVELER_ATTN = 15,
    PARAM_KNEE = 16,
    PARAM_PREL = 17,
    PARAM_MUTE = 18,
    PARAM_ONDYN = 19,
    PARAM_LEVELER_ON = 20,
    PARAM_COMPRESSOR_ON = 21,
    PARAM_GATE_ON = 22,
    PARAM_LOWTHRESH_ON = 23,
    PARAM_LL_VU = 24,
    PARAM_HL_VU = 25,
    PARAM_RLS_TYPE = 26,
    kDynaraParamCount = 27,
};
