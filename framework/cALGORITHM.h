// The framework's algorithm base. A product's algorithm derives from it and overrides its hooks:
// an operation of the base (FinishCreate, UpdateParamState, ...) does the framework's part and
// calls the hook of the same name with the suffix Self. The base keeps the parameters, the two
// setups, presets, the meter manager and the process-code descriptions, and hands out the buffer
// chains that carry coefficient, state and external-buffer words to the process code.
//
// The inline members here are the accessors, capability tests, lock wrappers, coefficient
// wrappers and the hooks' default bodies; everything declared without a body is the framework
// library's.
#pragma once

#include <map>
#include <vector>

#include "BUFFER_HEADER.h"
#include "CProcessCodeManager.h"
#include "CXMLable.h"
#include "EPluginSetup.h"
#include "OCDelayInfo.h"
#include "OCFixedString.h"
#include "OCFourCC.h"
#include "OCMeterManager.h"
#include "OUFixedStringLess.h"
#include "OrvantaComponentInfo.h"
#include "OrvantaExport.h"
#include "OrvantaForward.h"
#include "OrvantaMidiEvent.h"
#include "ProcessorType.h"
#include "ProcessorModel.h"
#include "ThreadMutexInited.h"
#include "sCONTROL_PARAM.h"
#include "sEXT_BUFF.h"
#include "sSCALE_INFO.h"

class CPresetInfo;
class OCAlgorithmBroadcaster;
class OCParamExtension;

namespace orXML {
class CXMLElement;
}

class OR_EXPORT cALGORITHM : public CXMLable, public OCMeterManager::Listener {
public:
    // The host's execution callback: selector, reference constant, three arguments.
    using ExecCallBackType = long (*)(long, long, void*, void*, void*);
    // Word converters: store one value at the destination in the current process code's word
    // form and return the number of bytes stored.
    using FracConverter = long (*)(double value, char* destination);
    using FixConverter = long (*)(double value, char* destination);
    using IntConverter = long (*)(long value, char* destination);
    using DFracConverter = long (*)(double value, char* destination, long);

    // The registration maps handed to the Prepare...MapSelf hooks, keyed by type name.
    using ScaleFunctionsMap = std::map<OCFixedString<127>, sUserScaleFunctions, OUFixedStringLess>;
    using DisplayFunctionsMap = std::map<OCFixedString<127>, DisplayFunction, OUFixedStringLess>;
    using DrawClassFactory = OCGraphData* (*)();
    using DrawClassFactoryMap = std::map<OCFixedString<127>, DrawClassFactory, OUFixedStringLess>;
    using MouseDeltaFunction = double (*)(double);
    using MouseDeltaFunctionsMap = std::map<OCFixedString<127>, MouseDeltaFunction, OUFixedStringLess>;
    using ParamExtensionFactory = OCParamExtension* (*)();
    using ParamExtensionFactoryMap = std::map<OCFixedString<127>, ParamExtensionFactory, OUFixedStringLess>;

    enum EUndoTypes : long {
        eUndoNone = 0,
        eUndoParameters = 1,
        eUndoSetups = 2,
    };

    // Bits of capabilityFlags.
    enum ECapability : unsigned long {
        eCapTempoListener = 0x2,
        eCapMidiListener = 0x4,
        eCapMidiBroadcaster = 0x8,
        eCapTrackInfoListener = 0x10,
        eCapBeatInfoListener = 0x20,
        eCapUsesFunctionFromProcess = 0x40,
        eCapUsesVecLibSetup = 0x80,
        eCapProcessVarIO = 0x100,
    };

    // Framework state that the framework library defines and owns.
    struct FrameworkState;

    // ---- life (framework) ----
    cALGORITHM(OrvantaComponentInfo& info, OTResContainerType* container);
    cALGORITHM(const cALGORITHM&) = delete;
    cALGORITHM& operator=(const cALGORITHM&) = delete;

    // ---- virtual operations, in the order of the virtual table ----
    ~cALGORITHM() override;
    void ReadFromXML(const orXML::CXMLElement* const element) override;
    orXML::CXMLElement* WriteToXML(orXML::CXMLElement* element) const override;
    virtual OCAlgorithmBroadcaster* Broadcaster();
    virtual long SetSkin() { return 0; }
    // Converts a typed text to a state or real-world value of parameter index; 0 on success.
    virtual long TranslateTextToState(unsigned long index, const OCFixedStringBase& text, double& state);
    virtual long TranslateTextToRealWorld(unsigned long index, const OCFixedStringBase& text, double& realWorld);
    // Makes the other setup active; true when the active setup changed.
    virtual bool ToggleActiveSetup();
    virtual void SetBypassSelf() {}
    virtual BUFFER_HEADER* SetMuteSelf(bool) { return nullptr; }
    virtual void SetBypassCoefsSelf() {}

protected:
    virtual long SetExecCallBackSelf(ExecCallBackType, long) { return 0; }
    virtual long TransportChangeSelf(bool playing, bool recording, long position, long tempo);
    virtual void CopySetupSelf(long, long) {}
    virtual long ChangeSampleRateSelf() { return 0; }
    virtual long FinishCreateSelf() { return 0; }
    virtual long InitDataSelf() { return 0; }
    virtual void InitProcessCodeSelf() {}
    virtual void SetTimeCodeDataSelf(sOrvantaTimeCodeType*) {}

public:
    virtual long MidiProcessInputSelf(orMIDI::OrvantaMidiEvent&, bool&) { return 0; }

protected:
    virtual void ChangeStreamOutInSizeSelf(long*) {}
    virtual void PreScanSelf(OrvantaSoundBuf*, long, long, char*, char*, ExternStruct*, sNativeShellInfo*) {}
    virtual void ActivatePluginSpecificToolBarSelf(const OCFixedStringBase&) {}
    virtual void SetTrimModeRatioSelf(double) {}
    virtual void SetTempoSelf() {}
    virtual void DisposeSelf() {}
    // The reaction to a change of parameter index: an update buffer chain, or null.
    OR_INTERNAL virtual BUFFER_HEADER* UpdateParamStateSelf(unsigned long) { return nullptr; }
    // The complete initial coefficient data, as a chain, or null.
    OR_INTERNAL virtual BUFFER_HEADER* InitCoefsSelf() { return nullptr; }
    // The initial state data, as a chain, or null.
    OR_INTERNAL virtual BUFFER_HEADER* InitStatesSelf() { return nullptr; }

public:
    // Refreshes meter parameter index.
    OR_INTERNAL virtual long UpdateMeterParamSelf(unsigned long) { return 0; }
    // Writes the initial state words at the destination; non-zero when it wrote them.
    OR_INTERNAL virtual long GetInitialStatesSelf(char*) { return 0; }

protected:
    virtual BUFFER_HEADER* DragParamSelf(unsigned long, double) { return nullptr; }

public:
    virtual BUFFER_HEADER* SetDelaySelf(long) { return nullptr; }
    virtual long GetDelayInfoSelf(OCDelayInfo*) const { return 0; }
    // The value text of parameter index at a state.
    virtual long TranslateParam(unsigned long index, double state, OCFixedStringBase& text);
    virtual long GetParamNumStates(unsigned long index);
    virtual long SetProcessActiveSelf(long) { return 0; }
    virtual long PrepareScaleFunctionsMapSelf(ScaleFunctionsMap&) { return 0; }
    virtual long PrepareMouseDeltaFunctionsMapSelf(MouseDeltaFunctionsMap&) { return 0; }
    virtual long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap&) { return 0; }
    virtual long PrepareDrawClassFactoryMapSelf(DrawClassFactoryMap&) { return 0; }
    virtual long PrepareParamExtensionFactoryMapSelf(ParamExtensionFactoryMap&) { return 0; }

protected:
    virtual void UpdateSkin() {}
    // Adjusts the process-code descriptions before the framework hands out process code.
    OR_INTERNAL virtual void UpdateProcessCodeDescsSelf() {}
    virtual long GetDefaultProcessorForComponentSelf(SProcessorSpec& spec);

public:
    // The meter word of a channel; with reset 1 the word is then set to resetValue.
    virtual long ReadVU(long channel, short reset, long resetValue);
    virtual double ReadVU(long channel, short reset, double resetValue);
    virtual void ReadMeterSelf(unsigned long, OCParamExtensionMeter*, double&) {}
    virtual long ResetAllClip();
    virtual long DumpAllExternals();
    virtual CPresetsManager* GetPresetsManager();
    virtual bool QueryPresetFilter(const CPresetInfo& preset);
    virtual bool QueryPresetFilterSelf(const CPresetInfo& preset);
    virtual long GetPluginDynamicFactoryPresetsDirectories(std::vector<OCDynamicFactoryPreset>&) { return -1; }
    virtual bool AllowLoadPresetToPlugin(const CPresetInfo& preset);
    virtual long LoadFromPresetSelf(orXML::CXMLElement&, EPluginSetup) { return 0; }
    virtual long LoadFromPresetSelf(CPresetInfo*, EPluginSetup) { return 0; }
    virtual long SaveToPresetSelf(orXML::CXMLElement&, EPluginSetup) { return 0; }
    virtual long SaveToPresetSelf(CPresetInfo*, EPluginSetup) { return 0; }
    virtual unsigned long GetNumChunks();
    virtual long SetChunk(unsigned index, OCMemObj& chunk);
    virtual long GetChunk(unsigned index, OCMemObj& chunk, bool forSave);
    virtual OCFourCC GetIndexedChunkID(unsigned index);
    virtual long GetChunkSize(unsigned index, bool forSave, unsigned long& size);
    virtual void GetMidiPortName(OCFixedString<255>& name) { name.clear(); }
    // The algorithm's idle task; visible is non-zero while the editor is shown.
    virtual long DoIdle(long visible);
    virtual long SetDefaultSkin();

protected:
    virtual long ReceiveMessageSelf(char*, OCFourCC) { return 0; }

public:
    // Builds the editor from the layout in the container; null when it cannot.
    virtual CStandardGUI_X* CreateGUI(OTResContainerType* guiContainer);
    virtual long InitDefaultGUISelf(CStandardGUI_X*) { return 0; }
    virtual long DefaultGUIFinishCreateSelf(CStandardGUI_X*) { return 0; }
    virtual long DestroyDefaultGUISelf(CStandardGUI_X*) { return 0; }

protected:
    virtual long DisplayMessageSelf(const char*) { return 0; }

public:
    // A control of a layout class the framework does not know; null for none.
    virtual cControl_X* CreateSpecificControls(CStandardGUI_X*, const OCFixedStringBase&) { return nullptr; }
    virtual long Locate(LocateInfo* info, long* xAddress, long* yAddress);
    virtual long SetSideChainNum(unsigned short) { return 0; }

    // Meter-listener operations the framework overrides (Meters_ExecuteTrim keeps its default).
    void UpdateMeterDisplay(unsigned long meter, OCParamExtensionMeter* extension) override;
    void ReadMeters(OCMeterManager::sMeter* meters, unsigned long count, bool reset) override;

    // ---- operations of the framework (non-virtual) ----
    long FinishCreate();
    void Dispose();
    bool IsFinishCreateDone() const;
    void SetSampleRate(long rate);
    long ChangeSampleRate(long rate);
    long SetExecCallBack(ExecCallBackType callBack, long refCon);
    long InitProcessCode();
    long InitData();
    BUFFER_HEADER* InitAlg(bool send);
    long SetProcessActive(long active);
    BUFFER_HEADER* SetBypass(short bypass);
    long SetMute(bool mute);
    void PreScanData(OrvantaSoundBuf* sound, long start, long count, char* a, char* b, ExternStruct* extern_,
                     sNativeShellInfo* shell);
    long TransportChange(bool playing, bool recording, long position, long tempo);
    long RetrieveQXProcessCode(ProcessorType processor, EOSType os, char* destination);
    long GetQXProcessSize(ProcessorType processor, EOSType os);

    // Parameters: the state of the active setup; storing a state calls UpdateParamStateSelf.
    double GetParamState(unsigned long index);
    BUFFER_HEADER* UpdateParamState(unsigned long index, double state);

    // Coefficient and state data for the host.
    long GetDSPCoefs(char* destination);
    long GetInitialStates(char* destination);
    BUFFER_HEADER* UpdateDSPCoefs(bool send);

    // Setups.
    OR_INTERNAL long GetActiveSetup() const { return activeSetup; }
    bool ChangeActiveSetup(long setup);
    // Copies one setup onto the other (calls CopySetupSelf).
    long CopySetup(long fromSetup, long toSetup);
    long LoadSetupFromBuffer(long* buffer, OCFourCC type, long size);
    long SaveSetupToBuffer(char* buffer, OCFourCC type);
    // Real-world values from low to high that the algorithm itself gives parameter index beyond
    // its scale: a loaded setup, chunk or preset keeps them. Any other loaded value outside the
    // scale's range is clamped to the range.
    void AllowRealWorldSpan(unsigned long index, double low, double high);

    long GetIOPortStatus(long port, unsigned long selector, long* status);
    long SetIOPortStatus(long port, unsigned long selector, long status);
    long MidiProcessInput(orMIDI::OrvantaMidiEvent& event);
    long ReceiveMessage(char* data, OCFourCC type);
    OR_INTERNAL orThread::ThreadMutexInited* GetProcessSemaphoreIDPtr() { return &algMutex; }

    // Process code and buffers.
    bool IsNative() const;
    // A new buffer of the framework: type, target, coefficient flag, start position, word count,
    // the external buffer's extra word. Null when it cannot be made.
    BUFFER_HEADER* NewBuffer(long type, long target, long isCoefficient, long startPosition, long wordCount,
                             long extraWord);
    // One chain carrying first, then second; either may be null.
    BUFFER_HEADER* ChainBufs(BUFFER_HEADER* first, BUFFER_HEADER* second);
    // Address of word index of a setup's coefficient block (active or bypass); the following
    // words lie behind it. Null for a setup or index outside the blocks.
    char* GetPointerToCoef(long setup, long index);
    char* GetPointerToBypassCoef(long setup, long index);
    // The record of external buffer index, or null.
    sEXT_BUFF* GetExternalBuffer(long index);
    OR_INTERNAL CProcessCodeManager& GetProcessCodeManager() { return processCodeManager; }
    OR_INTERNAL OCMeterManager& GetMeterManager() { return meterManager; }
    // Releases a meter level: the new level when it is above the previous one, else the
    // previous one falling by the release factor per tick of time.
    static double ReleaseVU(double level, double previous, double* time, double release, double);

    // Component and editor.
    OR_INTERNAL const OrvantaComponentInfo& GetCD() const { return componentInfo; }
    OR_INTERNAL long GetNumInputs() const { return inputCount; }
    OR_INTERNAL long GetNumOutputs() const { return outputCount; }
    OR_INTERNAL long GetSampleRate() const { return sampleRate; }
    OR_INTERNAL long GetDelaySamples() const { return delaySamples; }
    OR_INTERNAL long GetWordSize() const { return wordSize; }
    OR_INTERNAL short GetBypassState() const { return bypassState; }
    OR_INTERNAL long GetProcessActive() const { return processActive; }
    OR_INTERNAL void SetGUI(CStandardGUI_X* editor) { gui = editor; }
    OR_INTERNAL CStandardGUI_X* GetGUI() const { return gui; }

    // ---- inline accessors ----
    ExecCallBackType GetExecCallBack() { return execCallBack; }
    long GetlExecRefCon() { return execRefCon; }
    unsigned int GetUndoLevel() { return undoLevel; }
    void SetUndoLevel(unsigned int level) { undoLevel = level; }
    EUndoTypes GetUndoType() { return undoType; }
    void SetUndoType(EUndoTypes type) { undoType = type; }
    std::vector<sCONTROL_PARAM>* GetParamVector() { return &paramVector; }
    long GetCoefsNum() const { return coefsNum; }
    long GetStatesNum() const { return statesNum; }
    // Bytes of one setup's coefficient block and of the state block.
    long GetCoefsSize() const { return coefsNum * wordSize; }
    long GetStatesSize() const { return statesNum * wordSize; }
    short GetPresetResourceNumber() const { return presetResourceNumber; }
    OTResContainerType* GetPluginResContainerRef() const { return pluginResContainer; }
    unsigned int GetOptimalRefreshRate() const { return optimalRefreshRate; }

    bool IsTempoListener() { return HasCapability(eCapTempoListener); }
    bool IsMidiListener() { return HasCapability(eCapMidiListener); }
    bool IsMidiBroadcaster() { return HasCapability(eCapMidiBroadcaster); }
    bool IsTrackInfoListener() { return HasCapability(eCapTrackInfoListener); }
    bool IsBeatInfoListener() { return HasCapability(eCapBeatInfoListener); }
    bool IsUsesFunctionFromProcess() { return HasCapability(eCapUsesFunctionFromProcess); }
    bool IsUsesVecLibSetup() { return HasCapability(eCapUsesVecLibSetup); }
    bool CanProcessVarIO() { return HasCapability(eCapProcessVarIO); }

    // The algorithm's mutex: LockAlg waits, TryLockAlg never does.
    void LockAlg() { algMutex.obtain(); }
    void UnLockAlg() { algMutex.release(); }
    bool TryLockAlg() { return algMutex.tryobtain(); }

    // Write one value into word index of the active setup's coefficient block.
    void ConvertFracToCoefs(double value, long index) { fracConverter(value, GetPointerToCoef(activeSetup, index)); }
    void ConvertIntToCoefs(long value, long index) { intConverter(value, GetPointerToCoef(activeSetup, index)); }
    void ConvertFixToCoefs(long value, long index) {
        fixConverter(static_cast<double>(value), GetPointerToCoef(activeSetup, index));
    }
    void ConvertDFracToCoefs(double value, long index) {
        dfracConverter(value, GetPointerToCoef(activeSetup, index), 0);
    }

protected:
    OR_INTERNAL bool HasCapability(unsigned long mask) const { return (capabilityFlags & mask) != 0; }

    // ---- base state that the hooks read or set ----
    long sampleRate = 0;                 // Hz
    EPluginSetup activeSetup = eSetupA;  // receives changes; its coefficients are written
    short bypassState = 0;               // non-zero while bypassed
    long processActive = 0;              // non-zero while processing is active
    long wordSize = 4;                   // bytes per coefficient or state word
    long coefsStart = 0;                 // coefficient word 0 in the process code's memory
    long statesStart = 0;                // state word 0 in the process code's memory
    long bufferTarget = 0;               // passed unchanged to NewBuffer
    long delaySamples = 0;               // processing delay in samples
    long inputCount = 0;
    long outputCount = 0;

    ExecCallBackType execCallBack = nullptr;
    long execRefCon = 0;
    unsigned long capabilityFlags = 0;  // ECapability bits
    unsigned int undoLevel = 0;
    EUndoTypes undoType = eUndoNone;
    orThread::ThreadMutexInited algMutex;
    std::vector<sCONTROL_PARAM> paramVector;  // in parameter-index order
    long statesNum = 0;
    long coefsNum = 0;
    short presetResourceNumber = 0;
    FracConverter fracConverter = nullptr;
    FixConverter fixConverter = nullptr;
    IntConverter intConverter = nullptr;
    DFracConverter dfracConverter = nullptr;
    OTResContainerType* pluginResContainer = nullptr;
    unsigned int optimalRefreshRate = 0;

    OrvantaComponentInfo componentInfo;  // a copy of the host's
    CStandardGUI_X* gui = nullptr;       // the editor, not owned
    OCMeterManager meterManager;
    CProcessCodeManager processCodeManager;
    FrameworkState* framework = nullptr;  // owned by the framework library
};
