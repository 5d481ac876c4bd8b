// The entry points of the editor, its window and its input. Each checks the record, the editor
// it needs and the pointers it writes through, then calls the editor in the order the host
// relies on and passes its result on.
#include "DynaraEditorEntryPoints.h"

#include <cstring>

#include "CGraphicManagerAbs.h"
#include "CStandardGUI_X.h"
#include "OCFixedString.h"
#include "OCRegion.h"
#include "OrvantaErrors.h"
#include "OrvantaResContainer.h"
#include "OrvantaWindowing.h"
#include "cALGORITHM.h"

namespace {

// Null stands for two cases, a null record and a record without an editor; MissingEditor tells
// them apart again.
CStandardGUI_X* EditorOf(PluginInstance* instance) { return instance != nullptr ? instance->gui : nullptr; }

// What a call that needs an editor answers without one.
long MissingEditor(PluginInstance* instance) { return instance == nullptr ? kOrvantaNullArgument : kDynaraNoEditor; }

// Calls `forward` with the instance's editor; without one, what a call that needs an editor answers.
template <typename Forward>
long WithEditor(PluginInstance* instance, Forward forward) {
    // The callable must return a value, because both arms of the conditional need a common type;
    // that is why several callers below end in 0L.
    CStandardGUI_X* editor = EditorOf(instance);
    return editor != nullptr ? forward(*editor) : MissingEditor(instance);
}

// The editor can take refresh requests: it has a graphic manager, and the manager is initialised.
bool CanRefresh(CStandardGUI_X* editor) {
    // Tested in this order because each test dereferences what the one before it proved non-null.
    return editor != nullptr && editor->GetGM() != nullptr && editor->GetGM()->IsInitialized();
}

}  // namespace

extern "C" {

long OP_CreateGUI(PluginInstance* instance) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    // May be null here: the former editor is still torn down, and the call then ends without a new
    // one.
    cALGORITHM* algorithm = instance->algorithm;
    if (CStandardGUI_X* former = instance->gui) {
        // Disposal comes before deletion and before the container is detached. After an earlier
        // OP_DisposeGUI the same object gets this call a second time, so HostDisposeGUI has to
        // bear repetition.
        former->HostDisposeGUI();
        if (algorithm != nullptr && algorithm->GetGUI() == former) {
            algorithm->SetGUI(nullptr);  // the algorithm must not keep a deleted editor
        }
        delete former;
        // Cleared at once, so that a failure further down leaves no dangling pointer in the
        // record.
        instance->gui = nullptr;
    }
    // A container left attached by an editor that was never disposed would leak otherwise.
    RMDetachResContainer(&instance->guiContainer);
    const long result = RMAttachResContainer(instance->pluginModuleRef, &instance->guiContainer, 0);
    // The pointer decides whether to go on, not the result. A zero result without a container
    // becomes kOrvantaNoContainer, so that the host does not take the call for a success.
    if (instance->guiContainer == nullptr) {
        return result != 0 ? result : kOrvantaNoContainer;
    }
    CStandardGUI_X* editor = algorithm != nullptr ? algorithm->CreateGUI(instance->guiContainer) : nullptr;
    if (editor == nullptr) {
        // Nothing would ever dispose of the container, and the host must not go on to OP_InitGUI.
        RMDetachResContainer(&instance->guiContainer);
        return kDynaraNoEditor;
    }
    // From here the record owns the editor, and OP_CreateGUI or OP_DeleteInstance deletes it.
    // SetAlg links just one way; the algorithm is given the editor in OP_InitGUI.
    instance->gui = editor;
    editor->SetAlg(algorithm);
    return result;
}

long OP_InitGUI(PluginInstance* instance) {
    CStandardGUI_X* editor = EditorOf(instance);
    if (editor == nullptr) {
        return MissingEditor(instance);
    }
    cALGORITHM* algorithm = instance->algorithm;
    if (algorithm == nullptr) {
        return kOrvantaNotInitialised;
    }
    // Linked before initialisation, and the link stays if a step below fails; OP_CreateGUI and
    // OP_DeleteInstance clear it before they delete the editor.
    algorithm->SetGUI(editor);
    const long result = editor->InitDefaultGUI(algorithm);
    if (result != 0) {
        return result;
    }
    return editor->HostInitGUI();
}

long OP_DisposeGUI(PluginInstance* instance) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    // No editor counts as already closed and gives zero. The editor is disposed while its
    // container is still attached, and the record keeps the pointer for a later OP_CreateGUI or
    // OP_DeleteInstance to delete.
    if (instance->gui != nullptr) {
        instance->gui->HostDisposeGUI();
        RMDetachResContainer(&instance->guiContainer);
    }
    return 0;
}

long OP_DoIdle(PluginInstance* instance) {
    CStandardGUI_X* editor = EditorOf(instance);
    if (editor == nullptr) {
        return MissingEditor(instance);
    }
    cALGORITHM* algorithm = instance->algorithm;
    if (algorithm == nullptr) {
        return kOrvantaNotInitialised;
    }
    OCRegion region;
    WMGetVisibleRegion(instance->window, region);
    // Moves the region from window coordinates into the editor's: with the origin at (10, 20) the
    // offset is (-10, -20), so the window point (10, 20) becomes (0, 0). Negating a short gives an
    // int, hence the casts.
    const OCPoint2D<short> origin = editor->GetOrigin();
    region.OffsetBy(OCPoint2D<short>(static_cast<short>(-origin.x), static_cast<short>(-origin.y)));
    editor->HostSetVisibleRegion(region);
    // The cast starts the name lookup in CDrawable. A hidden editor skips the idle task, yet
    // HostDraw still runs.
    if (static_cast<CDrawable*>(editor)->IsVisible()) {
        algorithm->DoIdle(1);
    }
    editor->HostDraw();
    return 0;
}

// Unlike OP_DoIdle, this neither needs the algorithm nor updates the visible region before it
// draws.
long OP_ForceDoIdle(PluginInstance* instance) {
    CStandardGUI_X* editor = EditorOf(instance);
    if (editor == nullptr) {
        return MissingEditor(instance);
    }
    const long bound = GMBind2RC(instance->window, true);
    if (bound != 0) {
        return bound;  // no context to draw into, nothing to swap
    }
    editor->HostDraw();
    GMSwapBuffers(instance->window);
    return 0;
}

long OP_DoSetRefresh(PluginInstance* instance) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    if (!CanRefresh(instance->gui)) {
        return kDynaraNoEditor;
    }
    instance->gui->SetRefreshInternal();
    return 0;
}

long OP_SetRefresh(PluginInstance* instance, OURect<short>* rect) {
    if (instance == nullptr || rect == nullptr) {
        return kOrvantaNullArgument;
    }
    if (!CanRefresh(instance->gui)) {
        return kDynaraNoEditor;
    }
    static_cast<CDrawable*>(instance->gui)->SetRefresh(*rect);
    return 0;
}

long OP_GetViewRect(PluginInstance* instance, OURect<short>* rect) {
    if (instance == nullptr || rect == nullptr) {
        return kOrvantaNullArgument;
    }
    if (instance->gui == nullptr) {
        return kDynaraNoEditor;
    }
    // Asks for an editor but no graphic manager. The record's copy changes only on this path, so a
    // failed call keeps the previous rectangle.
    instance->gui->GetViewRect(*rect);
    instance->viewRect = *rect;
    return 0;
}

long OP_TranslateController(PluginInstance* instance, long index, double value, char* destination, long length) {
    if (instance == nullptr || destination == nullptr) {
        return kOrvantaNullArgument;
    }
    if (length < 0) {
        return kOrvantaBadArgument;  // strncpy would take it as a huge length
    }
    if (instance->gui == nullptr) {
        return kDynaraNoEditor;
    }
    OCFixedString<127> text;
    const long result = instance->gui->HostTranslateController(index, value, text);
    // The text is copied whatever the result, so the caller's buffer is written on failure too.
    // With length 8 the text "-3.0" is followed by four zero bytes; with length 4 it has no
    // terminator, and length 0 writes nothing.
    std::strncpy(destination, text.c_str(), static_cast<std::size_t>(length));
    return result;
}

long OP_SetSkin(PluginInstance* instance) {
    CStandardGUI_X* editor = EditorOf(instance);
    if (editor == nullptr) {
        return MissingEditor(instance);
    }
    if (instance->algorithm == nullptr) {
        return kOrvantaNotInitialised;
    }
    editor->HostSetSkin();
    instance->algorithm->SetSkin();
    return 0;
}

long OP_CanExecuteImmediately(PluginInstance* instance, bool* immediately) {
    if (instance == nullptr || immediately == nullptr) {
        return kOrvantaNullArgument;
    }
    if (instance->gui == nullptr) {
        return kDynaraNoEditor;
    }
    *immediately = instance->gui->HostCanExecuteImmediately();
    return 0;
}

long OP_ActivateWindow(PluginInstance* instance) {
    if (instance == nullptr) {
        return kOrvantaNullArgument;
    }
    // A missing editor is no error here, whereas OP_DeactivateWindow answers kDynaraNoEditor for
    // it.
    if (instance->gui != nullptr) {
        instance->gui->HostActivateWindow(instance->window);
    }
    return 0;
}

long OP_DeactivateWindow(PluginInstance* instance) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        editor.HostDeactivateWindow();
        return 0L;
    });
}

long OP_SetWindow(PluginInstance* instance) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        // The window is read from the record, so the record must hold the new one before this
        // call.
        editor.HostSetWindow(instance->window);
        return 0L;
    });
}

long OP_InitHatch(PluginInstance* instance, long word) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        editor.HostInitHatch(word);
        return 0L;
    });
}

long OP_MoveHatch(PluginInstance* instance, long word) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        editor.HostMoveHatch(word);
        return 0L;
    });
}

long OP_ResizeHatch(PluginInstance* instance, long word) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        editor.HostResizeHatch(word);
        return 0L;
    });
}

long OP_DoMouseDown(PluginInstance* instance, long word) {
    // The editor's result goes back to the host, as with button up and the wheel; a move reports
    // zero instead.
    return WithEditor(instance, [&](CStandardGUI_X& editor) { return editor.HostMouseDown(instance, word); });
}

long OP_DoMouseMove(PluginInstance* instance, long word) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        editor.HostMouseMove(instance, word);
        return 0L;
    });
}

long OP_DoMouseUp(PluginInstance* instance, long word) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) { return editor.HostMouseUp(instance, word); });
}

long OP_DoMouseWheel(PluginInstance* instance, long word) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) { return editor.HostMouseWheel(instance, word); });
}

long OP_DoKeyDown(PluginInstance* instance, long word1, long word2) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) {
        // The host gets zero whatever the editor makes of the key.
        editor.HostKeyDown(instance, word1, word2);
        return 0L;
    });
}

// Does nothing and accepts even a null record.
long OP_DoKeyUp(PluginInstance* /*instance*/) { return 0; }

long OP_SetAutomationRefCons(PluginInstance* instance, long word1, long word2, long word3) {
    return WithEditor(instance,
                      [&](CStandardGUI_X& editor) { return editor.HostSetAutomationRefCons(word1, word2, word3); });
}

long OP_SetControlHighlightInfo(PluginInstance* instance, long word1, long word2, long word3) {
    return WithEditor(instance,
                      [&](CStandardGUI_X& editor) { return editor.HostSetControlHighlightInfo(word1, word2, word3); });
}

long OP_SetControllerValue(PluginInstance* instance, long index, double value) {
    return WithEditor(instance, [&](CStandardGUI_X& editor) { return editor.HostSetControllerValue(index, value); });
}

long OP_GetControlNameOfLength(PluginInstance* instance, long word1, long word2, long* word3) {
    // WithEditor is not used because word3 is dereferenced in the call below: a null word3 must be
    // turned down first, and it takes precedence over a missing editor.
    if (instance == nullptr || word3 == nullptr) {
        return kOrvantaNullArgument;
    }
    if (instance->gui == nullptr) {
        return kDynaraNoEditor;
    }
    return instance->gui->HostGetControlNameOfLength(word1, word2, *word3);
}

}  // extern "C"
