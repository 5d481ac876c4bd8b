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
    ok &= bindOne(handle, "OP_CreateGUI", createGUI, missing);
    ok &= bindOne(handle, "OP_InitGUI", initGUI, missing);
    ok &= bindOne(handle, "OP_DisposeGUI", disposeGUI, missing);
    ok &= bindOne(handle, "OP_DoIdle", doIdle, missing);
    ok &= bindOne(handle, "OP_ForceDoIdle", forceDoIdle, missing);
    ok &= bindOne(handle, "OP_DoSetRefresh", doSetRefresh, missing);
    ok &= bindOne(handle, "OP_SetRefresh", setRefresh, missing);
    ok &= bindOne(handle, "OP_GetViewRect", getViewRect, missing);
    ok &= bindOne(handle, "OP_TranslateController", translateController, missing);
    ok &= bindOne(handle, "OP_SetSkin", setSkin, missing);
    ok &= bindOne(handle, "OP_CanExecuteImmediately", canExecuteImmediately, missing);
    ok &= bindOne(handle, "OP_ActivateWindow", activateWindow, missing);
    ok &= bindOne(handle, "OP_DeactivateWindow", deactivateWindow, missing);
    ok &= bindOne(handle, "OP_SetWindow", setWindow, missing);
    ok &= bindOne(handle, "OP_InitHatch", initHatch, missing);
    ok &= bindOne(handle, "OP_MoveHatch", moveHatch, missing);
    ok &= bindOne(handle, "OP_ResizeHatch", resizeHatch, missing);
    ok &= bindOne(handle, "OP_DoMouseDown", doMouseDown, missing);
    ok &= bindOne(handle, "OP_DoMouseMove", doMouseMove, missing);
    ok &= bindOne(handle, "OP_DoMouseUp", doMouseUp, missing);
    ok &= bindOne(handle, "OP_DoMouseWheel", doMouseWheel, missing);
    ok &= bindOne(handle, "OP_DoKeyDown", doKeyDown, missing);
    ok &= bindOne(handle, "OP_DoKeyUp", doKeyUp, missing);
    ok &= bindOne(handle, "OP_SetAutomationRefCons", setAutomationRefCons, missing);
    ok &= bindOne(handle, "OP_SetControlHighlightInfo", setControlHighlightInfo, missing);
    ok &= bindOne(handle, "OP_SetControllerValue", setControllerValue, missing);
    ok &= bindOne(handle, "OP_GetControlNameOfLength", getControlNameOfLength, missing);
    return ok;
}

}  // namespace dynara::host
