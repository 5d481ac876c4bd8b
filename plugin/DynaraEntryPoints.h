// The entry points of the instance lifecycle and the algorithm, exported under their plain names.
// The host shell calls each with the instance's record first. Every result is a long: 0 for
// success, -1 in the three cases named below, otherwise the framework's code passed through.
#pragma once

#include "BUFFER_HEADER.h"
#include "OCFourCC.h"
#include "OCMeterManager.h"
#include "OrvantaExport.h"
#include "OrvantaForward.h"
#include "OrvantaMidiEvent.h"
#include "PluginInstance.h"
#include "ProcessorType.h"

// The host's execution callback: selector, reference constant, three arguments.
using DynaraExecCallBack = long (*)(long, long, void*, void*, void*);

extern "C" {
// Opens the algorithm's resource container, makes the algorithm and finishes its creation; a
// failure leaves the record with no algorithm and the container closed.
OR_EXPORT long OP_CreateInstance(PluginInstance* instance);
// Disposes and deletes the algorithm and the editor, closes the algorithm's container. Always 0.
OR_EXPORT long OP_DeleteInstance(PluginInstance* instance);
// Sample rate, execution callback, process code and data, in this order; stops at the first failure.
OR_EXPORT long OP_InitAlgToHardware(PluginInstance* instance, DynaraExecCallBack callBack, long refCon,
                                    long sampleRate);
// Stores the parameter's new state; *update receives the coefficient update chain, or null.
OR_EXPORT long OP_UpdatePar(PluginInstance* instance, unsigned long index, long value, BUFFER_HEADER** update);
OR_EXPORT long OP_LocateDSP(PluginInstance* instance, LocateInfo* info, long* xAddress, long* yAddress);
// true obtains, false releases the algorithm's process mutex.
OR_EXPORT long OP_ProcessFunctionLock(PluginInstance* instance, bool obtain);
// Stores the image size; -1 when it is 0.
OR_EXPORT long OP_GetQXProcessSize(PluginInstance* instance, ProcessorType processor, EOSType os, long* size);
// -1 for a null destination or when no initial states were written.
OR_EXPORT long OP_SaveStatesToBuffer(PluginInstance* instance, char* destination);
OR_EXPORT long OP_SetActiveSetupType(PluginInstance* instance, OCFourCC setup);
// -1 when the active setup is neither A nor B (the code is then left alone).
OR_EXPORT long OP_GetActiveSetupType(PluginInstance* instance, OCFourCC* setup);
OR_EXPORT long OP_GetChunkSize(PluginInstance* instance, unsigned long* size, bool forSave, unsigned index);

OR_EXPORT long OP_InitProcessing(PluginInstance* instance);
OR_EXPORT long OP_SetProcessActive(PluginInstance* instance, long active);
OR_EXPORT long OP_ChangeSampleRate(PluginInstance* instance, long sampleRate);
OR_EXPORT long OP_SetBypass(PluginInstance* instance, short bypass);
OR_EXPORT long OP_SetMute(PluginInstance* instance, bool mute);
OR_EXPORT long OP_PreScan(PluginInstance* instance, OrvantaSoundBuf* sound, long start, long count, char* a, char* b,
                          ExternStruct* externData, sNativeShellInfo* shell);
OR_EXPORT long OP_TransportChange(PluginInstance* instance, bool playing, bool recording, long position, long tempo);
OR_EXPORT long OP_RetrieveQXProcessCode(PluginInstance* instance, ProcessorType processor, EOSType os,
                                        char* destination);
OR_EXPORT long OP_GetParamState(PluginInstance* instance, unsigned long index, double* state);
OR_EXPORT long OP_MetersGetValue(PluginInstance* instance, unsigned long meter, double* value, long* clipped);
OR_EXPORT long OP_MetersGetInfo(PluginInstance* instance, unsigned long meter, OrvantaMeterInfo* info);
OR_EXPORT long OP_MetersResetClip(PluginInstance* instance, unsigned long meter);
OR_EXPORT long OP_MetersReadFromDSP(PluginInstance* instance);
OR_EXPORT long OP_InitAlg(PluginInstance* instance);
OR_EXPORT long OP_SaveCoefsToBuffer(PluginInstance* instance, char* destination);
OR_EXPORT long OP_UpdateAlg(PluginInstance* instance);
OR_EXPORT long OP_LoadFromBuffer(PluginInstance* instance, long* buffer, OCFourCC type, long size);
OR_EXPORT long OP_SaveToBuffer(PluginInstance* instance, char* buffer, OCFourCC type);
OR_EXPORT long OP_GetNumChunks(PluginInstance* instance, unsigned long* count);
OR_EXPORT long OP_GetChunk(PluginInstance* instance, unsigned index, OCMemObj* chunk, bool forSave);
OR_EXPORT long OP_SetChunk(PluginInstance* instance, unsigned index, OCMemObj* chunk);
OR_EXPORT long OP_GetIOPortStatus(PluginInstance* instance, long port, unsigned long selector, long* status);
OR_EXPORT long OP_SetIOPortStatus(PluginInstance* instance, long port, unsigned long selector, long status);
OR_EXPORT long OP_GetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long* value);
OR_EXPORT long OP_SetPluginInfo(PluginInstance* instance, unsigned selector, unsigned index, long value, char* data);
OR_EXPORT long OP_ProcessMidi(PluginInstance* instance, orMIDI::OrvantaMidiEvent* event);
OR_EXPORT long OP_ReceiveMessage(PluginInstance* instance, char* data, OCFourCC type);
}
