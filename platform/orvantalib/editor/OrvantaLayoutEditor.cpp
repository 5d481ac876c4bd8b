/*
 * Builds a plug-in editor from an XML layout and runs it: host events become control gestures, and
 * the resulting coefficient updates go back to the host. Build makes the controls, their drawing
 * and tab orders, the tool bar and the cursors; after that HostSetWindow has to supply a window
 * with a back buffer before HostDraw paints. Mouse, wheel and key handlers share one pattern: note
 * the control's states, let it act, deliver its buffers, then record undo steps. Repainting goes
 * through a list of dirty areas that SetRefresh fills and HostDraw empties. Close ends it all for
 * good, and the host entry points check for that first.
 */
#include "OrvantaLayoutEditor.h"

#include "CSlider_X.h"
#include "CToggle_X.h"
#include "CVuMeter_X.h"
#include "OCEventData.h"
#include "OCFixedString.h"
#include "OCRegion.h"
#include "OrvantaCairoGraphicManager.h"
#include "OrvantaControlSupport.h"
#include "OrvantaCursorDecoder.h"
#include "OrvantaCursors.h"
#include "OrvantaErrors.h"
#include "OrvantaExecCallback.h"
#include "OrvantaHelpCard.h"
#include "OrvantaHostEvent.h"
#include "OrvantaLayoutFilter.h"
#include "OrvantaResContainer.h"
#include "OrvantaStates.h"
#include "OrvantaUndoManager.h"
#include "OrvantaXMLDocument.h"
#include "X_CToolbarButton.h"
#include "cALGORITHM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kLayoutType = 0x58475549;  // 'XGUI'
constexpr std::int32_t kLayoutID = 1000;
constexpr std::uint32_t kCursorType = 1;
constexpr std::uint32_t kCursorGroupType = 12;
// The cursor groups of the layout; the first is the plain arrow.
constexpr std::int32_t kCursorGroups[4] = {kOrvantaArrowCursor, kOrvantaVerticalDragCursor, kOrvantaHandCursor,
                                           kOrvantaHorizontalDragCursor};
// More areas than this are merged into their bounds: one larger pass costs less than many.
constexpr std::size_t kMostAreas = 24;
// A gesture may take a parameter over all of its states.
const OURect<double> kAllStates(0.0, 0.0, kOrvantaMaxState, kOrvantaMaxState);

// Edges are half-open: an area whose right edge is 10 does not overlap one whose left edge is 10,
// so neighbours are not redrawn for each other.
bool Overlaps(const OURect<short>& a, const OURect<short>& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// An empty rectangle adds nothing, so HostDraw can start from a default one and gather areas
// without stretching the result to the origin.
OURect<short> Union(const OURect<short>& a, const OURect<short>& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return OURect<short>(std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                         std::max(a.right, b.right));
}

// The modifiers are cleared first, then each is set or reset from the host's bits, so the event
// carries just the keys held now. The key code is left to HostKeyDown.
void FillEvent(OCEventData& event, const OCPoint2D<short>& point, const OrvantaHostEvent& host) {
    event.SetMouseLocation(point);
    event.ClearKeyModifiers();
    event.SetKeyModifier(OCEventData::eModifierShift, (host.modifiers & kOrvantaShiftKey) != 0);
    event.SetKeyModifier(OCEventData::eModifierControl, (host.modifiers & kOrvantaControlKey) != 0);
    event.SetKeyModifier(OCEventData::eModifierOption, (host.modifiers & kOrvantaOptionKey) != 0);
    event.SetKeyModifier(OCEventData::eModifierCommand, (host.modifiers & kOrvantaCommandKey) != 0);
}

}  // namespace

OrvantaLayoutEditor* OrvantaLayoutEditor::Create(cALGORITHM& alg, OTResContainerType* resources) {
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    if (RMGetResource(resources, kLayoutType, kLayoutID, &bytes, &size) != kOrvantaNoError) return nullptr;
    return CreateFromLayout(alg, resources, bytes, size);
}

// Returns null both when memory runs out and when the layout cannot be used; a half-built editor
// is deleted here, and its destructor's Close copes with whatever Build had made. On success the
// caller owns the editor.
OrvantaLayoutEditor* OrvantaLayoutEditor::CreateFromLayout(cALGORITHM& alg, OTResContainerType* resources,
                                                           const void* layout, std::size_t size) {
    OrvantaLayoutEditor* editor = new (std::nothrow) OrvantaLayoutEditor(alg, resources);
    if (editor == nullptr) return nullptr;
    if (editor->Build(layout, size) != kOrvantaNoError) {
        delete editor;
        return nullptr;
    }
    return editor;
}

OrvantaLayoutEditor::OrvantaLayoutEditor(cALGORITHM& alg, OTResContainerType* resources) : CStandardGUI_X(resources) {
    SetAlg(&alg);
}

// Close may have run already from HostDisposeGUI; a second run finds empty lists and null pointers
// and does no harm.
OrvantaLayoutEditor::~OrvantaLayoutEditor() { Close(); }

// The order of the steps matters: the manager and the undo list come before the controls, the
// layout's controls before the lists that name them, and the tool bar after both orders are
// settled.
long OrvantaLayoutEditor::Build(const void* bytes, std::size_t size) {
    cALGORITHM& alg = *GetAlg();
    orXML::CXMLElement document;
    long result = orXML::ReadDocument(bytes, size, document);
    if (result != kOrvantaNoError) return result;
    const OCFourCC subComponent = alg.GetCD().subComponentCode;
    orXML::CXMLElement root;
    // From here on only the filtered tree is read, so elements meant for other editions make no
    // controls. `root` must live until the end of Build, since `elements` points into it.
    orvanta::FilterForSubComponent(document, subComponent, root);
    orvanta::ReadLayoutEditor(root, layout_);
    if (layout_.viewRect.IsEmpty()) return kOrvantaBadDefinition;  // no geometry for this edition
    SetViewRect(layout_.viewRect);
    baseImage_.SetResID(layout_.baseImage);
    aboutImage.SetResID(layout_.aboutImage);

    manager_.reset(new (std::nothrow) OrvantaCairoGraphicManager());
    // An algorithm that gives no positive undo level gets 32 steps.
    undo_.reset(new (std::nothrow) orUndo::OTUndoManagerType(alg.GetUndoLevel() > 0 ? alg.GetUndoLevel() : 32));
    if (manager_ == nullptr || undo_ == nullptr) return kOrvantaOutOfMemory;
    SetGM(manager_.get());
    undoManager = undo_.get();

    // The controls, in layout order; each reads its own element.
    std::vector<std::pair<std::string, cControl_X*>> made;
    // Runs parallel to `made`: both grow together and only after a control exists, so index i
    // means the same control in both even when unknown classes were skipped.
    std::vector<const orXML::CXMLElement*> elements;  // of the controls made
    if (const orXML::CXMLElement* list = root.FindChild("Control_List")) {
        for (unsigned long i = 0; i < list->GetNumChildren(); ++i) {
            const orXML::CXMLElement& element = *list->GetChild(i);
            if (std::strcmp(element.GetName().c_str(), "cCONTROLLER") != 0) continue;
            orvanta::LayoutControl layout;
            orvanta::ReadLayoutControl(element, layout);
            cControl_X* control = nullptr;
            if (layout.classType == "Slider") {
                control = new (std::nothrow) CSlider_X(this);
            } else if (layout.classType == "VU") {
                control = new (std::nothrow) CVuMeter_X(this);
            } else if (layout.classType == "Toggle") {
                control = new (std::nothrow) CToggle_X(this);
            } else {
                // A class that is not one of the three built in is offered to the algorithm, which
                // may make a control of its own.
                OCFixedString<63> className;
                className.append(layout.classType.c_str());
                control = alg.CreateSpecificControls(this, className);
            }
            if (control == nullptr) continue;  // a class nobody knows: no control
            // The control is handed to the editor before it reads its element; from then on Close
            // deletes it through `controllers`, also when Build fails later.
            AddController(control);
            control->SetControlName(layout.name.c_str());
            control->ReadFromXMLSelf(&element, &alg);
            control->FinishCreate();
            made.emplace_back(layout.name, control);
            elements.push_back(&element);
        }
    }
    // Dependents: a control's `Dependents` names controls it carries (a slider-with-toggle's toggle);
    // they become children that their owner draws and that take clicks before it.
    for (std::size_t i = 0; i < made.size(); ++i) {
        // Names are looked up among all the controls made, so a dependent may stand before or
        // after its owner in the layout. An entry without a name, or one that names its own owner,
        // is passed over.
        const orXML::CXMLElement* element = elements[i];
        const orXML::CXMLElement* dependents = element->FindChild("Dependents");
        for (unsigned long d = 0; dependents != nullptr && d < dependents->GetNumChildren(); ++d) {
            const std::string* name = dependents->GetChild(d)->FindAttribute("Name");
            for (const auto& [controlName, control] : made) {
                if (name == nullptr || controlName != *name || control == made[i].second) continue;
                made[i].second->AddDependentPtr(control);
                control->SetControlFlags(control->GetControlFlags() | cControl_X::kChildControlFlag);
            }
        }
    }
    // Drawing order as the layout gives it; controls it does not list come after, in layout order.
    for (const std::string& name : layout_.drawingOrder) {
        // A name listed twice adds its control once, while controls that share a name are all
        // added at that place. Children stay in this list too, so that they follow their
        // parameters and can ask for a redraw, though HostDraw leaves their drawing to the owner.
        for (const auto& [controlName, control] : made) {
            if (controlName == name &&
                std::find(drawingOrder_.begin(), drawingOrder_.end(), control) == drawingOrder_.end())
                drawingOrder_.push_back(control);
        }
    }
    for (const auto& entry : made) {
        if (std::find(drawingOrder_.begin(), drawingOrder_.end(), entry.second) == drawingOrder_.end())
            drawingOrder_.push_back(entry.second);
    }
    // FindControl searches the drawing order, so that has to be complete by now. The tool bar is
    // not built yet, which keeps its buttons out of the tab order even if a name matches.
    for (const std::string& name : layout_.tabOrder) {
        if (cControl_X* control = FindControl(name.c_str())) tabOrder_.push_back(control);
    }
    BuildToolBar();
    LoadCursors();
    BuildSelectableList();
    return kOrvantaNoError;
}

// Each button goes into three lists: the controllers, `toolButtons_` for UpdateToolBar and Close,
// and the end of the drawing order. That last place draws it over the layout's controls and lets
// ControlAt find it first.
void OrvantaLayoutEditor::BuildToolBar() {
    for (const orvanta::LayoutToolButton& layout : layout_.toolButtons) {
        X_CToolbarButton* button = new (std::nothrow) X_CToolbarButton(this);
        if (button == nullptr) continue;
        AddController(button);
        // The order is that of Build: read, then finish. Only then is the editor attached as the
        // listener for the button's commands.
        button->ReadToolButton(layout);
        button->FinishCreate();
        button->insert(this);
        toolButtons_.push_back(button);
        drawingOrder_.push_back(button);
    }
}

// Takes two steps for each cursor: the group resource names a cursor ID, and the resource of that
// ID holds the picture. A failure at either step skips just that cursor.
void OrvantaLayoutEditor::LoadCursors() {
    for (int i = 0; i < 4; ++i) {
        OrvantaCursorImage& cursor = cursors_[i];
        cursor = OrvantaCursorImage();
        const void* group = nullptr;
        const void* bytes = nullptr;
        std::uint32_t groupSize = 0, size = 0;
        std::int32_t cursorID = 0;
        if (RMGetResource(GetPluginResourceRef(), kCursorGroupType, kCursorGroups[i], &group, &groupSize) != 0 ||
            !orvanta::CursorIDOfGroup(group, groupSize, cursorID) ||
            RMGetResource(GetPluginResourceRef(), kCursorType, cursorID, &bytes, &size) != 0 ||
            !orvanta::DecodeCursor(bytes, size, cursor))
            continue;  // without it the window keeps the system's cursor
        // Set last, as the mark that the picture was decoded; SetCursorFor takes an ID of 0 to
        // mean not loaded.
        cursor.id = kCursorGroups[i];
    }
}

// Buttons and other controls go before the manager that holds their pictures; the editor, which
// the buttons call as their listener, outlives them all.
void OrvantaLayoutEditor::Close() {
    // The pointers into the controls are dropped before the controls are deleted, so none is left
    // dangling.
    tracking_ = nullptr;
    focused_ = nullptr;
    ResetPressedToolbarButtonMember();
    for (X_CToolbarButton* button : toolButtons_) {
        // The button is taken out of `controllers` first, or the loop below would delete it a
        // second time.
        controllers.erase(std::remove(controllers.begin(), controllers.end(), button), controllers.end());
        delete button;
    }
    toolButtons_.clear();
    for (cControl_X* control : controllers) delete control;
    controllers.clear();
    drawingOrder_.clear();
    tabOrder_.clear();
    selectables.clear();
    SetGM(nullptr);
    manager_.reset();
    // The pictures belong to the manager destroyed just above, so the references to them are
    // cleared too.
    baseImage_.SetImageRef(nullptr);
    aboutImage.SetImageRef(nullptr);
    undoManager = nullptr;
    undo_.reset();
    dirty_.clear();
    SetPluginWindow(nullptr);
    aboutShown_ = false;
    helpShown_ = false;
    // Nothing sets this back: a closed editor refuses HostInitGUI, and a new one has to be
    // created.
    closed_ = true;
}

long OrvantaLayoutEditor::HostInitGUI() {
    if (closed_) return kOrvantaNotInitialised;
    const long result = CStandardGUI_X::HostInitGUI();
    FollowParameters();
    SetRefresh();
    return result;
}

// The base class goes first, while the controls and the manager still exist; Close then deletes
// them.
void OrvantaLayoutEditor::HostDisposeGUI() {
    CStandardGUI_X::HostDisposeGUI();
    Close();
}

void OrvantaLayoutEditor::HostSetupChanged(long) {
    if (closed_) return;
    FollowParameters();
    UpdateToolBar();
}

void OrvantaLayoutEditor::HostActivateWindow(OCWindow* target) {
    if (closed_) return;
    HostSetWindow(target);
}

void OrvantaLayoutEditor::HostDeactivateWindow() {
    if (closed_) return;
    CStandardGUI_X::HostDeactivateWindow();
    // The drag ends here, so moves that follow only hover and a late mouse up finds no control to
    // finish.
    tracking_ = nullptr;
}

void OrvantaLayoutEditor::HostSetWindow(OCWindow* target) {
    if (closed_) return;
    // The same window is skipped only once the manager is ready; a window that had no back buffer
    // at first is tried again when the host passes it once more.
    if (target == GetPluginWindow() && manager_->IsInitialized()) return;
    SetPluginWindow(target);
    manager_->Initialize(target);  // a window without a back buffer leaves the manager uninitialised
    if (manager_->IsInitialized()) {
        // A new window has neither cursor nor contents from this editor, so the arrow is set and
        // the whole view marked for drawing.
        SetCursorFor(nullptr);
        SetRefresh();
    }
}

void OrvantaLayoutEditor::HostSetSkin() {
    if (!closed_) SetRefresh();
}

bool OrvantaLayoutEditor::HostCanExecuteImmediately() {
    return !closed_ && focused_ != nullptr && focused_->CanExecuteImmediately();
}

void OrvantaLayoutEditor::HostSetVisibleRegion(const OCRegion& region) {
    if (closed_) return;
    CStandardGUI_X::HostSetVisibleRegion(region);
    for (cControl_X* control : drawingOrder_) control->SetVisible(region, *manager_);
}

// Null when there is no window or it is of another kind; callers then skip the cursor or the
// command.
OrvantaBufferedWindow* OrvantaLayoutEditor::BufferedWindow() const {
    return dynamic_cast<OrvantaBufferedWindow*>(pluginWindow);
}

// Only the part within the view is kept: with the view's left edge at 0, an area from -10 to 40
// becomes 0 to 40, and one wholly outside is dropped. An area that covers earlier ones is added
// beside them, not in their place.
void OrvantaLayoutEditor::SetRefresh(const OURect<short>& rect) {
    if (closed_) return;
    const OURect<short> part(std::max(rect.top, viewRect.top), std::max(rect.left, viewRect.left),
                             std::min(rect.bottom, viewRect.bottom), std::min(rect.right, viewRect.right));
    if (part.IsEmpty()) return;
    for (const OURect<short>& area : dirty_) {
        if (area.top <= part.top && area.left <= part.left && area.bottom >= part.bottom && area.right >= part.right)
            return;  // already covered
    }
    dirty_.push_back(part);
    CDrawable::SetRefresh(part);
}

void OrvantaLayoutEditor::SetRefresh() {
    if (closed_) return;
    // One area for the whole view replaces the list, so later calls with a smaller rectangle find
    // themselves covered and add nothing.
    dirty_.assign(1, viewRect);
    CDrawable::SetRefresh();
}

void OrvantaLayoutEditor::SetRefreshSelf() { SetRefresh(); }

// Also called from HostDraw, so a parameter changed by something other than a gesture in this
// editor is picked up at the next drawing at the latest.
void OrvantaLayoutEditor::FollowParameters() {
    for (cControl_X* control : drawingOrder_) control->UpdatePointerSelf(0);
    UpdateToolBar();
}

void OrvantaLayoutEditor::UpdateToolBar() {
    const long setup = GetAlg()->GetActiveSetup();
    for (X_CToolbarButton* button : toolButtons_) {
        const char* type = button->GetButtonType().c_str();
        if (std::strcmp(type, "Switch") == 0 || std::strcmp(type, "Copy") == 0) {
            // "Setup A" / "Setup B"; "A   B" copies A onto B while A is active.
            button->UpdateTextIndex(setup == eSetupB ? 1u : 0u);
        } else if (std::strcmp(type, "Undo") == 0 || std::strcmp(type, "Redo") == 0) {
            const bool can = std::strcmp(type, "Undo") == 0 ? undo_->CanUndo() : undo_->CanRedo();
            // The mode changes only when the button has to become enabled or disabled. As this
            // runs for every drawing, setting it each time would overwrite other modes, such as a
            // pressed one, and ask for endless redraws.
            const X_CToolbarButton::enumBmpModeType mode = button->GetBMPMode();
            if (!can && mode != X_CToolbarButton::eBmpModeDisabled) {
                button->SetBMPMode(X_CToolbarButton::eBmpModeDisabled);
                button->SetRefresh();
            } else if (can && mode == X_CToolbarButton::eBmpModeDisabled) {
                button->SetBMPMode(X_CToolbarButton::eBmpModeIdle);
                button->SetRefresh();
            }
        }
    }
}

// Works in two halves: first it gathers the areas that changed, then it paints the background and
// the controls that touch them. With nothing dirty it returns before it opens a drawing pass, and
// `lastDrawn_` stays empty.
void OrvantaLayoutEditor::HostDraw() {
    if (closed_ || !manager_->IsInitialized()) return;
    // Comes before the refresh flags are read, so that a control which changes its look here is
    // drawn in this same pass.
    FollowParameters();
    for (cControl_X* control : drawingOrder_) {
        if (!control->NeedRefresh()) continue;
        SetRefresh(control->GetBounds());
        control->ClearRefresh();
    }
    // SetRefresh above raised the editor's own flag for each control area; it is lowered now that
    // `dirty_` holds the work to do.
    ClearRefresh();
    lastDrawn_ = OURect<short>();
    if (dirty_.empty()) return;
    // With 24 areas each is kept; with 25 they become one rectangle around them all, which may
    // take in controls that did not change.
    if (dirty_.size() > kMostAreas) {
        OURect<short> bounds;
        for (const OURect<short>& area : dirty_) bounds = Union(bounds, area);
        dirty_.assign(1, bounds);
    }
    // The list is moved out and emptied before painting, so a refresh asked for while controls
    // draw is kept for the next pass.
    const std::vector<OURect<short>> areas = std::move(dirty_);
    dirty_.clear();
    if (!manager_->BeginDraw(areas, GetOrigin())) return;
    orvanta::EnsureImageLoaded(baseImage_, *manager_, this);
    manager_->DrawImage(baseImage_, OCPoint2D<short>(viewRect.left, viewRect.top));
    for (cControl_X* control : drawingOrder_) {
        if (control->IsChild()) continue;  // drawn by the control that carries it
        const OURect<short> bounds = control->GetBounds();
        bool touched = false;
        // Tests the control against each area rather than their common bounds, so a control lying
        // between two distant areas is not drawn.
        for (const OURect<short>& area : areas) touched = touched || Overlaps(area, bounds);
        if (!touched) continue;
        // Resets the clip before each control, or one narrowed by the control before it would cut
        // this one off.
        manager_->SetClipRect(viewRect);
        control->DrawSelf(*manager_);
    }
    manager_->SetClipRect(viewRect);
    // The about picture and the help card come last because they lie over the controls; a redraw
    // of any control beneath them has to paint them again.
    if (aboutShown_) {
        orvanta::EnsureImageLoaded(aboutImage, *manager_, this);
        const short width = orvanta::ImageWidth(aboutImage), height = orvanta::ImageHeight(aboutImage);
        manager_->DrawImage(aboutImage,
                            OCPoint2D<short>(static_cast<short>(viewRect.left + (viewRect.Width() - width) / 2),
                                             static_cast<short>(viewRect.top + (viewRect.Height() - height) / 2)));
    }
    if (helpShown_) {
        std::vector<std::string> buttons;
        for (X_CToolbarButton* button : toolButtons_) buttons.emplace_back(button->GetButtonType().c_str());
        orvanta::DrawHelpCard(*manager_, HelpCardBounds(), buttons);
    }
    manager_->EndDraw();
    for (const OURect<short>& area : areas) lastDrawn_ = Union(lastDrawn_, area);
}

// Turns window pixels into the editor's own coordinates: an event at (130, 75) with the origin at
// (10, 20) becomes (120, 55).
OCPoint2D<short> OrvantaLayoutEditor::EditorPoint(const OrvantaHostEvent& event) const {
    const OCPoint2D<short> corner = GetOrigin();
    return OCPoint2D<short>(static_cast<short>(event.x - corner.x), static_cast<short>(event.y - corner.y));
}

// The topmost control under the point: tool-bar buttons, then the controls from the last drawn.
cControl_X* OrvantaLayoutEditor::ControlAt(const OCPoint2D<short>& point) const {
    OCEventData event;
    event.SetMouseLocation(point);
    for (auto it = drawingOrder_.rbegin(); it != drawingOrder_.rend(); ++it) {
        cControl_X& control = **it;
        if (control.IsChild()) continue;
        // Dependents are tried before their owner, which they may overlap. Only one level is
        // searched, because children are passed over in the outer loop.
        for (unsigned long d = 0; d < control.GetNumDependents(); ++d) {
            cControl_X* dependent = control.GetDependent(d);
            if (dependent != nullptr && dependent->IsPointInsideSelf(point, &event)) return dependent;
        }
        if (control.IsPointInsideSelf(point, &event)) return &control;
    }
    return nullptr;
}

// A null chain is the normal result of an action that changed no coefficients, so callers pass on
// what a control returns without checking it.
void OrvantaLayoutEditor::Deliver(BUFFER_HEADER* chain) {
    cALGORITHM* alg = GetAlg();
    if (chain == nullptr || alg == nullptr || alg->GetExecCallBack() == nullptr) return;
    alg->GetExecCallBack()(kOrvantaExecDeliverBuffers, alg->GetlExecRefCon(), chain, nullptr, nullptr);
}

// The cursor the control asks for, the plain arrow where it asks for none or it was not loaded.
void OrvantaLayoutEditor::SetCursorFor(const cControl_X* control) {
    OrvantaBufferedWindow* window = BufferedWindow();
    if (window == nullptr) return;
    const OrvantaCursorImage* shown = &cursors_[0];
    for (const OrvantaCursorImage& cursor : cursors_) {
        if (control != nullptr && cursor.id != 0 && cursor.id == control->GetCursorID()) shown = &cursor;
    }
    if (shown->id != 0) window->SetCursor(*shown);
}

// Deselects the old control before it selects the new one, so at most one is shown as selected;
// null just removes the focus. Both are marked for redraw.
void OrvantaLayoutEditor::SetFocus(cControl_X* control) {
    if (control == focused_) return;
    if (focused_ != nullptr) {
        focused_->SetSelection(0);
        focused_->SetRefresh();
    }
    focused_ = control;
    if (focused_ != nullptr) {
        focused_->SetSelection(1);
        focused_->SetRefresh();
    }
}

// The states of the control's registrations as a gesture begins, for RecordSteps to compare.
void OrvantaLayoutEditor::RememberStates(cControl_X& control) {
    statesAtDown_.clear();
    for (OCParamRegistrationData& registration : *control.GetParamDataVec())
        statesAtDown_.push_back(orvanta::RegisteredState(registration));
}

// One undo step per registration of the control whose state the gesture changed.
void OrvantaLayoutEditor::RecordSteps(cControl_X& control) {
    std::vector<OCParamRegistrationData>& registrations = *control.GetParamDataVec();
    const long setup = GetAlg()->GetActiveSetup();
    for (std::size_t i = 0; i < registrations.size() && i < statesAtDown_.size(); ++i) {
        const double now = orvanta::RegisteredState(registrations[i]);
        if (now != statesAtDown_[i]) undo_->Record({registrations[i].GetParamID(), setup, statesAtDown_[i], now});
    }
    statesAtDown_.clear();
    UpdateToolBar();
}

// Starts a gesture that HostMouseMove continues and HostMouseUp ends. The states are noted before
// the control sees the click, because a click alone may already change a value.
long OrvantaLayoutEditor::HostMouseDown(PluginInstance*, long word) {
    const OrvantaHostEvent* host = OrvantaEventFromWord(word);
    if (closed_ || host == nullptr) return closed_ ? kOrvantaNoError : kOrvantaNullArgument;
    if (aboutShown_ || helpShown_) {
        // The about picture and the help card go with the next click, which does nothing else.
        aboutShown_ = false;
        helpShown_ = false;
        SetRefresh();
        return kOrvantaNoError;
    }
    const OCPoint2D<short> point = EditorPoint(*host);
    cControl_X* control = ControlAt(point);
    if (control == nullptr) return kOrvantaNoError;
    OCEventData event;
    FillEvent(event, point, *host);
    RememberStates(*control);
    if (std::find(tabOrder_.begin(), tabOrder_.end(), control) != tabOrder_.end()) SetFocus(control);
    // Set afresh for each gesture: the control gets a pointer to it here and in every drag call,
    // so changes it makes last until the mouse goes up.
    dragRect_ = kAllStates;
    bool handled = false;
    tracking_ = control;
    downPoint_ = point;
    Deliver(control->MouseDown(&event, &dragRect_, handled));
    control->UpdatePointerSelf(0);
    return kOrvantaNoError;
}

long OrvantaLayoutEditor::HostMouseMove(PluginInstance*, long word) {
    const OrvantaHostEvent* host = OrvantaEventFromWord(word);
    if (closed_ || host == nullptr) return closed_ ? kOrvantaNoError : kOrvantaNullArgument;
    const OCPoint2D<short> point = EditorPoint(*host);
    OCEventData event;
    FillEvent(event, point, *host);
    // With no button held, the move only updates hover and cursor. MouseOver goes just to controls
    // whose hover state is out of date, usually the one left and the one entered.
    if (tracking_ == nullptr) {
        cControl_X* over = ControlAt(point);
        for (cControl_X* control : drawingOrder_) {
            if ((control == over) != (control->GetHoverState() != 0))
                control->MouseOver(&event, control == over, nullptr);
        }
        SetCursorFor(over);
        return kOrvantaNoError;
    }
    // Distances count from the point of the click, not from the last move: down at y = 100, then
    // moves to 90 and 80, give dy = -10 and -20.
    const double dx = point.x - downPoint_.x, dy = point.y - downPoint_.y;
    Deliver(tracking_->MouseDrag(&event, dx, dy, &dragRect_));
    return kOrvantaNoError;
}

long OrvantaLayoutEditor::HostMouseUp(PluginInstance*, long word) {
    const OrvantaHostEvent* host = OrvantaEventFromWord(word);
    if (closed_ || host == nullptr) return closed_ ? kOrvantaNoError : kOrvantaNullArgument;
    if (tracking_ == nullptr) return kOrvantaNoError;
    cControl_X& control = *tracking_;
    // Cleared before the control acts, so the gesture is over even if its command closes the
    // editor or leads to further events.
    tracking_ = nullptr;
    OCEventData event;
    FillEvent(event, EditorPoint(*host), *host);
    Deliver(control.MouseUp(&event));  // a tool-bar button executes its command here
    // The command may have led the host to close the editor, which deletes the controls; `control`
    // must not be touched until both checks have passed.
    if (closed_) return kOrvantaNoError;
    if (std::find(drawingOrder_.begin(), drawingOrder_.end(), &control) == drawingOrder_.end()) return kOrvantaNoError;
    control.UpdatePointerSelf(0);
    RecordSteps(control);
    return kOrvantaNoError;
}

long OrvantaLayoutEditor::HostMouseWheel(PluginInstance*, long word) {
    const OrvantaHostEvent* host = OrvantaEventFromWord(word);
    if (closed_ || host == nullptr) return closed_ ? kOrvantaNoError : kOrvantaNullArgument;
    // The wheel is ignored during a drag, since noting states here would overwrite those from the
    // mouse down and spoil its undo step. Each wheel event that changes a value makes a step of
    // its own.
    if (tracking_ != nullptr || host->wheelSteps == 0) return kOrvantaNoError;
    const OCPoint2D<short> point = EditorPoint(*host);
    cControl_X* control = ControlAt(point);
    if (control == nullptr) return kOrvantaNoError;
    OCEventData event;
    FillEvent(event, point, *host);
    RememberStates(*control);
    OURect<double> dragRect = kAllStates;
    Deliver(control->MouseWheel(&event, 0.0, host->wheelSteps, &dragRect));
    RecordSteps(*control);
    return kOrvantaNoError;
}

long OrvantaLayoutEditor::HostKeyDown(PluginInstance*, long word1, long) {
    const OrvantaHostEvent* host = OrvantaEventFromWord(word1);
    if (closed_ || host == nullptr) return closed_ ? kOrvantaNoError : kOrvantaNullArgument;
    if (host->key == kOrvantaKeyTab && !tabOrder_.empty()) {
        // Tab walks the tab order (shift: backwards); the focused slider shows its selected thumb.
        auto at = std::find(tabOrder_.begin(), tabOrder_.end(), focused_);
        std::size_t index = at == tabOrder_.end() ? 0 : static_cast<std::size_t>(at - tabOrder_.begin());
        if (at != tabOrder_.end()) {
            // Adding the size before subtracting keeps the unsigned index from wrapping below
            // zero: of five entries, shift moves 0 to (0 + 5 - 1) % 5 = 4, and plain Tab moves 4
            // back to 0.
            index = (host->modifiers & kOrvantaShiftKey) != 0 ? (index + tabOrder_.size() - 1) % tabOrder_.size()
                                                              : (index + 1) % tabOrder_.size();
        }
        SetFocus(tabOrder_[index]);
        return kOrvantaNoError;
    }
    if (host->key == kOrvantaKeyEscape) {
        SetFocus(nullptr);
        return kOrvantaNoError;
    }
    // Other keys go to the focused control.
    if (focused_ == nullptr) return kOrvantaNoError;
    OCEventData event;
    FillEvent(event, EditorPoint(*host), *host);
    event.SetKeyCode(static_cast<long>(host->key));
    // A key press is a whole gesture by itself, so the states are noted and compared within this
    // one call.
    RememberStates(*focused_);
    bool handled = false;
    Deliver(focused_->Key(&event, handled));
    RecordSteps(*focused_);
    return kOrvantaNoError;
}

// Controller values are parameter states scaled to 0 to 1, addressed by parameter index.
long OrvantaLayoutEditor::HostSetControllerValue(long index, double value) {
    cALGORITHM* alg = GetAlg();
    if (closed_ || alg == nullptr) return kOrvantaNotInitialised;
    if (index < 0 || static_cast<unsigned long>(index) >= alg->GetParamVector()->size()) return kOrvantaBadIndex;
    // Has to come before the clamp, which would let a NaN through unchanged. Infinities are
    // refused here too rather than taken as an end of the range.
    if (!std::isfinite(value)) return kOrvantaBadIndex;
    OCParamRegistrationData registration(alg, static_cast<unsigned long>(index));
    // A value of 0.25 becomes state 250 on the scale of 0 to 1000, and 1.5 is held at 1000. No
    // undo step is recorded for a change made by the host.
    Deliver(orvanta::ChangeRegisteredState(registration, std::clamp(value, 0.0, 1.0) * kOrvantaMaxState));
    return kOrvantaNoError;
}

// Only writes the text for a value; the parameter keeps its state and nothing is delivered.
long OrvantaLayoutEditor::HostTranslateController(long index, double value, OCFixedStringBase& text) {
    cALGORITHM* alg = GetAlg();
    if (closed_ || alg == nullptr) return kOrvantaNotInitialised;
    if (index < 0 || static_cast<unsigned long>(index) >= alg->GetParamVector()->size()) return kOrvantaBadIndex;
    return alg->TranslateParam(static_cast<unsigned long>(index), std::clamp(value, 0.0, 1.0) * kOrvantaMaxState, text);
}

// Stores the state without calling Record, so undoing or redoing does not itself add a step.
void OrvantaLayoutEditor::ApplyStep(unsigned long paramIndex, double state) {
    OCParamRegistrationData registration(GetAlg(), paramIndex);
    Deliver(orvanta::ChangeRegisteredState(registration, state));
    FollowParameters();
}

void OrvantaLayoutEditor::System_ExecuteAbout() {
    aboutShown_ = true;
    SetRefresh();
}

// Copies the setup in view onto the other one; the active setup stays the same.
void OrvantaLayoutEditor::System_ExecuteCopy() {
    cALGORITHM* alg = GetAlg();
    const long from = alg->GetActiveSetup();
    alg->CopySetup(from, from == eSetupA ? eSetupB : eSetupA);
    undo_->Clear();  // steps of the overwritten setup no longer describe it
    FollowParameters();
}

void OrvantaLayoutEditor::System_ExecuteSwitch() {
    cALGORITHM* alg = GetAlg();
    alg->ChangeActiveSetup(alg->GetActiveSetup() == eSetupA ? eSetupB : eSetupA);
    undo_->Clear();  // undo works within the setup in view
    FollowParameters();
}

// For a step from 400 to 650, undo stores 400 and redo stores 650. A step that belongs to the
// setup not in view is not applied.
void OrvantaLayoutEditor::System_ExecuteUndo(unsigned short) {
    const orUndo::OTUndoManagerType::Step* step = undo_->Undo();
    if (step != nullptr && step->setup == GetAlg()->GetActiveSetup()) ApplyStep(step->paramIndex, step->before);
    UpdateToolBar();
}

void OrvantaLayoutEditor::System_ExecuteRedo(unsigned short) {
    const orUndo::OTUndoManagerType::Step* step = undo_->Redo();
    if (step != nullptr && step->setup == GetAlg()->GetActiveSetup()) ApplyStep(step->paramIndex, step->after);
    UpdateToolBar();
}

void OrvantaLayoutEditor::SendCommand(OrvantaSystemCommand command) {
    if (OrvantaBufferedWindow* window = BufferedWindow()) window->SystemCommand(command);
}

// The card shows in the window; the host hears of it too (and may say more where it can).
void OrvantaLayoutEditor::System_ExecuteHelp() {
    helpShown_ = true;
    SetRefresh();
    SendCommand(OrvantaSystemCommand::help);
}

void OrvantaLayoutEditor::System_ExecuteLoadPreset(OCPoint2D<short>) { SendCommand(OrvantaSystemCommand::load); }
void OrvantaLayoutEditor::System_ExecuteSavePreset(OCPoint2D<short>) { SendCommand(OrvantaSystemCommand::save); }

// The first match in drawing order wins where names repeat. Tool-bar buttons can be found as well
// once BuildToolBar has run.
cControl_X* OrvantaLayoutEditor::FindControl(const char* name) const {
    if (name == nullptr) return nullptr;
    for (cControl_X* control : drawingOrder_) {
        if (std::strcmp(control->GetControlName().c_str(), name) == 0) return control;
    }
    return nullptr;
}

OURect<short> OrvantaLayoutEditor::HelpCardBounds() const { return orvanta::HelpCardRect(viewRect); }

// Leaves `rect` unchanged when no control has the name, so the result has to be checked first.
bool OrvantaLayoutEditor::TargetRect(const char* name, OURect<short>& rect) const {
    cControl_X* control = FindControl(name);
    if (control == nullptr) return false;
    rect = *control->GetSelectionBitmapRect();  // a slider's thumb, another control's rectangle
    return true;
}
