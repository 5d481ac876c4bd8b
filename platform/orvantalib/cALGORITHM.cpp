// The framework's algorithm base: life, definition data, parameters and setups. The process
// code and its buffers are in cALGORITHMProcessCode.cpp, saved setups and chunks in
// cALGORITHMPersist.cpp.
#include "cALGORITHM.h"

#include "OrvantaLayoutEditor.h"

#include "CXMLElement.h"
#include "OrvantaErrors.h"
#include "OrvantaExecCallback.h"
#include "OrvantaParameterList.h"
#include "OrvantaRandomSource.h"
#include "OrvantaResContainer.h"
#include "OrvantaScales.h"
#include "OrvantaStates.h"
#include "OrvantaWordConverters.h"
#include "OrvantaXMLDocument.h"
#include "OrvantaXMLValues.h"
#include "cALGORITHMFramework.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr OCFourCC kAlgorithmRecords = OUFourCC("XALG");
constexpr OCFourCC kParameterList = OUFourCC("XPRM");
constexpr OCFourCC kComponentDescriptions = OUFourCC("XCLI");
constexpr OCFourCC kPresets = OUFourCC("XPST");
constexpr OCFourCC kPluginInfo = OUFourCC("XINF");

// The running system, as the component descriptions name it.
constexpr const char* kRunningSystem = "Linux";
// What "ResBase" stands for: the per-processor process-code resources carry the ID 1000.
constexpr short kResourceBase = 1000;

// Guards the setup numbers that callers pass as long before they index the per-setup arrays.
bool IsSetupIndex(long setup) { return setup == eSetupA || setup == eSetupB; }

// Reads resource (type, id) of the container as an XML document. `required` decides whether a
// missing resource is an error.
long ReadResource(OTResContainerType* container, OCFourCC type, std::int32_t id, bool required,
                  orXML::CXMLElement& root, bool& found) {
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    found = false;
    const long result = RMGetResource(container, type, id, &bytes, &size);
    // A missing optional resource is a success with `found` still false, so callers must test
    // `found` before they use `root`.
    if (result == kOrvantaResourceNotFound && !required) return kOrvantaNoError;
    if (result != kOrvantaNoError) return result;
    // Set before parsing: a resource that is present but malformed gives an error even when it is
    // optional.
    found = true;
    return orXML::ReadDocument(bytes, size, root);
}

}  // namespace

// Picks all four word converters by host kind, so that every word of an instance is stored in one
// form. The container is only remembered here; FinishCreate reads from it, so it has to stay open
// until then.
cALGORITHM::cALGORITHM(OrvantaComponentInfo& info, OTResContainerType* container)
    : componentInfo(info), framework(new FrameworkState) {
    pluginResContainer = container;
    meterManager.SetListener(this);
    wordSize = 4;
    if (IsNative()) {
        fracConverter = orvanta::NativeFracConverter;
        fixConverter = orvanta::NativeFixConverter;
        intConverter = orvanta::NativeIntConverter;
        dfracConverter = orvanta::NativeDFracConverter;
    } else {
        fracConverter = orvanta::DspFracConverter;
        fixConverter = orvanta::DspFixConverter;
        intConverter = orvanta::DspIntConverter;
        dfracConverter = orvanta::DspDFracConverter;
    }
}

cALGORITHM::~cALGORITHM() {
    // The seed is filed under this object's address. If it stayed, a later instance placed at the
    // same address would draw the random numbers of this one's seed.
    orvanta::ForgetInstanceRandom(this);
    delete framework;
}

// Every host kind except eHostDSP counts as native.
bool cALGORITHM::IsNative() const { return componentInfo.hostKind != OrvantaComponentInfo::eHostDSP; }

bool cALGORITHM::IsFinishCreateDone() const { return framework->finishCreateDone; }

// Builds the instance from its resources in two phases: everything is read into locals first and
// moved into members only when all of it is good. An error before that point leaves the parameter
// list and process code choice as they were. After a success further calls do nothing; after a
// failure the whole sequence can run again.
long cALGORITHM::FinishCreate() {
    if (framework->finishCreateDone) return kOrvantaNoError;
    if (pluginResContainer == nullptr) return kOrvantaNoContainer;
    const OCFourCC subComponent = componentInfo.subComponentCode;
    bool found = false;

    // Algorithm records: the entries that apply to the sub-component, later ones standing.
    orXML::CXMLElement records;
    long result = ReadResource(pluginResContainer, kAlgorithmRecords, 1001, true, records, found);
    if (result != kOrvantaNoError) return result;
    if (records.GetName().compare("cALGORITHMs") != 0) return kOrvantaXMLUnexpected;
    // Starts from the current level, so records without an UndoLevel keep it. The type starts at
    // 0, which the preset filter takes as matching every preset.
    unsigned int newUndoLevel = undoLevel;
    OCFourCC newAlgType = 0;
    OCFixedString<63> newAlgName;
    OCFixedString<63> newPluginName;
    for (unsigned long i = 0; i < records.GetNumChildren(); ++i) {
        const orXML::CXMLElement& record = *records.GetChild(i);
        // Records for other sub-components are skipped. Among those that apply, a later one
        // replaces only the fields it contains: if the first gives UndoLevel and AlgName and the
        // second only AlgName, the first one's UndoLevel stands.
        if (record.GetName().compare("cALGORITHM") != 0 || !orvanta::AppliesTo(record, subComponent)) continue;
        if (const orXML::CXMLElement* level = record.FindChild("UndoLevel")) {
            long value = 0;
            // A negative level is refused, since the cast to unsigned would turn it into a huge
            // one.
            if (!orXML::ParseLong(level->GetText(), value) || value < 0) return kOrvantaBadDefinition;
            newUndoLevel = static_cast<unsigned int>(value);
        }
        if (const orXML::CXMLElement* type = record.FindChild("AlgType"))
            if (!orXML::ParseFourCC(type->GetText(), newAlgType)) return kOrvantaBadDefinition;
        if (const orXML::CXMLElement* name = record.FindChild("AlgName"))
            newAlgName = std::string(orXML::Trimmed(name->GetText())).c_str();
        if (const orXML::CXMLElement* name = record.FindChild("PluginName"))
            newPluginName = std::string(orXML::Trimmed(name->GetText())).c_str();
    }

    // Registration: the framework's own scales and display functions first, so the algorithm's
    // hooks can add to them or replace them.
    ScaleFunctionsMap scales;
    DisplayFunctionsMap displays;
    DrawClassFactoryMap drawClasses;
    MouseDeltaFunctionsMap mouseDeltas;
    ParamExtensionFactoryMap extensions;
    orvanta::AddFrameworkScales(scales);
    orvanta::AddFrameworkDisplayFunctions(displays);
    // Any nonzero result of a hook ends the creation and is returned unchanged.
    if ((result = PrepareScaleFunctionsMapSelf(scales)) != 0) return result;
    if ((result = PrepareDisplayFunctionsMapSelf(displays)) != 0) return result;
    if ((result = PrepareDrawClassFactoryMapSelf(drawClasses)) != 0) return result;
    if ((result = PrepareMouseDeltaFunctionsMapSelf(mouseDeltas)) != 0) return result;
    if ((result = PrepareParamExtensionFactoryMapSelf(extensions)) != 0) return result;

    // The parameter list.
    orXML::CXMLElement list;
    result = ReadResource(pluginResContainer, kParameterList, 1000, true, list, found);
    if (result != kOrvantaNoError) return result;
    std::vector<sCONTROL_PARAM> params;
    // The scale and display maps have to be complete by now, because the parameter list is read
    // against them.
    result = orvanta::ReadParameterList(list, subComponent, scales, displays, params, nullptr);
    if (result != kOrvantaNoError) return result;

    // The process code for this component and host kind.
    orXML::CXMLElement defaults;
    orXML::CXMLElement product;
    bool hasProduct = false;
    result = ReadResource(pluginResContainer, kComponentDescriptions, 1000, true, defaults, found);
    if (result != kOrvantaNoError) return result;
    result = ReadResource(pluginResContainer, kComponentDescriptions, 1001, false, product, hasProduct);
    if (result != kOrvantaNoError) return result;
    orvanta::ProcessCodeSelection selection;
    result = orvanta::SelectProcessCode(defaults, hasProduct ? &product : nullptr, subComponent,
                                        IsNative() ? orvanta::kHostRealTimeNative : orvanta::kHostDSP, kRunningSystem,
                                        kResourceBase, selection, nullptr);
    if (result != kOrvantaNoError) return result;

    // Plug-in information and factory presets are optional; the presets are read last, since the
    // manager takes them over as soon as they read.
    orXML::CXMLElement infoTree;
    result = ReadResource(pluginResContainer, kPluginInfo, 1000, false, infoTree, found);
    if (result != kOrvantaNoError) return result;
    COrvantaInfo info;
    const bool hasInfo = found;
    if (hasInfo) {
        info.ReadFromXML(&infoTree);
        // Falls back to kOrvantaBadDefinition when the information is invalid but carries no error
        // code; returning its 0 would look like success.
        if (!info.IsValid()) return info.GetError() != 0 ? info.GetError() : kOrvantaBadDefinition;
    }
    orXML::CXMLElement presetTree;
    result = ReadResource(pluginResContainer, kPresets, 1000, false, presetTree, found);
    if (result != kOrvantaNoError) return result;
    if (found && (result = framework->presets.ReadFromXML(presetTree)) != kOrvantaNoError) return result;

    // Everything read: take it over.
    undoLevel = newUndoLevel;
    framework->algType = newAlgType;
    framework->algName = newAlgName;
    framework->pluginName = newPluginName;
    // The previous list moves into the local and is freed on return.
    paramVector.swap(params);
    framework->selection = selection;
    framework->info = info;
    framework->hasInfo = hasInfo;
    processCodeManager.SetResBase(kResourceBase);
    // Leaves exactly one descriptor, also when an earlier attempt already stored one.
    processCodeManager.ProcCodeDescs().assign(1, selection.descriptor);
    statesNum = selection.states;
    coefsNum = selection.coefs;
    // One status per port, all starting at 0: two inputs and two outputs give ports 0 to 3.
    // Negative counts are taken as none, since their cast to size_t would ask for an enormous
    // list.
    framework->portStatus.assign(static_cast<std::size_t>(inputCount > 0 ? inputCount : 0) +
                                     static_cast<std::size_t>(outputCount > 0 ? outputCount : 0),
                                 0);

    // One meter record per parameter that is not saved (the meters), in parameter order.
    meterManager.Meters().clear();
    // The list was cleared first, so a repeated attempt does not add the meters twice. Each record
    // keeps its parameter's index, which ties it to paramVector in its present order.
    for (std::size_t i = 0; i < paramVector.size(); ++i) {
        if (!paramVector[i].flags.Test(eParamFlagNotSavable)) continue;
        OCMeterManager::sMeter meter{};
        // A meter is a peak meter only if it displays with DisplayVuHold and its scale is not
        // "linear"; every other combination is a level meter.
        meter.meterType = paramVector[i].displayFunctionName.compare("DisplayVuHold") == 0 &&
                                  paramVector[i].scaleType.compare("linear") != 0
                              ? OCMeterManager::eMeterPeak
                              : OCMeterManager::eMeterLevel;
        meter.channel = -1;
        meter.parameterIndex = static_cast<long>(i);
        meterManager.AddMeter(meter);
    }

    // Runs last, so the algorithm's hook finds parameters, process code choice, ports and meters
    // in place. If it fails, those members keep their new values but the instance does not count
    // as finished.
    result = FinishCreateSelf();
    if (result != kOrvantaNoError) return result;
    framework->finishCreateDone = true;
    return kOrvantaNoError;
}

// The algorithm's hook runs first, while the framework's buffers still exist. The host is asked to
// release the process code only if it was made ready, and clearing the flag keeps a second call
// from releasing it again. The framework state itself lives on until the destructor.
void cALGORITHM::Dispose() {
    DisposeSelf();
    if (execCallBack != nullptr && framework->processCodeReady)
        execCallBack(kOrvantaExecReleaseProcessCode, execRefCon, nullptr, nullptr, nullptr);
    framework->processCodeReady = false;
    framework->dataReady = false;
    framework->buffers.clear();
}

void cALGORITHM::ReadFromXML(const orXML::CXMLElement* const element) {
    // The parameters of both setups, as WriteToXML gives them; anything that does not fit the
    // parameter list is ignored whole.
    if (element == nullptr || element->GetName().compare("cALGORITHM") != 0) return;
    // Four numbers per parameter: a state and a real-world value for each of the two setups. They
    // are collected here so that a bad number in the second setup cannot leave the first one half
    // applied.
    std::vector<double> values(paramVector.size() * 4, 0.0);
    for (int setup = 0; setup < kNumPluginSetups; ++setup) {
        // The blocks are found by position, not by their names: child 0 is setup A and child 1 is
        // setup B.
        const orXML::CXMLElement* block = element->GetChild(static_cast<unsigned long>(setup));
        if (block == nullptr) return;
        const std::vector<std::string> pieces = orXML::SplitList(block->GetText(), 0);
        // Three parameters need exactly six numbers per setup. The second setup's numbers then
        // start at values[6].
        if (pieces.size() != paramVector.size() * 2) return;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (!orXML::ParseDouble(pieces[i], values[static_cast<std::size_t>(setup) * pieces.size() + i])) return;
    }
    for (int setup = 0; setup < kNumPluginSetups; ++setup)
        for (std::size_t i = 0; i < paramVector.size(); ++i) {
            sCONTROL_PARAM& param = paramVector[i];
            // The same layout as the parsing loop fills: with three parameters, parameter 2 of the
            // second setup is at (3 + 2) * 2 = 10, its real-world value at 11.
            const double* at = &values[(static_cast<std::size_t>(setup) * paramVector.size() + i) * 2];
            if (param.flags.Test(eParamFlagNotSavable)) {
                param.value[setup] = at[0];
                // The value array holds the states of both setups at 0 and 1 and their real-world
                // values at 2 and 3, hence the offset of 2.
                param.value[setup + 2] = at[1];
            } else {
                orvanta::StoreLoadedValue(*this, i, static_cast<EPluginSetup>(setup), at[0], at[1]);
            }
            param.updateFlag = 3;
        }
}

orXML::CXMLElement* cALGORITHM::WriteToXML(orXML::CXMLElement* element) const {
    if (element == nullptr) return nullptr;
    element->SetName("cALGORITHM");
    // Old children have to go, because ReadFromXML takes the first two children as the setups.
    element->RemoveChildren();
    for (int setup = 0; setup < kNumPluginSetups; ++setup) {
        std::string text;
        char number[40];
        for (const sCONTROL_PARAM& param : paramVector) {
            for (double value : {param.value[setup], param.value[setup + 2]}) {
                // 17 significant digits bring a finite double back exactly. The longest such
                // number takes 24 characters, so with the blank and the terminator it fits the 40
                // bytes. The blank separates the pieces for SplitList.
                std::snprintf(number, sizeof number, "%.17g ", value);
                text += number;
            }
        }
        element->AddChild(setup == eSetupA ? "SetupA" : "SetupB")->SetText(text);
    }
    return element;
}

OCAlgorithmBroadcaster* cALGORITHM::Broadcaster() { return &framework->broadcaster; }

// ---- parameters ----

double cALGORITHM::GetParamState(unsigned long index) {
    // An index out of range reads as 0.0, which cannot be told from a parameter at state 0.
    if (index >= paramVector.size()) return 0.0;
    return paramVector[index].value[activeSetup];
}

// Changes one parameter of the active setup and returns the chain that the algorithm's hook builds
// for it. The state is stored first, since the real-world value and then the text are derived from
// it; the hook and the listeners run after that and so see the finished parameter.
BUFFER_HEADER* cALGORITHM::UpdateParamState(unsigned long index, double state) {
    // A state that is not a number has to be caught here: both comparisons in the clamp are false
    // for it, so it would pass through unchanged.
    if (index >= paramVector.size() || std::isnan(state)) return nullptr;
    state = OrvantaClampState(state);
    sCONTROL_PARAM& param = paramVector[index];
    param.value[activeSetup] = state;
    param.UpdateRealWorldFromState(activeSetup);
    param.UpdateValueString(activeSetup);
    param.updateFlag = 3;
    framework->buffers.clear();  // the previous round's chains are done with
    BUFFER_HEADER* chain = UpdateParamStateSelf(index);
    framework->broadcaster.PresetModified(activeSetup);
    return chain;
}

long cALGORITHM::TranslateTextToRealWorld(unsigned long index, const OCFixedStringBase& text, double& realWorld) {
    if (index >= paramVector.size()) return kOrvantaBadIndex;
    double value = 0.0;
    // The whole text must be a number: "-6.5" is read, while "-6.5 dB" is refused. `realWorld` is
    // left alone on failure.
    if (!orXML::ParseDouble(text.c_str(), value)) return kOrvantaBadDefinition;
    // For parameters with this flag, typing 6 means -6; a typed -6 stays as it is.
    if (value > 0.0 && paramVector[index].flags.Test(eParamFlagPositiveTextEntryToNegative)) value = -value;
    realWorld = value;
    return kOrvantaNoError;
}

long cALGORITHM::TranslateTextToState(unsigned long index, const OCFixedStringBase& text, double& state) {
    double realWorld = 0.0;
    const long result = TranslateTextToRealWorld(index, text, realWorld);
    if (result != kOrvantaNoError) return result;
    // The state is not clamped here; UpdateParamState does that when the state is applied.
    state = paramVector[index].RealWorldToState(realWorld);
    return kOrvantaNoError;
}

long cALGORITHM::TranslateParam(unsigned long index, double state, OCFixedStringBase& text) {
    if (index >= paramVector.size()) return kOrvantaBadIndex;
    paramVector[index].TranslateValueString(state, text);
    return kOrvantaNoError;
}

long cALGORITHM::GetParamNumStates(unsigned long index) {
    return index < paramVector.size() ? paramVector[index].numStates : 0;
}

// ---- setups ----

bool cALGORITHM::ChangeActiveSetup(long setup) {
    // False also means that the setup is already active; in that case nothing is updated or
    // announced.
    if (!IsSetupIndex(setup) || setup == activeSetup) return false;
    // Has to change before the update and the broadcast below, so that listeners asking for
    // parameter states get those of the new setup.
    activeSetup = static_cast<EPluginSetup>(setup);
    for (sCONTROL_PARAM& param : paramVector) param.updateFlag = 3;
    UpdateDSPCoefs(true);
    framework->broadcaster.ActiveSetupChanged(activeSetup);
    return true;
}

bool cALGORITHM::ToggleActiveSetup() { return ChangeActiveSetup(activeSetup == eSetupA ? eSetupB : eSetupA); }

long cALGORITHM::CopySetup(long fromSetup, long toSetup) {
    if (!IsSetupIndex(fromSetup) || !IsSetupIndex(toSetup)) return kOrvantaBadSetup;
    // Copying a setup onto itself succeeds without calling the hook or the listeners.
    if (fromSetup == toSetup) return kOrvantaNoError;
    for (sCONTROL_PARAM& param : paramVector) {
        // From setup 0 to setup 1 this copies value[0] to value[1] and value[2] to value[3]. The
        // real-world value is copied along with the state, not computed again.
        param.value[toSetup] = param.value[fromSetup];
        param.value[toSetup + 2] = param.value[fromSetup + 2];
        param.disabledMode[toSetup] = param.disabledMode[fromSetup];
        param.updateFlag = 3;
    }
    // The stored coefficient and bypass blocks belong to the setup's values and go with them,
    // before the algorithm's hook copies what it keeps itself.
    framework->coefBlocks[toSetup] = framework->coefBlocks[fromSetup];
    framework->bypassBlocks[toSetup] = framework->bypassBlocks[fromSetup];
    CopySetupSelf(fromSetup, toSetup);
    // Only a copy into the active setup changes what is in use; a copy into the other one takes
    // effect when ChangeActiveSetup switches to it.
    if (toSetup == activeSetup) UpdateDSPCoefs(true);
    framework->broadcaster.PresetModified(static_cast<EPluginSetup>(toSetup));
    return kOrvantaNoError;
}

// ---- host requests that reach hooks ----

long cALGORITHM::SetProcessActive(long active) {
    // Recorded before the hook runs, and kept even if the hook returns an error.
    processActive = active;
    return SetProcessActiveSelf(active);
}

void cALGORITHM::PreScanData(OrvantaSoundBuf* sound, long start, long count, char* a, char* b, ExternStruct* extern_,
                             sNativeShellInfo* shell) {
    PreScanSelf(sound, start, count, a, b, extern_, shell);
}

long cALGORITHM::TransportChangeSelf(bool, bool, long, long) { return kOrvantaNoError; }

long cALGORITHM::TransportChange(bool playing, bool recording, long position, long tempo) {
    return TransportChangeSelf(playing, recording, position, tempo);
}

long cALGORITHM::GetIOPortStatus(long port, unsigned long, long* status) {
    if (status == nullptr) return kOrvantaNullArgument;
    // The sign is tested first, because the cast would turn a negative port into a huge index.
    // FinishCreate sets the length of this list.
    if (port < 0 || static_cast<std::size_t>(port) >= framework->portStatus.size()) return kOrvantaBadIndex;
    *status = framework->portStatus[static_cast<std::size_t>(port)];
    return kOrvantaNoError;
}

long cALGORITHM::SetIOPortStatus(long port, unsigned long, long status) {
    if (port < 0 || static_cast<std::size_t>(port) >= framework->portStatus.size()) return kOrvantaBadIndex;
    framework->portStatus[static_cast<std::size_t>(port)] = status;
    return kOrvantaNoError;
}

long cALGORITHM::MidiProcessInput(orMIDI::OrvantaMidiEvent& event) {
    bool passOn = false;
    return MidiProcessInputSelf(event, passOn);
}

long cALGORITHM::ReceiveMessage(char* data, OCFourCC type) { return ReceiveMessageSelf(data, type); }

// While the editor is shown, its idle reads the meters from the process code, so that the
// meter controls follow them at the idle rate.
long cALGORITHM::DoIdle(long visible) { return visible != 0 ? meterManager.ReadFromDSP() : kOrvantaNoError; }
long cALGORITHM::SetDefaultSkin() { return kOrvantaNoError; }

// The editor is built by the editor layer, which this library does not carry.
// The editor of the layout XGUI 1000 in the container, for the instance's sub-component.
CStandardGUI_X* cALGORITHM::CreateGUI(OTResContainerType* guiContainer) {
    // Without a container there is no editor and the result is null.
    return guiContainer != nullptr ? OrvantaLayoutEditor::Create(*this, guiContainer) : nullptr;
}

long cALGORITHM::Locate(LocateInfo*, long* xAddress, long* yAddress) {
    // Both outputs are checked before either is written, so a failed call changes nothing.
    if (xAddress == nullptr || yAddress == nullptr) return kOrvantaNullArgument;
    *xAddress = statesStart;
    *yAddress = coefsStart;
    return kOrvantaNoError;
}

// ---- presets ----

CPresetsManager* cALGORITHM::GetPresetsManager() { return &framework->presets; }

bool cALGORITHM::QueryPresetFilterSelf(const CPresetInfo& preset) {
    // An algorithm without a type, which is what remains when no applying record gives an AlgType,
    // accepts every preset; otherwise the types must be equal.
    return framework->algType == 0 || preset.GetGenericType() == framework->algType;
}

bool cALGORITHM::QueryPresetFilter(const CPresetInfo& preset) { return QueryPresetFilterSelf(preset); }

// Asks the same filter as QueryPresetFilter, so a change to the filter hook also decides which
// presets may be loaded.
bool cALGORITHM::AllowLoadPresetToPlugin(const CPresetInfo& preset) { return QueryPresetFilter(preset); }
