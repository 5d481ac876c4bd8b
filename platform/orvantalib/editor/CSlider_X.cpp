// The framework's half of the slider: reading its layout element, the thumb's travel over the
// control's rectangle, drawing (shadow, thumb in its state, value text following the thumb) and
// its gestures: the mouse-down that starts a drag or resets the parameter, the drag, the wheel
// and the arrow keys.
//
// Framework state used here: selectionImages[0..3] the thumb in the states Idle, Automated,
// Selected and Active; shadowImage drawn centred under the thumb; textRect the value text's
// window relative to the thumb's top-left corner, eraseImage drawn there first; travel[0] is 1
// while a drag runs; controllerValue and valueText the state and text last shown; generalRect2
// the area the shadow reaches over the whole travel.
#include "CSlider_X.h"

#include "CGraphicManagerAbs.h"
#include "CStandardGUI_X.h"
#include "OCEventData.h"
#include "OrvantaControlSupport.h"
#include "OrvantaCursors.h"
#include "OrvantaHostEvent.h"
#include "OrvantaLayoutReader.h"
#include "OrvantaStates.h"

#include <algorithm>
#include <cmath>

namespace {
enum ThumbState { kIdle = 0, kAutomated = 1, kSelected = 2, kActive = 3 };
// A wheel notch or an arrow key moves the lead parameter by this many states (a tenth with shift).
constexpr double kStepStates = 10.0;
}  // namespace

CSlider_X::CSlider_X(CStandardGUI_X* owner) : cControl_X(owner), vertical(true), travel{} { SetTypeName("Slider"); }

void CSlider_X::FinishCreateSelf() { cControl_X::FinishCreateSelf(); }

orXML::CXMLElement* CSlider_X::WriteToXMLSelf(orXML::CXMLElement* element, cALGORITHM* alg) const {
    return cControl_X::WriteToXMLSelf(element, alg);
}

void CSlider_X::ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
    cControl_X::ReadFromXMLSelf(element, alg);
    if (element == nullptr) return;
    orvanta::LayoutControl layout;
    orvanta::ReadLayoutControl(*element, layout);
    SetDrawableRect(layout.rect);
    trackRect = layout.rect;
    vertical = layout.direction != "horizontal";
    cursorID = vertical ? kOrvantaVerticalDragCursor : kOrvantaHorizontalDragCursor;
    SetSelectionRange(0, layout.maxSelection);
    for (int state = 0; state < 4; ++state) selectionImages[state].SetResID(layout.stateImages[state]);
    shadowImage.SetResID(layout.shadowImage);
    textRect = layout.textRelativeToThumb;
    automatable = layout.HasFlag("Automatable");
    receivesTextEntry = layout.HasFlag("ReciveTextEntery");
    textFollowsKnob = layout.HasFlag("slider_text_follow_knob");
    orvanta::AddLayoutRegistrations(*this, layout, alg);
    for (const orvanta::LayoutParam& param : layout.params) {
        if (!param.hasTextWin) continue;
        eraseImage.SetResID(param.eraseImage);
        SetTextStyle(static_cast<short>(std::lround(param.textStyle.pixelSize)), param.textStyle.bold,
                     orvanta::RGBOf(param.textStyle.colour));
        break;
    }
    controllerValue = -1.0;  // nothing shown yet
}

void CSlider_X::UpdateFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) {
    cControl_X::UpdateFromXMLSelf(element, alg);
}

bool CSlider_X::DoYouIntersectSelf(const OURect<short>& rect, OCEventData* event) const {
    return cControl_X::DoYouIntersectSelf(rect, event);
}

OURect<short>* CSlider_X::GetSelectionBitmapRect() { return &thumbRect; }

// The thumb takes its size from its idle picture, and the area the shadow can reach follows.
static void LoadSliderImages(CSlider_X&, CORImage* images, CORImage& shadow, CORImage& erase, CStandardGUI_X* editor) {
    CGraphicManagerAbs* gm = editor != nullptr ? editor->GetGM() : nullptr;
    if (gm == nullptr) return;
    for (int state = 0; state < 4; ++state) orvanta::EnsureImageLoaded(images[state], *gm, editor);
    orvanta::EnsureImageLoaded(shadow, *gm, editor);
    orvanta::EnsureImageLoaded(erase, *gm, editor);
}

void CSlider_X::UpdatePointerSelf(unsigned long) {
    if (paramData.empty()) return;
    LoadSliderImages(*this, selectionImages, shadowImage, eraseImage, GetEditor());
    const short thumbWidth = orvanta::ImageWidth(selectionImages[kIdle]);
    const short thumbHeight = orvanta::ImageHeight(selectionImages[kIdle]);
    if (thumbHeight > 0 && thumbRect.Height() != thumbHeight) {
        thumbRect =
            OURect<short>(drawableRect.top, drawableRect.left, static_cast<short>(drawableRect.top + thumbHeight),
                          static_cast<short>(drawableRect.left + thumbWidth));
        controllerValue = -1.0;
        // The shadow, centred on the thumb, reaches this far over the whole travel.
        const short overX = static_cast<short>(std::max(0, (orvanta::ImageWidth(shadowImage) - thumbWidth) / 2 + 1));
        const short overY = static_cast<short>(std::max(0, (orvanta::ImageHeight(shadowImage) - thumbHeight) / 2 + 1));
        generalRect2 = OURect<short>(
            static_cast<short>(drawableRect.top - overY), static_cast<short>(drawableRect.left - overX),
            static_cast<short>(drawableRect.bottom + overY), static_cast<short>(drawableRect.right + overX));
    }
    const OCParamRegistrationData& lead = paramData[std::min<std::size_t>(leadParamIndex, paramData.size() - 1)];
    const double state = OrvantaClampState(orvanta::RegisteredState(lead));
    const std::string text = orvanta::RegisteredText(lead);
    if (state != controllerValue) {
        controllerValue = state;
        SetThumbRect(std::lround(state));
    }
    if (text != valueText.c_str()) {
        valueText.clear();
        valueText.append(text.c_str());
        SetRefresh();
    }
}

void CSlider_X::DrawSelf(CGraphicManagerAbs& gm) {
    cControl_X::DrawSelf(gm);
    if (controllerValue < 0.0) UpdatePointerSelf(0);
    const OCPoint2D<short> corner = thumbRect.TopLeft();
    const short shadowX = static_cast<short>(corner.x - (orvanta::ImageWidth(shadowImage) - thumbRect.Width()) / 2);
    const short shadowY = static_cast<short>(corner.y - (orvanta::ImageHeight(shadowImage) - thumbRect.Height()) / 2);
    gm.DrawImage(shadowImage, OCPoint2D<short>(shadowX, shadowY));
    int state = kIdle;
    if (travel[0] != 0) {
        state = kActive;
    } else if (GetSelection() != 0) {
        state = kSelected;
    }
    const CORImage& thumb = selectionImages[state].IsTextureLoaded() ? selectionImages[state] : selectionImages[kIdle];
    gm.DrawImage(thumb, corner);
    if (!textRect.IsEmpty()) {
        const OURect<short> window(
            static_cast<short>(corner.y + textRect.top), static_cast<short>(corner.x + textRect.left),
            static_cast<short>(corner.y + textRect.bottom), static_cast<short>(corner.x + textRect.right));
        gm.DrawImage(eraseImage, window.TopLeft());
        DrawControlText(gm, valueText.c_str(), window);
    }
}

// A click with the option key resets a parameter registered for it; otherwise a drag begins,
// with the thumb first jumping under the mouse when the click missed it.
BUFFER_HEADER* CSlider_X::MouseDownSelf(OCEventData* event, OURect<double>* dragRect, bool& handled) {
    if (event == nullptr || leadParamIndex >= paramData.size()) return nullptr;
    const OCParamRegistrationData& lead = paramData[leadParamIndex];
    bool* modifiers = event->GetKeyModifiers();
    const OCPoint2D<short> mouse = event->GetMouseLocation();
    handled = true;
    if (lead.IsRegisteredToType(eRegisterOptionReset, modifiers)) {
        BUFFER_HEADER* chain = orvanta::ChangeRegisteredState(lead, orvanta::RegisteredResetState(lead));
        UpdatePointerSelf(0);
        return chain;
    }
    if (!lead.IsRegisteredToType(eRegisterMouseVertical, modifiers)) return nullptr;
    BUFFER_HEADER* chain = nullptr;
    const bool onThumb = mouse.x >= thumbRect.left && mouse.x < thumbRect.right && mouse.y >= thumbRect.top &&
                         mouse.y < thumbRect.bottom;
    if (!onThumb && thumbRect.Height() > 0) {
        chain = orvanta::ChangeRegisteredState(lead,
                                               StateForThumbTop(static_cast<short>(mouse.y - thumbRect.Height() / 2)));
        UpdatePointerSelf(0);
    }
    clickOffset = mouse - referencePoint;
    if (dragRect != nullptr) *dragRect = OURect<double>(0.0, 0.0, kOrvantaMaxState, kOrvantaMaxState);
    travel[0] = 1;
    SetRefresh();
    return chain;
}

// The thumb follows the mouse: the point of the thumb the mouse went down on stays under it, as
// far as the drag rectangle's states allow.
BUFFER_HEADER* CSlider_X::MouseDragSelf(OCEventData* event, double, double, OURect<double>* dragRect) {
    if (event == nullptr || leadParamIndex >= paramData.size()) return nullptr;
    const OCParamRegistrationData& lead = paramData[leadParamIndex];
    if (!lead.IsRegisteredToType(eRegisterMouseVertical, event->GetKeyModifiers())) return nullptr;
    double state = StateForThumbTop(static_cast<short>(event->GetMouseLocation().y - clickOffset.y));
    if (dragRect != nullptr)
        state = std::clamp(state, std::min(dragRect->top, dragRect->bottom), std::max(dragRect->top, dragRect->bottom));
    if (std::round(state) == orvanta::RegisteredState(lead)) return nullptr;
    BUFFER_HEADER* chain = orvanta::ChangeRegisteredState(lead, state);
    UpdatePointerSelf(0);
    return chain;
}

BUFFER_HEADER* CSlider_X::MouseUpSelf(OCEventData* event) {
    travel[0] = 0;
    SetRefresh();
    return cControl_X::MouseUpSelf(event);
}

// Up and down step a parameter that follows vertical moves, as the wheel does.
BUFFER_HEADER* CSlider_X::KeySelf(OCEventData* event, bool& handled) {
    if (event == nullptr || leadParamIndex >= paramData.size()) return nullptr;
    const long key = event->GetKeyCode();
    if (key != kOrvantaKeyArrowUp && key != kOrvantaKeyArrowDown) return nullptr;
    if (!paramData[leadParamIndex].IsRegisteredToType(eRegisterMouseVertical, event->GetKeyModifiers())) return nullptr;
    handled = true;
    return StepLead(*event, key == kOrvantaKeyArrowUp ? 1.0 : -1.0);
}

// Notches away from the user raise the parameter.
BUFFER_HEADER* CSlider_X::MouseWheelSelf(OCEventData* event, double, double dy, OURect<double>*) {
    if (event == nullptr || leadParamIndex >= paramData.size() || dy == 0.0) return nullptr;
    if (!paramData[leadParamIndex].IsRegisteredToType(eRegisterMouseVertical, event->GetKeyModifiers())) return nullptr;
    return StepLead(*event, dy);
}

// A step is a tenth as large with shift; the state stays within its range.
BUFFER_HEADER* CSlider_X::StepLead(OCEventData& event, double steps) {
    const OCParamRegistrationData& lead = paramData[leadParamIndex];
    const double step = event.GetKeyModifiers()[OCEventData::eModifierShift] ? kStepStates / 10.0 : kStepStates;
    const double state = OrvantaClampState(orvanta::RegisteredState(lead) + step * steps);
    BUFFER_HEADER* chain = orvanta::ChangeRegisteredState(lead, state);
    UpdatePointerSelf(0);
    return chain;
}

void CSlider_X::SetVisible(const OCRegion& region, CGraphicManagerAbs& gm) { cControl_X::SetVisible(region, gm); }

// The thumb keeps its size and travels over the control's rectangle: state 1000 at the top (or
// left), 0 at the bottom (or right), to the nearest pixel. Positions outside 0..1000 are held at
// the ends.
void CSlider_X::SetThumbRect(long position) {
    constexpr long kTop = static_cast<long>(kOrvantaMaxState);
    if (position < 0) position = 0;
    if (position > kTop) position = kTop;
    const long height = thumbRect.bottom - thumbRect.top;
    const long width = thumbRect.right - thumbRect.left;
    if (vertical) {
        const long room = (drawableRect.bottom - drawableRect.top) - height;
        const long top = drawableRect.top + (room > 0 ? (room * (kTop - position) + kTop / 2) / kTop : 0);
        thumbRect.top = static_cast<short>(top);
        thumbRect.bottom = static_cast<short>(top + height);
        thumbRect.left = drawableRect.left;
        thumbRect.right = static_cast<short>(drawableRect.left + width);
    } else {
        const long room = (drawableRect.right - drawableRect.left) - width;
        const long left = drawableRect.left + (room > 0 ? (room * position + kTop / 2) / kTop : 0);
        thumbRect.left = static_cast<short>(left);
        thumbRect.right = static_cast<short>(left + width);
        thumbRect.top = drawableRect.top;
        thumbRect.bottom = static_cast<short>(drawableRect.top + height);
    }
    referencePoint = thumbRect.TopLeft();
    SetRefresh();
}

double CSlider_X::StateForThumbTop(short top) const {
    const long room = (drawableRect.bottom - drawableRect.top) - (thumbRect.bottom - thumbRect.top);
    if (room <= 0) return 0.0;
    const double state = kOrvantaMaxState - (top - drawableRect.top) * kOrvantaMaxState / static_cast<double>(room);
    return OrvantaClampState(state);
}

const OURect<short>& CSlider_X::GetThumbRect() const { return thumbRect; }
OCPoint2D<short> CSlider_X::GetClickOffset() const { return clickOffset; }
