// The editor that OrvantaLib builds from the layout resource (XGUI 1000) for an instance's
// sub-component: the base picture, the controls in drawing order, the tool bar, the about
// picture and the help card, drawn with cairo into the editor's own window, repainting only what
// changed.
//
// Input reaches it as host events (OrvantaHostEvent.h); a control turns it into a parameter
// change through the algorithm, exactly as a host's change is made, and the editor sends the
// coefficient update to the process code. Each idle it compares every control with its
// parameters, so a change made elsewhere (a preset, a setup switch, the host) shows at the next
// idle. After HostDisposeGUI the editor is closed: it has no manager, controls or images, and
// answers every operation without effect.
#pragma once

#include "CStandardGUI_X.h"
#include "OrvantaBufferedWindow.h"
#include "OrvantaLayoutReader.h"

#include <memory>
#include <vector>

struct BUFFER_HEADER;
class OrvantaCairoGraphicManager;
class X_CToolbarButton;
struct OrvantaHostEvent;

class OR_EXPORT OrvantaLayoutEditor : public CStandardGUI_X {
public:
    // Null when the container holds no readable layout or the layout has no view rectangle for
    // the algorithm's sub-component (the first edition's 'ONDS' and 'ONDM').
    static OrvantaLayoutEditor* Create(cALGORITHM& alg, OTResContainerType* resources);
    // The same from layout text of one's own; pictures and cursors still come from `resources`.
    static OrvantaLayoutEditor* CreateFromLayout(cALGORITHM& alg, OTResContainerType* resources, const void* layout,
                                                 std::size_t size);
    ~OrvantaLayoutEditor() override;

    long HostInitGUI() override;
    void HostDisposeGUI() override;
    void HostSetupChanged(long setup) override;
    void HostActivateWindow(OCWindow* target) override;
    void HostDeactivateWindow() override;
    void HostSetWindow(OCWindow* target) override;
    void HostSetSkin() override;
    bool HostCanExecuteImmediately() override;
    void HostSetVisibleRegion(const OCRegion& region) override;
    void HostDraw() override;
    long HostMouseDown(PluginInstance* instance, long word) override;
    long HostMouseMove(PluginInstance* instance, long word) override;
    long HostMouseUp(PluginInstance* instance, long word) override;
    long HostMouseWheel(PluginInstance* instance, long word) override;
    long HostKeyDown(PluginInstance* instance, long word1, long word2) override;
    long HostSetControllerValue(long index, double value) override;
    long HostTranslateController(long index, double value, OCFixedStringBase& text) override;

    // Refresh requests: a rectangle of the editor, or all of it.
    using CStandardGUI_X::SetRefresh;
    void SetRefresh(const OURect<short>& rect) override;
    void SetRefresh() override;
    void SetRefreshSelf() override;

    // The tool bar's commands (the editor listens to every tool-bar button).
    void System_ExecuteAbout() override;
    void System_ExecuteCopy() override;
    void System_ExecuteHelp() override;
    void System_ExecuteLoadPreset(OCPoint2D<short> point) override;
    void System_ExecuteSavePreset(OCPoint2D<short> point) override;
    void System_ExecuteUndo(unsigned short steps) override;
    void System_ExecuteRedo(unsigned short steps) override;
    void System_ExecuteSwitch() override;

    // ---- for hosts, tools and tests ----
    bool IsClosed() const { return closed_; }
    bool IsAboutShown() const { return aboutShown_; }
    // The help card (Help): the gestures and the buttons, over the editor until the next click.
    bool IsHelpShown() const { return helpShown_; }
    // Where the help card shows.
    OURect<short> HelpCardBounds() const;
    // A control by its layout name, or a tool-bar button by its type; null when there is none.
    cControl_X* FindControl(const char* name) const;
    // Where a scripted input aims at it: a slider's thumb, otherwise the control's rectangle.
    bool TargetRect(const char* name, OURect<short>& rect) const;
    // The areas the next drawing pass repaints (editor coordinates), as far as known now.
    const std::vector<OURect<short>>& PendingAreas() const { return dirty_; }
    // The area the last drawing pass repainted; empty when it drew nothing.
    OURect<short> LastDrawnBounds() const { return lastDrawn_; }
    // The controls in drawing order.
    const std::vector<cControl_X*>& DrawingOrder() const { return drawingOrder_; }
    OrvantaCairoGraphicManager* CairoManager() const { return manager_.get(); }

private:
    OrvantaLayoutEditor(cALGORITHM& alg, OTResContainerType* resources);
    long Build(const void* layout, std::size_t size);
    void BuildToolBar();
    void LoadCursors();
    void Close();

    OrvantaBufferedWindow* BufferedWindow() const;
    OCPoint2D<short> EditorPoint(const OrvantaHostEvent& event) const;
    cControl_X* ControlAt(const OCPoint2D<short>& point) const;
    void Deliver(BUFFER_HEADER* chain);
    void FollowParameters();
    void UpdateToolBar();
    void SetCursorFor(const cControl_X* control);
    void SetFocus(cControl_X* control);
    void RememberStates(cControl_X& control);
    void RecordSteps(cControl_X& control);
    void ApplyStep(unsigned long paramIndex, double state);
    void SendCommand(OrvantaSystemCommand command);

    bool closed_ = false;
    bool aboutShown_ = false;
    bool helpShown_ = false;
    orvanta::LayoutEditor layout_;
    CORImage baseImage_;
    std::unique_ptr<OrvantaCairoGraphicManager> manager_;
    std::unique_ptr<orUndo::OTUndoManagerType> undo_;
    std::vector<cControl_X*> drawingOrder_;  // controls, then tool-bar buttons; owned by `controllers`
    std::vector<cControl_X*> tabOrder_;
    std::vector<X_CToolbarButton*> toolButtons_;
    std::vector<OURect<short>> dirty_;
    OURect<short> lastDrawn_;
    cControl_X* tracking_ = nullptr;  // the control the mouse went down on
    OCPoint2D<short> downPoint_;
    OURect<double> dragRect_;
    std::vector<double> statesAtDown_;  // of the tracked control's registrations
    cControl_X* focused_ = nullptr;
    OrvantaCursorImage cursors_[4];  // arrow, vertical, hand, horizontal
};
