#include "PluginEntryPoints.h"

#include <dlfcn.h>

namespace dynara::host {
namespace {

template <typename Function>
bool bindOne(void* handle, const char* name, Function& function, std::string& missing) {
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) {
        if (missing.empty()) missing = name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

bool PluginEntryPoints::bind(void* handle, std::string& missing) {
    missing.clear();
    bool ok = true;
    ok &= bindOne(handle, "OP_CreateInstance", createInstance, missing);
    ok &= bindOne(handle, "OP_DeleteInstance", deleteInstance, missing);
    ok &= bindOne(handle, "OP_InitAlgToHardware", initAlgToHardware, missing);
    ok &= bindOne(handle, "OP_SetProcessActive", setProcessActive, missing);
    ok &= bindOne(handle, "OP_SetBypass", setBypass, missing);
    ok &= bindOne(handle, "OP_SetMute", setMute, missing);
    ok &= bindOne(handle, "OP_UpdatePar", updatePar, missing);
    ok &= bindOne(handle, "OP_GetParamState", getParamState, missing);
    ok &= bindOne(handle, "OP_ProcessFunctionLock", processFunctionLock, missing);
    ok &= bindOne(handle, "OP_MetersReadFromDSP", metersReadFromDSP, missing);
    ok &= bindOne(handle, "OP_SetActiveSetupType", setActiveSetupType, missing);
    ok &= bindOne(handle, "OP_GetActiveSetupType", getActiveSetupType, missing);
    ok &= bindOne(handle, "OP_GetChunkSize", getChunkSize, missing);
    ok &= bindOne(handle, "OP_GetChunk", getChunk, missing);
    ok &= bindOne(handle, "OP_SetChunk", setChunk, missing);
    return ok;
}

}  // namespace dynara::host
