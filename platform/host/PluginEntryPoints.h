// The plug-in library's entry points that the host shell drives, bound by their plain names.
// Every one takes the instance record first and answers a long result code (0 is success).
#pragma once

#include "BUFFER_HEADER.h"
#include "OCFourCC.h"
#include "OrvantaExecCallback.h"
#include "PluginInstance.h"

#include <string>

namespace dynara::host {

struct PluginEntryPoints {
    long (*createInstance)(PluginInstance*) = nullptr;
    long (*deleteInstance)(PluginInstance*) = nullptr;
    long (*initAlgToHardware)(PluginInstance*, OrvantaExecCallBack, long refCon, long sampleRate) = nullptr;
    long (*setProcessActive)(PluginInstance*, long active) = nullptr;
    long (*setBypass)(PluginInstance*, short bypass) = nullptr;
    long (*setMute)(PluginInstance*, bool mute) = nullptr;
    long (*updatePar)(PluginInstance*, unsigned long index, long state, BUFFER_HEADER** update) = nullptr;
    long (*getParamState)(PluginInstance*, unsigned long index, double* state) = nullptr;
    long (*processFunctionLock)(PluginInstance*, bool obtain) = nullptr;
    long (*metersReadFromDSP)(PluginInstance*) = nullptr;
    long (*setActiveSetupType)(PluginInstance*, OCFourCC setup) = nullptr;
    long (*getActiveSetupType)(PluginInstance*, OCFourCC* setup) = nullptr;

    // Binds every entry point above from a loaded library; on failure names the first missing.
    bool bind(void* libraryHandle, std::string& missing);
};

}  // namespace dynara::host
