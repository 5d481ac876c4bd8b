// The entry points of the editor, its window and its input, exported under their plain names.
// The host shell calls each with the instance's record first. The words are the host's 32-bit
// arguments, passed to the editor unchanged and never interpreted here. Results: 0, the editor's
// own result passed through, kDynaraNoEditor when the editor (or its graphic manager, or the
// manager's initialisation) is missing, kOrvantaNullArgument for a null record or pointer,
// kOrvantaBadArgument for a negative length and kOrvantaNotInitialised without an algorithm.
#pragma once

#include "OURect.h"
#include "OrvantaExport.h"
#include "PluginInstance.h"

// The plug-in's own result: no editor, no graphic manager, or the manager is not initialised.
constexpr long kDynaraNoEditor = -3500;

extern "C" {
// Deletes a former editor, opens the editor's resource container and has the algorithm build
// the editor in it. Without an editor the container is closed again and kDynaraNoEditor returned.
OR_EXPORT long OP_CreateGUI(PluginInstance* instance);
// Links the algorithm to the editor and initialises the editor.
OR_EXPORT long OP_InitGUI(PluginInstance* instance);
// Closes the editor and its container; the editor object stays until it is deleted.
OR_EXPORT long OP_DisposeGUI(PluginInstance* instance);
// Hands the editor the window's visible region, runs the algorithm's idle task while the editor
// is visible, then draws.
OR_EXPORT long OP_DoIdle(PluginInstance* instance);
// Draws between binding the window's rendering context and swapping its buffers.
OR_EXPORT long OP_ForceDoIdle(PluginInstance* instance);
OR_EXPORT long OP_DoSetRefresh(PluginInstance* instance);
OR_EXPORT long OP_SetRefresh(PluginInstance* instance, OURect<short>* rect);
// Fills the rectangle with the editor's view rectangle and keeps a copy in the record.
OR_EXPORT long OP_GetViewRect(PluginInstance* instance, OURect<short>* rect);
// The value text of a control at a value, copied as strncpy does: no terminator when the text
// fills the length.
OR_EXPORT long OP_TranslateController(PluginInstance* instance, long index, double value, char* destination,
                                      long length);
OR_EXPORT long OP_SetSkin(PluginInstance* instance);
OR_EXPORT long OP_CanExecuteImmediately(PluginInstance* instance, bool* immediately);
OR_EXPORT long OP_ActivateWindow(PluginInstance* instance);

OR_EXPORT long OP_DeactivateWindow(PluginInstance* instance);
OR_EXPORT long OP_SetWindow(PluginInstance* instance);
OR_EXPORT long OP_InitHatch(PluginInstance* instance, long word);
OR_EXPORT long OP_MoveHatch(PluginInstance* instance, long word);
OR_EXPORT long OP_ResizeHatch(PluginInstance* instance, long word);
OR_EXPORT long OP_DoMouseDown(PluginInstance* instance, long word);
OR_EXPORT long OP_DoMouseMove(PluginInstance* instance, long word);
OR_EXPORT long OP_DoMouseUp(PluginInstance* instance, long word);
OR_EXPORT long OP_DoMouseWheel(PluginInstance* instance, long word);
OR_EXPORT long OP_DoKeyDown(PluginInstance* instance, long word1, long word2);
OR_EXPORT long OP_DoKeyUp(PluginInstance* instance);
OR_EXPORT long OP_SetAutomationRefCons(PluginInstance* instance, long word1, long word2, long word3);
OR_EXPORT long OP_SetControlHighlightInfo(PluginInstance* instance, long word1, long word2, long word3);
OR_EXPORT long OP_SetControllerValue(PluginInstance* instance, long index, double value);
OR_EXPORT long OP_GetControlNameOfLength(PluginInstance* instance, long word1, long word2, long* word3);
}
