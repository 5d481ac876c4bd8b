// The coefficient hooks of the algorithm: the two coefficient groups, the complete initial
// coefficient data and the bypass block.
#include <cstring>

#include "DynaraDynamicsCoefs.h"
#include "DynaraLevelerCoefs.h"
#include "DynaraParamIndex.h"
#include "cDynara_ALG.h"
#include "dbToGain.h"

namespace {
constexpr double kDitherAmplitude = 1.1920928955078125e-07;  // 2^-23
}  // namespace

// Reads a parameter's real-world value and confines it to its scale. The scale's ends may come in
// either order, so they are sorted first: with minimum 10 and maximum -20 the range is -20 to 10,
// and a value of 15 gives 10.
double cDynara_ALG::BoundedRealWorld(unsigned long index) {
    const sSCALE_INFO& scale = Param(index).scaleInfo;
    double low = scale.minimum < scale.maximum ? scale.minimum : scale.maximum;
    const double high = scale.minimum < scale.maximum ? scale.maximum : scale.minimum;
    // The gain mapping in UpdateParamStateSelf stores an output gain without clamping it to the
    // scale. The floor is lowered here for that parameter, or such a gain would be cut back to the
    // scale's end.
    if (index == PARAM_OUTPUT_GAIN && kMappedGainFloorDb < low) {
        low = kMappedGainFloorDb;
    }
    const double value = RealWorld(index);
    // Not-a-number fails each comparison, so the clamp below would pass it on into the
    // coefficients.
    if (value != value) {
        return low;
    }
    return value < low ? low : (value > high ? high : value);
}

// Copies count words of the active set, from firstWord on, into a buffer for the same offset
// behind coefsStart. Null is a normal answer: the callers have already stored the new words in the
// active set, where InitCoefsSelf picks them up.
BUFFER_HEADER* cDynara_ALG::MakeUpdateBuffer(short request, long firstWord, long count) {
    if (request == 0 || processActive == 0 || bypassState != 0) {
        return nullptr;
    }
    BUFFER_HEADER* buffer =
        NewBuffer(DynaraBufferType::coefficients, bufferTarget, 1, coefsStart + firstWord, count, 0);
    const char* source = GetPointerToCoef(activeSetup, firstWord);
    if (buffer == nullptr) {
        return nullptr;
    }
    if (source != nullptr) {
        // wordCount counts words and memcpy takes bytes: 10 words of 4 bytes copy 40.
        std::memcpy(buffer->data, source, static_cast<std::size_t>(wordSize * buffer->wordCount));
    }
    // If a lasting native state word has become infinite or NaN, fresh initial states are chained
    // on, so a parameter change also restarts the processing from finite values.
    return WithCleanStatesIfPoisoned(buffer);
}

// Recomputes the leveler words in the active set whatever the request; request only decides
// whether they are also returned as a buffer.
BUFFER_HEADER* cDynara_ALG::UpdateLevelerCoefs(short request) {
    char* target = GetPointerToCoef(activeSetup, kDynaraLevelerFirstWord);
    if (target == nullptr || !HasParameters()) {
        return nullptr;
    }
    DynaraLevelerSettings settings;
    settings.envelopeAttackMs = BoundedRealWorld(PARAM_LEVELER_E_ATT);
    settings.envelopeReleaseMs = BoundedRealWorld(PARAM_LEVELER_E_REL);
    settings.gainAttackMs = BoundedRealWorld(PARAM_LEVELER_G_ATT);
    settings.gainReleaseMs = BoundedRealWorld(PARAM_LEVELER_G_REL);
    settings.thresholdGain = dbToGain(BoundedRealWorld(PARAM_LEVELER_THRESH));
    settings.levelerOn = SwitchOn(PARAM_LEVELER_ON);
    settings.mute = SwitchOn(PARAM_MUTE);
    const auto words = ComputeLevelerWords(settings, sampleRate);
    WriteDynaraWords(words.data(), words.size(), Converters(), target);
    return MakeUpdateBuffer(request, kDynaraLevelerFirstWord, kDynaraLevelerWordCount);
}

// Works like UpdateLevelerCoefs for the dynamics words, but also reads and replaces the active
// setup's row in setupBlock. The block sizes must be current, which is why InitCoefsSelf computes
// them first.
BUFFER_HEADER* cDynara_ALG::UpdateDynamicsCoefs(short request) {
    char* target = GetPointerToCoef(activeSetup, kDynaraDynamicsFirstWord);
    if (target == nullptr || !HasParameters()) {
        return nullptr;
    }
    // The second edition always has the compressor, the low-level term at -30 dB and the loud
    // release; the first edition switches them.
    DynaraDynamicsSettings settings;
    const bool compressorOn = secondEdition || SwitchOn(PARAM_COMPRESSOR_ON);
    // A switched-off compressor is expressed as a threshold gain of 1.0, that is 0 dB; the stored
    // threshold is then not read.
    settings.highThresholdGain = compressorOn ? dbToGain(BoundedRealWorld(PARAM_COMP_THRESH)) : 1.0;
    settings.gateThresholdDb = BoundedRealWorld(PARAM_GATE_THRESH);
    // The sign is turned: a threshold of -40 dB passes 40 to dbToGain.
    settings.gateOpenGain = dbToGain(-settings.gateThresholdDb);
    settings.gateOn = SwitchOn(PARAM_GATE_ON);
    // The real-world value at state 0 of the gate threshold's own scale, so it follows the scale
    // and not the current setting.
    settings.gateBottomDb = Param(PARAM_GATE_THRESH).StateToRealWorld(0.0);
    settings.gateReleaseMs = BoundedRealWorld(PARAM_GATE_RELEASE);
    settings.lowThresholdGain = dbToGain(secondEdition ? -30.0 : BoundedRealWorld(PARAM_LOW_THRESH));
    settings.lowGain = dbToGain(BoundedRealWorld(PARAM_LOW_GAIN));
    settings.lowThresholdOn = secondEdition || SwitchOn(PARAM_LOWTHRESH_ON);
    settings.peakReleaseMs = BoundedRealWorld(PARAM_PREL);
    settings.loudRelease = secondEdition || SwitchOn(PARAM_RLS_TYPE);
    settings.outputGain = dbToGain(BoundedRealWorld(PARAM_OUTPUT_GAIN));

    DynaraSetupRow row;
    for (int i = 0; i < DynaraSetupEntry::count; ++i) {
        row[i] = setupBlock[activeSetup][i];
    }
    const DynaraDynamicsResult result =
        ComputeDynamicsWords(settings, CurrentBlockSizes(), sampleRate, IsNative(), row);
    // The meters read knees, thresholds and the term scale from this row, so it has to change
    // together with the words or they would show a different curve from the one in use.
    for (int i = 0; i < DynaraSetupEntry::count; ++i) {
        setupBlock[activeSetup][i] = result.row[i];
    }
    WriteDynaraWords(result.words.data(), result.words.size(), Converters(), target);
    return MakeUpdateBuffer(request, kDynaraDynamicsFirstWord, kDynaraDynamicsWordCount);
}

// Builds the complete set in the active block, then sends it as one buffer with the release tables
// chained behind it.
BUFFER_HEADER* cDynara_ALG::InitCoefsSelf() {
    if (paramVector.size() >= kDynaraParamCount && ActiveSetupValid()) {
        ResetMeters(false);
    }
    // ResetMeters leaves the attenuation and energy smoothing slots alone and is skipped without a
    // valid setup; this loop clears all slots in either case.
    for (int i = 0; i < DynaraMeterSlot::count; ++i) {
        meterLevel[i] = 0.0;
        meterTime[i] = 0.0;
    }

    BUFFER_HEADER* tables = BuildReleaseTables();
    ComputeBlockSizes();
    // Request 0 fills the active set without making partial buffers, since the whole set is sent
    // below.
    UpdateLevelerCoefs(0);
    UpdateDynamicsCoefs(0);

    char* dither = GetPointerToCoef(activeSetup, DynaraCoef::ditherAmplitude);
    char* dryMix = GetPointerToCoef(activeSetup, DynaraCoef::dryMix);
    if (dither != nullptr && dryMix != nullptr && HasParameters()) {
        fracConverter(kDitherAmplitude, dither);
        // The signal-processor programs take the dry mix as an integer 0 or 1.
        if (IsNative()) {
            fracConverter(0.0, dryMix);
        } else {
            intConverter(0, dryMix);
        }
    }

    BUFFER_HEADER* coefficients =
        NewBuffer(DynaraBufferType::coefficients, bufferTarget, 1, coefsStart, GetCoefsNum(), 0);
    if (coefficients != nullptr) {
        const char* source = nullptr;
        if (bypassState != 0) {
            // The bypass block is a copy of the active one, so it is refreshed only now that the
            // groups, dither and dry mix are in place.
            SetBypassCoefsSelf();
            source = GetPointerToBypassCoef(activeSetup, 0);
        } else {
            source = GetPointerToCoef(activeSetup, 0);
        }
        if (source != nullptr) {
            std::memcpy(coefficients->data, source, static_cast<std::size_t>(wordSize * coefficients->wordCount));
        }
    }
    return WithCleanStatesIfPoisoned(ChainBufs(coefficients, tables));
}

// Makes the bypass set equal to the active set except for a dry mix of 1 in place of 0.
void cDynara_ALG::SetBypassCoefsSelf() {
    const char* active = GetPointerToCoef(activeSetup, 0);
    char* bypass = GetPointerToBypassCoef(activeSetup, 0);
    char* bypassDryMix = GetPointerToBypassCoef(activeSetup, DynaraCoef::dryMix);
    if (active == nullptr || bypass == nullptr || bypassDryMix == nullptr || fracConverter == nullptr ||
        intConverter == nullptr) {
        return;
    }
    // The copy must come first, as it also brings over the active dry mix of 0, which is then
    // overwritten.
    std::memcpy(bypass, active, static_cast<std::size_t>(GetCoefsNum() * wordSize));
    if (IsNative()) {
        fracConverter(1.0, bypassDryMix);
    } else {
        intConverter(1, bypassDryMix);
    }
}
