// The framework's record of one parameter: per setup a state (0 to 1000 on the parameter's scale)
// and a real-world value in its units, the scale and display functions, the value text, flags and
// the update flag by which the algorithm marks a change. The framework builds one record per
// entry of the parameter list and keeps them in the algorithm base's parameter vector.
//
// Per-setup members take an EPluginSetup; a setup other than A or B reads as 0 and writes nothing,
// so that no member reaches past the per-setup arrays.
#pragma once

#include "EParamType.h"
#include "EPluginSetup.h"
#include "OCFixedString.h"
#include "OrvantaExport.h"
#include "TBitVector.h"
#include "sSCALE_INFO.h"

// Bit numbers of sCONTROL_PARAM::flags.
enum EParamFlags : unsigned {
    eParamFlagPositiveTextEntryToNegative = 0,  // a positive number typed in is taken as negative
    eParamFlagNotSavable = 1,                   // the value is left out of presets
    eParamFlagKeepValueString = 8,              // the display function appends to the old text
};

// What an initial or reset value of the parameter list gives.
enum EParamValueKind : long {
    eParamValueNone = 0,       // the list gives no value
    eParamValueState = 1,      // a state, 0 to 1000
    eParamValueRealWorld = 2,  // a real-world value in the parameter's units
};

struct OR_EXPORT sCONTROL_PARAM {
    long disabledMode[kNumPluginSetups] = {0, 0};  // per setup
    // [0], [1]: states of setups A and B; [2], [3]: their real-world values. A meter keeps its
    // hold value in the real-world slot.
    double value[2 * kNumPluginSetups] = {0.0, 0.0, 0.0, 0.0};
    EParamType type = eParamTypeState;
    TBitVector<unsigned long> flags;  // bit numbers of EParamFlags
    sSCALE_INFO scaleInfo;
    OCFixedString<127> valueString;  // the value text
    long updateFlag = 0;             // 3: changed, to be sent; 0: cleared
    long currentImage = 0;           // image to draw; the output meters' clip indicator
    OCFixedString<127> scaleType;    // name of the scale type
    ScaleFunction stateToRealWorldFn = nullptr;
    ScaleFunction realWorldToStateFn = nullptr;
    long numStates = 0;
    double stateStep = 0.0;
    DisplayFunction displayFunction = nullptr;

    // What the framework keeps from the parameter list beyond the above.
    OCFixedString<63> name;
    OCFixedString<31> label;
    OCFixedString<15> units;
    OCFixedString<127> displayFunctionName;
    OCFixedString<63> parentName;  // the earlier parameter this one takes its definition from
    EParamValueKind initialKind = eParamValueNone;
    double initialValue = 0.0;
    EParamValueKind resetKind = eParamValueNone;
    double resetValue = 0.0;

    long GetDisabledMode(EPluginSetup setup) const { return IsSetup(setup) ? disabledMode[setup] : 0; }

    // Recomputes the real-world value from the state only when it no longer maps onto the state,
    // so a value that still maps keeps its exact digits. Returns the real-world value.
    double UpdateRealWorldFromState(EPluginSetup setup) {
        if (!IsSetup(setup)) return 0.0;
        const double mapped = RealWorldToState(value[setup + 2]);
        if (!(mapped == value[setup]) && stateToRealWorldFn != nullptr)
            value[setup + 2] = stateToRealWorldFn(value[setup], &scaleInfo);
        return value[setup + 2];
    }

    // The state from the real-world value, neither clamped nor rounded. Returns the state.
    double UpdateStateFromRealWorld(EPluginSetup setup) {
        if (!IsSetup(setup)) return 0.0;
        if (realWorldToStateFn != nullptr) value[setup] = realWorldToStateFn(value[setup + 2], &scaleInfo);
        return value[setup];
    }

    double StateToRealWorld(double state) const {
        if (stateToRealWorldFn == nullptr) return 0.0;
        return stateToRealWorldFn(state, ScaleData());
    }

    // The state of a real-world value on this parameter's scale (may lie outside 0 to 1000);
    // 0 without a real-world-to-state function. The record does not change.
    double RealWorldToState(double realWorld) const;

    // Has the display function write the text of a state; without one the text is left alone.
    void TranslateValueString(double state, OCFixedStringBase& text) {
        const double realWorld = StateToRealWorld(state);
        if (displayFunction != nullptr) displayFunction(state, realWorld, text);
    }

    void UpdateValueString(EPluginSetup setup) {
        if (displayFunction == nullptr || !IsSetup(setup)) return;
        if (!flags.Test(eParamFlagKeepValueString)) valueString.clear();
        displayFunction(value[setup], value[setup + 2], valueString);
    }

    void SetRealWorldAndUpdate(double realWorld, EPluginSetup setup) {
        if (!IsSetup(setup)) return;
        value[setup + 2] = realWorld;
        UpdateStateFromRealWorld(setup);
        updateFlag = 3;
    }

    // Copies the value text, cut at out's capacity; copying into valueString itself does nothing.
    void GetValueString(OCFixedStringBase& out) const { out = static_cast<const OCFixedStringBase&>(valueString); }

    TBitVector<unsigned long> GetFlags() const { return flags; }
    long GetCurrentImageIndex() { return currentImage; }
    void SetCurrentImage(long index) { currentImage = index; }
    long GetNumStates() const { return numStates; }
    double GetStateStep() const { return stateStep; }
    const OCFixedString<127>& GetScaleType() const { return scaleType; }
    EParamType GetType() { return type; }

private:
    OR_INTERNAL static bool IsSetup(long setup) { return setup == eSetupA || setup == eSetupB; }
    // The scale functions take the scale data by pointer but only read it.
    OR_INTERNAL sSCALE_INFO* ScaleData() const { return const_cast<sSCALE_INFO*>(&scaleInfo); }
};
