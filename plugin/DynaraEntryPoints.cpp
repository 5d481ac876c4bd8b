// The entry points of the instance lifecycle and the algorithm. Each checks the record and the
// pointers it writes through, forwards to the algorithm or its meter manager and returns the
// result; the ones that keep their own logic follow the call orders the host relies on.
#include "DynaraEntryPoints.h"

#include "CStandardGUI_X.h"
#include "OrvantaErrors.h"
#include "OrvantaPluginInfo.h"
#include "OrvantaResContainer.h"
#include "cDynara_ALG.h"

namespace {
// Tells the host that there is nothing to give back: a null destination, a zero size, no initial
// states or an active setup that is neither A nor B.
constexpr long kNothingToHandOver = -1;

// The algorithm of a record that the host has created, or null.
cALGORITHM* AlgorithmOf(PluginInstance* instance) { return instance != nullptr ? instance->algorithm : nullptr; }

// What a call without a created instance answers: no record at all, or one with no algorithm.
long MissingAlgorithm(PluginInstance* instance) {
    return instance == nullptr ? kOrvantaNullArgument : kOrvantaNotInitialised;
}
}  // namespace

extern "C" {

long OP_CreateInstance(PluginInstance* instance) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    // The container comes first because the algorithm is built on it, and it is detached again on
    // both failure paths below.
    RMAttachResContainer(instance->pluginModuleRef, &instance->algContainer, 0);
    cDynara_ALG* algorithm = CreateAlgInstance(instance->componentInfo, instance->algContainer);
    if (algorithm == nullptr) {
        instance->algorithm = nullptr;
        RMDetachResContainer(&instance->algContainer);
        return kOrvantaOutOfMemory;
    }
    // Stored before FinishCreate, so a call on this record made while that runs already finds the
    // algorithm.
    instance->algorithm = algorithm;
    const long result = algorithm->FinishCreate();
    if (result == 0) {
        return 0;
    }
    // A failed finish undoes the steps in reverse: the algorithm goes before its container. The
    // cleared field makes later calls answer kOrvantaNotInitialised and leaves OP_DeleteInstance
    // nothing to delete twice.
    delete instance->algorithm;
    instance->algorithm = nullptr;
    RMDetachResContainer(&instance->algContainer);
    return result;
}

long OP_DeleteInstance(PluginInstance* instance) {
    if (instance == nullptr) {
        return 0;
    }
    // The order of the tear-down matters: the algorithm is told to dispose while the editor still
    // exists, then the editor and its container go, then the algorithm and its container. The null
    // tests let a partly built record be deleted too.
    if (instance->algorithm != nullptr) {
        instance->algorithm->Dispose();
    }
    if (CStandardGUI_X* editor = instance->gui) {
        if (instance->algorithm != nullptr && instance->algorithm->GetGUI() == editor) {
            instance->algorithm->SetGUI(nullptr);  // the algorithm must not keep a deleted editor
        }
        delete editor;
        instance->gui = nullptr;
    }
    // An editor that was never disposed leaves its container attached.
    RMDetachResContainer(&instance->guiContainer);
    // Deleted after the editor, which received a pointer to it through SetAlg, and before the
    // container it was created from.
    if (instance->algorithm != nullptr) {
        delete instance->algorithm;
        instance->algorithm = nullptr;
    }
    RMDetachResContainer(&instance->algContainer);
    return 0;
}

long OP_InitAlgToHardware(PluginInstance* instance, DynaraExecCallBack callBack, long refCon, long sampleRate) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // Rate, callback, process code and data follow one another in this order. The first non-zero
    // result ends the sequence, and the steps already taken, the new sample rate among them, are
    // not undone here.
    algorithm->SetSampleRate(sampleRate);
    long result = algorithm->SetExecCallBack(callBack, refCon);
    if (result != 0) {
        return result;
    }
    result = algorithm->InitProcessCode();
    if (result != 0) {
        return result;
    }
    return algorithm->InitData();
}

long OP_UpdatePar(PluginInstance* instance, unsigned long index, long value, BUFFER_HEADER** update) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // The parameter is updated even if the caller passes no update pointer; the chain of blocks is
    // then just not handed back.
    BUFFER_HEADER* chain = algorithm->UpdateParamState(index, static_cast<double>(value));
    if (update != nullptr) {
        *update = chain;
    }
    return 0;
}

long OP_LocateDSP(PluginInstance* instance, LocateInfo* info, long* xAddress, long* yAddress) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // Processing is switched on only after a successful locate; on failure this function leaves
    // the active state alone.
    const long result = algorithm->Locate(info, xAddress, yAddress);
    if (result == 0) {
        algorithm->SetProcessActive(1);
    }
    return result;
}

long OP_ProcessFunctionLock(PluginInstance* instance, bool obtain) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // The lock spans two separate calls: one with obtain set takes the semaphore, and a later one
    // with obtain false gives it back. The caller must pair them.
    if (obtain) {
        algorithm->GetProcessSemaphoreIDPtr()->obtain();
    } else {
        algorithm->GetProcessSemaphoreIDPtr()->release();
    }
    return 0;
}

long OP_GetQXProcessSize(PluginInstance* instance, ProcessorType processor, EOSType os, long* size) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // The size is stored even when it is zero, and the result then becomes -1. Passing null for
    // size turns the call into a plain test of whether there is code for this processor and os.
    const long bytes = algorithm->GetQXProcessSize(processor, os);
    if (size != nullptr) {
        *size = bytes;
    }
    return bytes != 0 ? 0 : kNothingToHandOver;
}

long OP_SaveStatesToBuffer(PluginInstance* instance, char* destination) {
    // Tested before the record, so a null destination gives -1 even when the record is null as
    // well.
    if (destination == nullptr) {
        return kNothingToHandOver;
    }
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // GetInitialStates counts the other way round: non-zero means success here and is turned into
    // zero.
    return algorithm->GetInitialStates(destination) != 0 ? 0 : kNothingToHandOver;
}

long OP_SetActiveSetupType(PluginInstance* instance, OCFourCC setup) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // A code other than the two known ones leaves -1, which is passed on as it is; the host gets
    // zero in that case too.
    long index = -1;
    if (setup == kSetupACode) {
        index = eSetupA;
    } else if (setup == kSetupBCode) {
        index = eSetupB;
    }
    // The editor is told only when the algorithm reports a change. The call stands first in the
    // condition, so the setup is switched with or without an editor.
    if (algorithm->ChangeActiveSetup(index) && instance->gui != nullptr) {
        instance->gui->HostSetupChanged(-1);
    }
    return 0;
}

long OP_GetActiveSetupType(PluginInstance* instance, OCFourCC* setup) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    if (setup == nullptr) {
        return kOrvantaNullArgument;
    }
    // The caller's variable is written only for setup A or B; other values give -1 and leave it
    // alone.
    const long active = algorithm->GetActiveSetup();
    if (active != eSetupA && active != eSetupB) {
        return kNothingToHandOver;
    }
    *setup = active == eSetupA ? kSetupACode : kSetupBCode;
    return 0;
}

long OP_GetChunkSize(PluginInstance* instance, unsigned long* size, bool forSave, unsigned index) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // A missing algorithm is reported ahead of a null size. The size is then zeroed, so it is
    // defined even if GetChunkSize fails before storing one.
    if (size == nullptr) {
        return kOrvantaNullArgument;
    }
    *size = 0;
    return algorithm->GetChunkSize(index, forSave, *size);
}

// The record is not looked at, so a null one gives zero as well.
long OP_InitProcessing(PluginInstance* /*instance*/) { return 0; }

long OP_SetProcessActive(PluginInstance* instance, long active) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    algorithm->SetProcessActive(active);
    return 0;
}

long OP_ChangeSampleRate(PluginInstance* instance, long sampleRate) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    // Unlike OP_InitAlgToHardware, which sets the rate and then starts the process code step by
    // step, this leaves the whole change to the algorithm and returns its result.
    return algorithm != nullptr ? algorithm->ChangeSampleRate(sampleRate) : MissingAlgorithm(instance);
}

long OP_SetBypass(PluginInstance* instance, short bypass) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    algorithm->SetBypass(bypass);  // the host receives the bypass block through the framework
    return 0;
}

long OP_SetMute(PluginInstance* instance, bool mute) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    return algorithm != nullptr ? algorithm->SetMute(mute) : MissingAlgorithm(instance);
}

long OP_PreScan(PluginInstance* instance, OrvantaSoundBuf* sound, long start, long count, char* a, char* b,
                ExternStruct* externData, sNativeShellInfo* shell) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // The arguments go through as given, and the host gets zero since no result is taken from the
    // scan.
    algorithm->PreScanData(sound, start, count, a, b, externData, shell);
    return 0;
}

long OP_TransportChange(PluginInstance* instance, bool playing, bool recording, long position, long tempo) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    algorithm->TransportChange(playing, recording, position, tempo);
    return 0;
}

long OP_RetrieveQXProcessCode(PluginInstance* instance, ProcessorType processor, EOSType os, char* destination) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    // The destination must have room for the code of this processor and os; OP_GetQXProcessSize
    // gives the size in bytes for the same pair.
    return algorithm != nullptr ? algorithm->RetrieveQXProcessCode(processor, os, destination)
                                : MissingAlgorithm(instance);
}

long OP_GetParamState(PluginInstance* instance, unsigned long index, double* state) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    if (state == nullptr) {
        return kOrvantaNullArgument;
    }
    *state = algorithm->GetParamState(index);
    return 0;
}

long OP_MetersGetValue(PluginInstance* instance, unsigned long meter, double* value, long* clipped) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    // The meter manager receives both pointers as they are; OP_MetersGetInfo below has to test its
    // own, because it dereferences it.
    return algorithm != nullptr ? algorithm->GetMeterManager().GetMeterValue(meter, value, clipped)
                                : MissingAlgorithm(instance);
}

long OP_MetersGetInfo(PluginInstance* instance, unsigned long meter, OrvantaMeterInfo* info) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    if (info == nullptr) {
        return kOrvantaNullArgument;
    }
    return algorithm->GetMeterManager().GetMeterInfo(meter, *info);
}

long OP_MetersResetClip(PluginInstance* instance, unsigned long meter) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    return algorithm != nullptr ? algorithm->GetMeterManager().ResetClip(meter) : MissingAlgorithm(instance);
}

long OP_MetersReadFromDSP(PluginInstance* instance) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    return algorithm != nullptr ? algorithm->GetMeterManager().ReadFromDSP() : MissingAlgorithm(instance);
}

long OP_InitAlg(PluginInstance* instance) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    algorithm->InitAlg(true);
    return 0;
}

long OP_SaveCoefsToBuffer(PluginInstance* instance, char* destination) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    // No length is passed, so the destination must have room for all the coefficients the
    // algorithm writes.
    return algorithm != nullptr ? algorithm->GetDSPCoefs(destination) : MissingAlgorithm(instance);
}

long OP_UpdateAlg(PluginInstance* instance) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    algorithm->UpdateDSPCoefs(true);
    return 0;
}

long OP_LoadFromBuffer(PluginInstance* instance, long* buffer, OCFourCC type, long size) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    return algorithm != nullptr ? algorithm->LoadSetupFromBuffer(buffer, type, size) : MissingAlgorithm(instance);
}

long OP_SaveToBuffer(PluginInstance* instance, char* buffer, OCFourCC type) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    // Again without a length: the buffer must have room for a whole setup of this type, whereas
    // OP_LoadFromBuffer is given the size.
    return algorithm != nullptr ? algorithm->SaveSetupToBuffer(buffer, type) : MissingAlgorithm(instance);
}

long OP_GetNumChunks(PluginInstance* instance, unsigned long* count) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    if (count == nullptr) {
        return kOrvantaNullArgument;
    }
    *count = algorithm->GetNumChunks();
    return 0;
}

long OP_GetChunk(PluginInstance* instance, unsigned index, OCMemObj* chunk, bool forSave) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // The chunk is dereferenced for the call, so null is answered here; a missing algorithm has
    // been reported before it.
    return chunk != nullptr ? algorithm->GetChunk(index, *chunk, forSave) : kOrvantaNullArgument;
}

long OP_SetChunk(PluginInstance* instance, unsigned index, OCMemObj* chunk) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    return chunk != nullptr ? algorithm->SetChunk(index, *chunk) : kOrvantaNullArgument;
}

long OP_GetIOPortStatus(PluginInstance* instance, long port, unsigned long selector, long* status) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    return algorithm != nullptr ? algorithm->GetIOPortStatus(port, selector, status) : MissingAlgorithm(instance);
}

long OP_SetIOPortStatus(PluginInstance* instance, long port, unsigned long selector, long status) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    return algorithm != nullptr ? algorithm->SetIOPortStatus(port, selector, status) : MissingAlgorithm(instance);
}

long OP_GetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long* value) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    // Needs just the record, not an algorithm, so the request is passed on even before
    // OP_CreateInstance or after a failed one; the same holds for OP_SetPluginInfo.
    return GetPluginInfo(*instance, selector, index, value);
}

long OP_SetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long value, char* data) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    return SetPluginInfo(*instance, selector, index, value, data);
}

long OP_ProcessMidi(PluginInstance* instance, orMIDI::OrvantaMidiEvent* event) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    if (algorithm == nullptr) {
        return MissingAlgorithm(instance);
    }
    // A null event is ignored and gives zero, unlike a null chunk, which is an error.
    if (event != nullptr) {
        algorithm->MidiProcessInput(*event);
    }
    return 0;
}

long OP_ReceiveMessage(PluginInstance* instance, char* data, OCFourCC type) {
    cALGORITHM* algorithm = AlgorithmOf(instance);
    // What the data means is left to the algorithm; the type code travels with it untouched.
    return algorithm != nullptr ? algorithm->ReceiveMessage(data, type) : MissingAlgorithm(instance);
}

}  // extern "C"
