// The plug-in library's entry points that the host shell drives, bound by their plain names and
// typed by the library's own declarations. Every one takes the instance record first and answers
// a long result code (0 is success).
#pragma once

#include "DynaraEditorEntryPoints.h"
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

    // The editor, its window and its input.
    decltype(&OP_CreateGUI) createGUI = nullptr;
    decltype(&OP_InitGUI) initGUI = nullptr;
    decltype(&OP_DisposeGUI) disposeGUI = nullptr;
    decltype(&OP_DoIdle) doIdle = nullptr;
    decltype(&OP_ForceDoIdle) forceDoIdle = nullptr;
    decltype(&OP_DoSetRefresh) doSetRefresh = nullptr;
    decltype(&OP_SetRefresh) setRefresh = nullptr;
    decltype(&OP_GetViewRect) getViewRect = nullptr;
    decltype(&OP_TranslateController) translateController = nullptr;
    decltype(&OP_SetSkin) setSkin = nullptr;
    decltype(&OP_CanExecuteImmediately) canExecuteImmediately = nullptr;
    decltype(&OP_ActivateWindow) activateWindow = nullptr;
    decltype(&OP_DeactivateWindow) deactivateWindow = nullptr;
    decltype(&OP_SetWindow) setWindow = nullptr;
    decltype(&OP_InitHatch) initHatch = nullptr;
    decltype(&OP_MoveHatch) moveHatch = nullptr;
    decltype(&OP_ResizeHatch) resizeHatch = nullptr;
    decltype(&OP_DoMouseDown) doMouseDown = nullptr;
    decltype(&OP_DoMouseMove) doMouseMove = nullptr;
    decltype(&OP_DoMouseUp) doMouseUp = nullptr;
    decltype(&OP_DoMouseWheel) doMouseWheel = nullptr;
    decltype(&OP_DoKeyDown) doKeyDown = nullptr;
    decltype(&OP_DoKeyUp) doKeyUp = nullptr;
    decltype(&OP_SetAutomationRefCons) setAutomationRefCons = nullptr;
    decltype(&OP_SetControlHighlightInfo) setControlHighlightInfo = nullptr;
    decltype(&OP_SetControllerValue) setControllerValue = nullptr;
    decltype(&OP_GetControlNameOfLength) getControlNameOfLength = nullptr;

    // Binds every entry point above from a loaded library; on failure names the first missing.
    bool bind(void* libraryHandle, std::string& missing);
};

}  // namespace dynara::host
