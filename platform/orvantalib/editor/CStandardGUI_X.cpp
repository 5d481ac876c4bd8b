// The framework's half of the editor: construction, ownership of the controls, and the defaults
// of the host operations for an editor that has only its controls list. An editor that builds
// itself from a layout overrides the Host operations it handles.
#include "CStandardGUI_X.h"

#include <algorithm>

#include "CGraphicManagerAbs.h"
#include "OCRegion.h"
#include "OrvantaErrors.h"
#include "cALGORITHM.h"
#include "cControl_X.h"

CStandardGUI_X::CStandardGUI_X(OTResContainerType* resources)
    : algorithm(nullptr),
      directText(false),
      undoManager(nullptr),
      currentBasePictIndex(0),
      dragSelect(false),
      embeddedManager(false),
      finishCreateDone(false),
      pluginResources(resources),
      pressedToolbarButton(nullptr),
      graphicManager(nullptr),
      pluginWindow(nullptr) {}

// Controls passed to AddController must come from new and must not be deleted elsewhere while they
// are in the list.
CStandardGUI_X::~CStandardGUI_X() {
    for (cControl_X* control : controllers) delete control;
    controllers.clear();
}

void CStandardGUI_X::HostSetupChanged(long) { SetRefreshInternal(); }

long CStandardGUI_X::HostInitGUI() {
    finishCreateDone = true;
    return kOrvantaNoError;
}

// Drops the pointers without freeing what they point to. The controls stay alive until the
// destructor, and finishCreateDone is left set.
void CStandardGUI_X::HostDisposeGUI() {
    pressedToolbarButton = nullptr;
    pluginWindow = nullptr;
}

long CStandardGUI_X::HostGetControlNameOfLength(long, long, long) { return kOrvantaBadSelector; }

// The sign is tested before the cast because -1 would become a huge unsigned index. An index past
// the end gives null from GetController, so both cases return kOrvantaBadIndex. The value reaches
// the control unclamped.
long CStandardGUI_X::HostSetControllerValue(long index, double value) {
    cControl_X* control = index >= 0 ? GetController(static_cast<unsigned long>(index)) : nullptr;
    if (control == nullptr) return kOrvantaBadIndex;
    control->SetControllerValueSelf(value);
    return kOrvantaNoError;
}

long CStandardGUI_X::HostSetAutomationRefCons(long, long, long) { return kOrvantaNoError; }
long CStandardGUI_X::HostSetControlHighlightInfo(long, long, long) { return kOrvantaNoError; }

// Checks the index as HostSetControllerValue does, then passes on the control's own result code.
long CStandardGUI_X::HostTranslateController(long index, double value, OCFixedStringBase& text) {
    cControl_X* control = index >= 0 ? GetController(static_cast<unsigned long>(index)) : nullptr;
    return control != nullptr ? control->TranslateController(value, text) : kOrvantaBadIndex;
}

void CStandardGUI_X::HostActivateWindow(OCWindow* target) { SetPluginWindow(target); }
// Only the pressed button is forgotten; the window stays bound until HostDisposeGUI or another
// window call.
void CStandardGUI_X::HostDeactivateWindow() { pressedToolbarButton = nullptr; }
void CStandardGUI_X::HostSetWindow(OCWindow* target) { SetPluginWindow(target); }
void CStandardGUI_X::HostInitHatch(long) {}
void CStandardGUI_X::HostMoveHatch(long) {}
void CStandardGUI_X::HostResizeHatch(long) {}
void CStandardGUI_X::HostSetSkin() { SetRefreshInternal(); }
bool CStandardGUI_X::HostCanExecuteImmediately() { return false; }

// Visible when the region covers any of the view rectangle.
void CStandardGUI_X::HostSetVisibleRegion(const OCRegion& region) { visible = region.Intersects(viewRect); }

// Draws nothing and clears just the editor's own refresh flag; the flags of the controls are not
// touched here.
void CStandardGUI_X::HostDraw() { ClearRefresh(); }
long CStandardGUI_X::HostMouseDown(PluginInstance*, long) { return kOrvantaNoError; }
long CStandardGUI_X::HostMouseMove(PluginInstance*, long) { return kOrvantaNoError; }
long CStandardGUI_X::HostMouseUp(PluginInstance*, long) { return kOrvantaNoError; }
long CStandardGUI_X::HostMouseWheel(PluginInstance*, long) { return kOrvantaNoError; }
long CStandardGUI_X::HostKeyDown(PluginInstance*, long, long) { return kOrvantaNoError; }

// Works on the algorithm passed in, which need not be the one stored by SetAlg, and does not store
// it. The algorithm's result code is returned as it is.
long CStandardGUI_X::InitDefaultGUI(cALGORITHM* alg) {
    if (alg == nullptr) return kOrvantaNullArgument;
    return alg->InitDefaultGUISelf(this);
}

void CStandardGUI_X::SetAlg(cALGORITHM* alg) { algorithm = alg; }
void CStandardGUI_X::GetViewRect(OURect<short>& rect) const { rect = viewRect; }

// Both rectangles must change together: HostSetVisibleRegion tests viewRect, while the overlap
// test in CDrawable uses drawableRect. SetDrawableRect also requests a redraw.
void CStandardGUI_X::SetViewRect(const OURect<short>& rect) {
    viewRect = rect;
    SetDrawableRect(rect);
}

OCPoint2D<short> CStandardGUI_X::GetOrigin() const { return origin; }
void CStandardGUI_X::SetOrigin(const OCPoint2D<short>& point) { origin = point; }

// Marks the editor first, then each control, since every drawable keeps its own flag.
// SetRefreshSelf comes last, when all of them are already marked.
void CStandardGUI_X::SetRefreshInternal() {
    CDrawable::SetRefresh();
    for (cControl_X* control : controllers) control->SetRefresh();
    SetRefreshSelf();
}

// A control already held is not taken twice, so that it is deleted once.
void CStandardGUI_X::AddController(cControl_X* control) {
    // Null is ignored as well, so the loops over controllers can call through each pointer without
    // a check. Appending keeps the indexes of earlier controls unchanged.
    if (control == nullptr || std::find(controllers.begin(), controllers.end(), control) != controllers.end()) return;
    controllers.push_back(control);
}

// Returns null for an index past the end, which callers use as their range check. The editor keeps
// ownership of the control returned.
cControl_X* CStandardGUI_X::GetController(unsigned long index) const {
    return index < controllers.size() ? controllers[index] : nullptr;
}

// Together with GetSelectableCandidate this offers every control to BuildSelectableList.
// AddController does not rebuild that list, so a control added later is missing from it until
// BuildSelectableList runs again.
unsigned long CStandardGUI_X::GetNumSelectableCandidates() const {
    return static_cast<unsigned long>(controllers.size());
}

CSelectable* CStandardGUI_X::GetSelectableCandidate(unsigned long index) const { return GetController(index); }
