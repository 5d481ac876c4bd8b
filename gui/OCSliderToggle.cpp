// The slider with a toggle on its thumb.
#include "OCSliderToggle.h"

#include "CXMLElement.h"
#include "OCEventData.h"
#include "OCParamRegistrationData.h"
#include "ReadFromXML_OURect.h"
#include "cALGORITHM.h"

OCSliderToggle::OCSliderToggle(CStandardGUI_X* owner) : CSlider_X(owner), ToggleRect(0, 0, 0, 0) {}

OCSliderToggle::OCSliderToggle(const OCSliderToggle& other) : CSlider_X(other), ToggleRect(other.ToggleRect) {}

OCSliderToggle::~OCSliderToggle() {}

// Hover time is not measured for this control.
void OCSliderToggle::FinishCreateSelf() {
    CSlider_X::FinishCreateSelf();
    SetMeasureTime(false);
}

// The slider never sees a "ToggleRect" child; the given element stays as it is. Several are read
// in document order, so the last one stands.
void OCSliderToggle::ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
    if (element == nullptr) {
        CSlider_X::ReadFromXMLSelf(element, alg);
        return;
    }
    orXML::CXMLElement working(*element);
    unsigned long index = 0;
    while (index < working.GetNumChildren()) {
        const orXML::CXMLElement* child = working.GetChild(index);
        if (child->GetName().compare("ToggleRect") == 0) {
            orXML::ReadFromXML_OURect<short>(child, ToggleRect);
            working.RemoveChild(index);  // the next child moves into this place
        } else {
            ++index;
        }
    }
    CSlider_X::ReadFromXMLSelf(&working, alg);
}

// A click on the toggle belongs to the toggle; without a toggle the control takes no clicks.
bool OCSliderToggle::IsPointInsideSelf(const OCPoint2D<short>& point, OCEventData* event) const {
    const cControl_X* toggle = Toggle();
    if (toggle == nullptr || toggle->IsInside(point)) {
        return false;
    }
    return cControl_X::IsPointInsideSelf(point, event);
}

void OCSliderToggle::DrawSelf(CGraphicManagerAbs& gm) {
    CSlider_X::DrawSelf(gm);
    if (cControl_X* toggle = Toggle()) {
        toggle->DrawSelf(gm);
    }
}

// Replaces the slider's mouse-down: the drag rectangle (whose edges are parameter states) is
// widened to hold the lead parameter's current state, and the drag starts where the mouse went
// down. Hands no buffer to the process code.
BUFFER_HEADER* OCSliderToggle::MouseDownSelf(OCEventData* event, OURect<double>* dragRect, bool&) {
    if (event == nullptr) {
        return nullptr;
    }
    if (dragRect != nullptr && leadParamIndex < paramData.size()) {
        const OCParamRegistrationData& lead = paramData[leadParamIndex];
        cALGORITHM* alg = lead.GetAlgorithm();
        if (alg != nullptr) {
            const double state = alg->GetParamState(lead.GetParamID());
            bool* modifiers = event->GetKeyModifiers();
            if (lead.IsRegisteredToType(eRegisterMouseVertical, modifiers)) {
                if (state <= dragRect->top) dragRect->top = state;
                if (state > dragRect->bottom) dragRect->bottom = state;
            }
            if (lead.IsRegisteredToType(eRegisterMouseVertical, modifiers)) {
                if (state <= dragRect->left) dragRect->left = state;
                if (state > dragRect->right) dragRect->right = state;
            }
        }
    }
    const OCPoint2D<short> mouse = event->GetMouseLocation();
    clickOffset = OCPoint2D<short>(static_cast<short>(mouse.x - referencePoint.x),
                                   static_cast<short>(mouse.y - referencePoint.y));
    return nullptr;
}

// The toggle, and the bitmap window of its first registration, follow the thumb.
void OCSliderToggle::SetThumbRect(long position) {
    CSlider_X::SetThumbRect(position);
    cControl_X* toggle = Toggle();
    if (toggle == nullptr) {
        return;
    }
    const OURect<short> global = GetToggleRectGlobal();
    toggle->SetDrawableRect(global);
    std::vector<OCParamRegistrationData>* registrations = toggle->GetParamDataVec();
    if (!registrations->empty()) {
        registrations->front().SetBitmapWin(global);
    }
}

OURect<short> OCSliderToggle::GetToggleRectGlobal() {
    OURect<short> global;
    global.top = static_cast<short>(thumbRect.top + ToggleRect.top);
    global.left = static_cast<short>(thumbRect.left + ToggleRect.left);
    global.bottom = static_cast<short>(global.top + static_cast<short>(ToggleRect.bottom - ToggleRect.top));
    global.right = static_cast<short>(global.left + static_cast<short>(ToggleRect.right - ToggleRect.left));
    return global;
}

// A first dependent that is the slider itself would draw and hit-test itself without end.
cControl_X* OCSliderToggle::Toggle() const {
    if (dependents.empty() || dependents.front() == this) {
        return nullptr;
    }
    return dependents.front();
}
