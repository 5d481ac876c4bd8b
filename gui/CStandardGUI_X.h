// The instance's editor: its controls (owned), the algorithm it shows, its origin in the window,
// the about image, the graphic manager and the window it draws in. The host reaches it through
// the Host operations; their bodies here are the framework's defaults, which an editor that
// builds itself from a layout overrides.
#pragma once

#include <vector>

#include "CDrawable.h"
#include "CORImage.h"
#include "CSelectableHome.h"
#include "OCPoint2D.h"
#include "OCSystemBarListener.h"
#include "OURect.h"
#include "OrvantaExport.h"
#include "OrvantaForward.h"

class cALGORITHM;
class CGraphicManagerAbs;
class OCFixedStringBase;
class OCRegion;
class X_CToolbarButton;
struct PluginInstance;

namespace orUndo {
struct OTUndoManagerType;
}

class OR_EXPORT CStandardGUI_X : public CSelectableHome, public CDrawable, public OCSystemBarListener {
public:
    // The editor of the resources in the container (not owned).
    explicit CStandardGUI_X(OTResContainerType* pluginResources);
    CStandardGUI_X(const CStandardGUI_X&) = delete;
    CStandardGUI_X& operator=(const CStandardGUI_X&) = delete;

    // ---- virtual operations the host reaches, in the order of the virtual table ----
    // (after CSelectableHome's). The words are the host's, passed on uninterpreted.
    // Deletes the controls.
    ~CStandardGUI_X() override;
    virtual void HostSetupChanged(long setup);
    virtual long HostInitGUI();
    // Closes the editor; the object stays usable, for deletion or another close.
    virtual void HostDisposeGUI();
    virtual long HostGetControlNameOfLength(long word1, long word2, long word3);
    virtual long HostSetControllerValue(long index, double value);
    virtual long HostSetAutomationRefCons(long word1, long word2, long word3);
    virtual long HostSetControlHighlightInfo(long word1, long word2, long word3);
    virtual long HostTranslateController(long index, double value, OCFixedStringBase& text);
    virtual void HostActivateWindow(OCWindow* target);
    virtual void HostDeactivateWindow();
    virtual void HostSetWindow(OCWindow* target);
    virtual void HostInitHatch(long word);
    virtual void HostMoveHatch(long word);
    virtual void HostResizeHatch(long word);
    virtual void HostSetSkin();
    virtual bool HostCanExecuteImmediately();
    // The window's visible region in editor coordinates.
    virtual void HostSetVisibleRegion(const OCRegion& region);
    // Draws into the current rendering context.
    virtual void HostDraw();
    virtual long HostMouseDown(PluginInstance* instance, long word);
    virtual long HostMouseMove(PluginInstance* instance, long word);
    virtual long HostMouseUp(PluginInstance* instance, long word);
    virtual long HostMouseWheel(PluginInstance* instance, long word);
    virtual long HostKeyDown(PluginInstance* instance, long word1, long word2);

    // ---- the other virtual members ----
    virtual void SetPluginWindow(OCWindow* target) { pluginWindow = target; }
    virtual void SetIsDirectText(bool on) { directText = on; }
    void BuildSelectableList() override { CSelectableHome::BuildSelectableList(); }
    virtual unsigned long GetNumControllers() {
        return controllers.data() == nullptr ? 0ul : static_cast<unsigned long>(controllers.size());
    }
    virtual void SetRefreshSelf() {}

    // ---- non-virtual accessors ----
    OTResContainerType* GetPluginResourceRef() { return pluginResources; }
    void SetGM(CGraphicManagerAbs* gm) { graphicManager = gm; }
    CGraphicManagerAbs* GetGM() { return graphicManager; }
    cALGORITHM* GetAlg() { return algorithm; }
    OCWindow* GetPluginWindow() { return pluginWindow; }
    bool IsFinishCreateDone() { return finishCreateDone; }
    CORImage* GetAboutImage() { return &aboutImage; }
    unsigned int GetCurrentBasePictIndex() { return currentBasePictIndex; }
    bool IsDirectText() { return directText; }
    orUndo::OTUndoManagerType* GetUndoManagerRef() { return undoManager; }
    void ResetPressedToolbarButtonMember() { pressedToolbarButton = nullptr; }
    X_CToolbarButton* GetPressedToolbarButton() { return pressedToolbarButton; }
    void SetDragSelect(bool on) { dragSelect = on; }
    void SetEmbededGraphicManager(bool on) { embeddedManager = on; }

    // ---- framework operations ----
    // The algorithm's default-editor hook with this editor; its result.
    long InitDefaultGUI(cALGORITHM* alg);
    void SetAlg(cALGORITHM* alg);
    // Copies the editor's view rectangle into the argument.
    void GetViewRect(OURect<short>& rect) const;
    void SetViewRect(const OURect<short>& rect);
    OCPoint2D<short> GetOrigin() const;
    void SetOrigin(const OCPoint2D<short>& point);
    // Marks the whole editor for drawing, then SetRefreshSelf.
    void SetRefreshInternal();
    // Takes ownership of the control (deleted with the editor).
    void AddController(cControl_X* control);
    cControl_X* GetController(unsigned long index) const;  // null past the end

protected:
    unsigned long GetNumSelectableCandidates() const override;
    CSelectable* GetSelectableCandidate(unsigned long index) const override;

    std::vector<cControl_X*> controllers;  // owned
    cALGORITHM* algorithm;                 // not owned
    OCPoint2D<short> origin;               // in window coordinates
    bool directText;
    orUndo::OTUndoManagerType* undoManager;  // not owned
    CORImage aboutImage;
    unsigned int currentBasePictIndex;
    bool dragSelect;
    bool embeddedManager;
    bool finishCreateDone;
    OTResContainerType* pluginResources;     // not owned
    X_CToolbarButton* pressedToolbarButton;  // null for none; not owned
    CGraphicManagerAbs* graphicManager;      // not owned
    OCWindow* pluginWindow;                  // not owned
    OURect<short> viewRect;                  // framework state: the editor's size
};
