/*
 * Sets up the algorithm object and keeps its block sizes and per-setup source values. The
 * constructor turns the sub-component code into a channel count and an edition, then fills sizes
 * and neutral values so that coefficients can be computed at once. ComputeBlockSizes later
 * replaces the sizes for the real sample rate. The remaining methods gather the stored sizes and
 * the converters into structs, and tell whether the parameters and converters are ready for use.
 */
#include "cDynara_ALG.h"

#include <new>

#include "DynaraParamIndex.h"
#include "dbToGain.h"

namespace {
constexpr OCFourCC kMonoFirstEdition = OUFourCC("ONDM");
constexpr OCFourCC kMonoSecondEdition = OUFourCC("RI2M");
constexpr OCFourCC kStereoSecondEdition = OUFourCC("RI2S");
constexpr std::int32_t kStartSampleRate = 48000;  // sizes used until the first real computation
}  // namespace

cDynara_ALG::cDynara_ALG(OrvantaComponentInfo& info, OTResContainerType* container) : cALGORITHM(info, container) {
    statesStart = 0;
    coefsStart = 0;
    attnMeterChannel = DynaraMeterChannel::minGain;
    gateMeterChannel = DynaraMeterChannel::gateHold;
    secondEdition = false;

    // Two channels and the first edition are the starting point; a code that matches none of the
    // three constants keeps both.
    long channels = 2;
    const OCFourCC subComponent = GetCD().subComponentCode;
    if (subComponent == kMonoFirstEdition) {
        channels = 1;
    } else if (subComponent == kMonoSecondEdition) {
        channels = 1;
        secondEdition = true;
    } else if (subComponent == kStereoSecondEdition) {
        secondEdition = true;
    }
    outputCount = channels;
    // This has to be set before the block sizes are computed below, because the channel count is
    // one of their inputs.
    inputCount = channels;
    delaySamples = 64;
    vuFloor = dbToGain(-100.0);
    for (int i = 0; i < DynaraMeterSlot::count; ++i) {
        meterLevel[i] = 0.0;
        meterTime[i] = 0.0;
    }

    // Saved setups keep an output gain that the gain mapping has set below its scale.
    AllowRealWorldSpan(PARAM_OUTPUT_GAIN, kMappedGainFloorDb, 0.0);

    // A parameter change may compute coefficients before any initialisation has sized the blocks:
    // start from the sizes at 48000 Hz (64 samples, the delay set above) and neutral source values.
    StoreBlockSizes(ComputeDynaraBlockSizes(kStartSampleRate, inputCount));
    // Both setups get the same row, so either can be active first. The weight 0.001953125 is 1 /
    // 512, the reciprocal of termScaleInverse.
    for (auto& row : setupBlock) {
        row[DynaraSetupEntry::highKnee] = 1.0;
        row[DynaraSetupEntry::highThreshold] = 1.0;
        row[DynaraSetupEntry::highWeight] = 0.001953125;
        row[DynaraSetupEntry::lowKnee] = 1.0;
        row[DynaraSetupEntry::lowWeight] = 0.0;
        row[DynaraSetupEntry::termScaleInverse] = 512.0;
    }
}

cDynara_ALG::~cDynara_ALG() = default;

void cDynara_ALG::CopySetupSelf(long fromSetup, long toSetup) {
    const auto valid = [](long setup) { return setup == eSetupA || setup == eSetupB; };
    // The setups index setupBlock directly, so a value outside A and B would read or write beyond
    // the array.
    if (!valid(fromSetup) || !valid(toSetup)) {
        return;  // only the two rows exist
    }
    for (int i = 0; i < DynaraSetupEntry::count; ++i) {
        setupBlock[toSetup][i] = setupBlock[fromSetup][i];
    }
}

void cDynara_ALG::ComputeBlockSizes() {
    StoreBlockSizes(ComputeDynaraBlockSizes(sampleRate, inputCount));
    // The delay follows the block size here and not in StoreBlockSizes, which the constructor also
    // calls after setting its own delay.
    delaySamples = blockSize;
}

void cDynara_ALG::StoreBlockSizes(const DynaraBlockSizes& sizes) {
    blockSize = sizes.blockSize;
    blockLog2 = sizes.blockLog2;
    ringLength = sizes.ringLength;
    boxcarLength1 = sizes.boxcarLength1;
    boxcarLength2 = sizes.boxcarLength2;
    gainShift = sizes.gainShift;
    gainCorrection = sizes.gainCorrection;
}

// The inverse of StoreBlockSizes: a field added to one has to be added to the other, or it is lost
// on the way.
DynaraBlockSizes cDynara_ALG::CurrentBlockSizes() const {
    DynaraBlockSizes sizes;
    sizes.blockSize = blockSize;
    sizes.blockLog2 = blockLog2;
    sizes.ringLength = ringLength;
    sizes.boxcarLength1 = boxcarLength1;
    sizes.boxcarLength2 = boxcarLength2;
    sizes.gainShift = gainShift;
    sizes.gainCorrection = gainCorrection;
    return sizes;
}

DynaraWordConverters cDynara_ALG::Converters() const {
    DynaraWordConverters converters;
    converters.fraction = fracConverter;
    converters.integer = intConverter;
    converters.doubleFraction = dfracConverter;
    return converters;
}

bool cDynara_ALG::HasParameters() const {
    // Param and RealWorld index paramVector without a check, and the converters are called through
    // plain pointers, so this has to hold before either is used.
    return ActiveSetupValid() && paramVector.size() >= kDynaraParamCount && fracConverter != nullptr &&
           intConverter != nullptr && dfracConverter != nullptr;
}

cDynara_ALG* CreateAlgInstance(OrvantaComponentInfo& info, OTResContainerType* container) {
    return new (std::nothrow) cDynara_ALG(info, container);
}
