// The plug-in library's entry points that the host shell drives, bound by their plain names and
// typed by the library's own declarations. Every one takes the instance record first and answers
// a long result code (0 is success).
#pragma once

#include "DynaraEntryPoints.h"

#include <string>

namespace dynara::host {

struct PluginEntryPoints {
    decltype(&OP_CreateInstance) createInstance = nullptr;
    decltype(&OP_DeleteInstance) deleteInstance = nullptr;
    decltype(&OP_InitAlgToHardware) initAlgToHardware = nullptr;
    decltype(&OP_SetProcessActive) setProcessActive = nullptr;
    decltype(&OP_SetBypass) setBypass = nullptr;
    decltype(&OP_SetMute) setMute = nullptr;
    decltype(&OP_UpdatePar) updatePar = nullptr;
    decltype(&OP_GetParamState) getParamState = nullptr;
    decltype(&OP_ProcessFunctionLock) processFunctionLock = nullptr;
    decltype(&OP_MetersReadFromDSP) metersReadFromDSP = nullptr;
    decltype(&OP_SetActiveSetupType) setActiveSetupType = nullptr;
    decltype(&OP_GetActiveSetupType) getActiveSetupType = nullptr;
    decltype(&OP_GetChunkSize) getChunkSize = nullptr;
    decltype(&OP_GetChunk) getChunk = nullptr;
    decltype(&OP_SetChunk) setChunk = nullptr;

    // Binds every entry point above from a loaded library; on failure names the first missing.
    bool bind(void* libraryHandle, std::string& missing);
};

}  // namespace dynara::host
