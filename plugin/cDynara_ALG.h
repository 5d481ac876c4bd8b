// The product's algorithm: one object per plug-in instance. It fixes the channel count and the
// edition from the sub-component code, sizes the look-ahead from the sample rate and computes the
// coefficient, state and external-buffer words that the process functions run on, reacts to
// parameter changes and turns the process functions' meter words into meter states.
#pragma once

#include <cstdint>

#include "DynaraAlgConstants.h"
#include "DynaraBlockSizes.h"
#include "DynaraDynamicsCoefs.h"
#include "DynaraMeterRecall.h"
#include "DynaraSwitch.h"
#include "DynaraWordList.h"
#include "cALGORITHM.h"

class cDynara_ALG : public cALGORITHM {
public:
    cDynara_ALG(OrvantaComponentInfo& info, OTResContainerType* container);
    ~cDynara_ALG() override;

    // The bottom of PARAM_ONDYN's scale, which the gain mapping hands on to PARAM_OUTPUT_GAIN
    // below that parameter's own scale.
    static constexpr double kMappedGainFloorDb = -80.0;

    void SetBypassCoefsSelf() override;
    long UpdateMeterParamSelf(unsigned long index) override;
    long GetInitialStatesSelf(char* data) override;
    long PrepareScaleFunctionsMapSelf(ScaleFunctionsMap& map) override;
    long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap& map) override;
    // The plug-in's own control for the layout class "SliderToggle", made for the editor that
    // asks and owned by it; null for any other class name.
    cControl_X* CreateSpecificControls(CStandardGUI_X* editor, const OCFixedStringBase& className) override;

    // Look-ahead, ring and boxcar lengths for the current sample rate and channel count; also the
    // processing delay.
    void ComputeBlockSizes();
    // The leveler words (envAttack to levelerGainAttack) and the dynamics words (ringLength to
    // outputGainShift) of the active setup's block. A non-zero request asks for an update buffer
    // with a copy of the words, made only while processing is active and not bypassed.
    BUFFER_HEADER* UpdateLevelerCoefs(short request);
    BUFFER_HEADER* UpdateDynamicsCoefs(short request);
    // The release tables as buffers for the release-tables external buffer; null without it.
    BUFFER_HEADER* BuildReleaseTables();
    // Refreshes the gate-energy meter and the two level meters derived from it.
    long UpdateEnergyAndLevelMeters();

protected:
    void CopySetupSelf(long fromSetup, long toSetup) override;
    BUFFER_HEADER* UpdateParamStateSelf(unsigned long index) override;
    BUFFER_HEADER* InitCoefsSelf() override;
    BUFFER_HEADER* InitStatesSelf() override;
    void UpdateProcessCodeDescsSelf() override;

    // Per setup the source values of the dynamics words, which the level meters read too.
    double setupBlock[kNumPluginSetups][DynaraSetupEntry::count] = {};
    std::int32_t blockSize = 0;
    std::int32_t blockLog2 = 0;
    std::int32_t ringLength = 0;
    std::int32_t boxcarLength1 = 0;
    std::int32_t boxcarLength2 = 0;
    std::int32_t gainShift = 0;
    double gainCorrection = 0.0;
    std::int16_t attnMeterChannel = 0;  // state word of the running minimum of the final gain
    std::int16_t gateMeterChannel = 0;  // state word of the gate's peak hold
    // Smoothed meters, by DynaraMeterSlot.
    double meterLevel[DynaraMeterSlot::count] = {};
    double meterTime[DynaraMeterSlot::count] = {};
    double vuFloor = 0.0;
    bool secondEdition = false;
    DynaraMeterRecall meterRecall;

private:
    DynaraWordConverters Converters() const;
    // The parameter list is read and the framework has set its converters.
    bool HasParameters() const;
    // The active setup names one of the two setups, so that its slots and row exist.
    bool ActiveSetupValid() const { return activeSetup == eSetupA || activeSetup == eSetupB; }
    DynaraBlockSizes CurrentBlockSizes() const;
    void StoreBlockSizes(const DynaraBlockSizes& sizes);
    sCONTROL_PARAM& Param(unsigned long index) { return paramVector[index]; }
    double RealWorld(unsigned long index) { return paramVector[index].value[activeSetup + 2]; }
    // The real-world value as the coefficients take it: within the values the parameter can
    // hold (its scale's range; for the output gain down to the mapped floor), a value beyond them
    // at the nearer end and one that is not a number at the bottom.
    double BoundedRealWorld(unsigned long index);
    bool SwitchOn(unsigned long index) { return DynaraSwitchIsOn(RealWorld(index)); }
    // The update buffer of a coefficient group: a copy of `count` words from `firstWord` of the
    // active block, or null.
    BUFFER_HEADER* MakeUpdateBuffer(short request, long firstWord, long count);
    // True when a word that the native process functions carry from sample to sample holds a
    // value that is not a finite number: whatever coefficients follow, the audio would stay
    // poisoned.
    bool ProcessStatePoisoned();
    // The chain, followed by a fresh state block and work buffer when the process state is
    // poisoned, so that new coefficients start from a clean state.
    BUFFER_HEADER* WithCleanStatesIfPoisoned(BUFFER_HEADER* chain);
    // Puts a meter back to its resting state and hold (the output meters' clip lights out and
    // their smoothing restarted), optionally flagging it changed; or every meter that has one.
    void ResetMeter(unsigned long meter, bool markChanged);
    void ResetMeters(bool markChanged);
    // Puts every such meter's state alone back to rest.
    void RestMeterStates();
    long UpdateOutputMeter(unsigned long index);
    long UpdateAttenuationMeter();
    long UpdateLevelerMeter();
};

// Makes the algorithm of a new instance; null when it cannot be allocated.
cDynara_ALG* CreateAlgInstance(OrvantaComponentInfo& info, OTResContainerType* container);
