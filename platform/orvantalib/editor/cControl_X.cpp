// The framework's half of the control base: construction, the hit tests, the mouse and key
// dispatch to the Self hooks, and the defaults of the hooks (which take nothing).
#include "cControl_X.h"

#include "CGraphicManagerAbs.h"
#include "OCEventData.h"
#include "OCFontInfo.h"

#include <algorithm>
#include "OCFixedStringBase.h"
#include "cALGORITHM.h"

namespace {
// Holds what controls have in common: their rectangle, parameter registrations, text style and
// names, and the entry points for mouse and key events. Each event entry passes its arguments on
// to a Self hook, and the default hooks return null, so a derived control overrides just the ones
// it reacts to. Value texts come from the algorithm of the lead registration, chosen by
// leadParamIndex. Point tests share one rule: the left and top edges belong to a rectangle, the
// right and bottom edges do not, so with left 10 and right 20, x 19 hits and x 20 misses.
bool Inside(const OURect<short>& r, const OCPoint2D<short>& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
}  // namespace

// The lead index starts at 0 while there are no registrations yet, so it is out of range until
// AddParamData has run; the methods that use it check for that. A derived constructor runs
// afterwards and replaces the type name and cursor, as the tool-bar button does.
cControl_X::cControl_X(CStandardGUI_X* owner)
    : automatable(false),
      automationRefCon1(0),
      automationRefCon2(0),
      controllerValue(0.0),
      leadParamIndex(0),
      receivesTextEntry(false),
      highlightInfo{},
      highlighted(false),
      subComponents{},
      editor(owner),
      textFollowsKnob(false),
      imageIndex(0),
      controlFlags(0),
      direction(0),
      cursorID(0),
      created(false),
      textColor{} {
    SetTypeName("Control");
}

cControl_X::~cControl_X() {}

void cControl_X::FinishCreate() {
    FinishCreateSelf();
    // Set after the hook, so FinishCreateSelf still sees `created` as false.
    created = true;
}

void cControl_X::FinishCreateSelf() {}

// Shifts all four edges by the same amounts, so the size stays. The work is done on a copy, and
// SetDrawableRect gets only the finished rectangle.
void cControl_X::Move(int dx, int dy) {
    OURect<short> r = drawableRect;
    r.top = static_cast<short>(r.top + dy);
    r.bottom = static_cast<short>(r.bottom + dy);
    r.left = static_cast<short>(r.left + dx);
    r.right = static_cast<short>(r.right + dx);
    SetDrawableRect(r);
}

// The top-left corner stays in place: left 10, right 30 and dx 5 give a right edge of 35. Negative
// amounts shrink the control.
void cControl_X::Resize(int dx, int dy) {
    OURect<short> r = drawableRect;
    r.bottom = static_cast<short>(r.bottom + dy);
    r.right = static_cast<short>(r.right + dx);
    SetDrawableRect(r);
}

// The rectangle, and beyond it the area the control's pictures reach (generalRect2).
OURect<short> cControl_X::GetBounds() {
    // An empty rectangle is left out, because its edges would otherwise stretch the union towards
    // them. With both filled, left 10 to right 30 joined with 5 to 25 gives 5 to 30.
    if (generalRect2.IsEmpty()) return drawableRect;
    if (drawableRect.IsEmpty()) return generalRect2;
    return OURect<short>(std::min(drawableRect.top, generalRect2.top), std::min(drawableRect.left, generalRect2.left),
                         std::max(drawableRect.bottom, generalRect2.bottom),
                         std::max(drawableRect.right, generalRect2.right));
}

// The value text of the lead registration's parameter.
bool cControl_X::GetValueWinText(OCFixedStringBase& text) {
    if (leadParamIndex >= paramData.size()) return false;
    OCParamRegistrationData& lead = paramData[leadParamIndex];
    cALGORITHM* alg = lead.GetAlgorithm();
    if (alg == nullptr) return false;
    return alg->TranslateParam(lead.GetParamID(), alg->GetParamState(lead.GetParamID()), text) == 0;
}

bool cControl_X::CanEnterText() { return receivesTextEntry; }
unsigned long cControl_X::WhichParamIndexCanEnterText() { return leadParamIndex; }
// By default a control reports -1 and leaves the caller's structure untouched.
long cControl_X::GetControlAutomationInfo(ControllerAutomationInfoVer7*) { return -1; }

// Keeps the value and asks for a redraw, but changes no parameter.
BUFFER_HEADER* cControl_X::SetControllerValueSelf(double value) {
    controllerValue = value;
    SetRefresh();
    return nullptr;
}

// The lead parameter's value text at a state.
long cControl_X::TranslateController(double value, OCFixedStringBase& text) {
    if (leadParamIndex >= paramData.size()) return -1;
    OCParamRegistrationData& lead = paramData[leadParamIndex];
    cALGORITHM* alg = lead.GetAlgorithm();
    if (alg == nullptr) return -1;
    return alg->TranslateParam(lead.GetParamID(), value, text);
}

bool cControl_X::IsPointInsideSelf(const OCPoint2D<short>& point, OCEventData*) const {
    return Inside(drawableRect, point);
}

bool cControl_X::DoYouIntersectSelf(const OURect<short>& rect, OCEventData*) const {
    // The comparisons are strict, so rectangles that only share an edge do not intersect: one
    // ending at right 20 misses one starting at left 20.
    return rect.left < drawableRect.right && drawableRect.left < rect.right && rect.top < drawableRect.bottom &&
           drawableRect.top < rect.bottom;
}

// SetDisabled and ClearDisabled both come through here, with 1 and 0.
void cControl_X::UpdateDisabledMode(unsigned long disabledMode) { SetMode(disabledMode); }
void cControl_X::SetDisabled() { UpdateDisabledMode(1); }
void cControl_X::ClearDisabled() { UpdateDisabledMode(0); }
// Hands out the address of the control's own rectangle; writing through it changes the control
// without passing through SetDrawableRect.
OURect<short>* cControl_X::GetSelectionBitmapRect() { return &drawableRect; }
void cControl_X::DrawDefaultSelectionLevel(CGraphicManagerAbs&, const OURect<short>&) {}
void cControl_X::DrawSelectionBitmap(CGraphicManagerAbs&) {}
void cControl_X::DrawSelf(CGraphicManagerAbs&) {}
void cControl_X::ChangeCursor(OCEventData*, bool, bool* changed) {
    if (changed != nullptr) *changed = false;
}
void cControl_X::DoControlPopupMenuSelf(OCEventData*) {}

BUFFER_HEADER* cControl_X::MouseOver(OCEventData* event, bool inside, bool* changed) {
    // The hover state is updated before the hook runs, so MouseOverSelf already sees the new one.
    setHoverState(inside ? 1 : 0);
    return MouseOverSelf(event, inside, changed);
}

BUFFER_HEADER* cControl_X::MouseDown(OCEventData* event, OURect<double>* dragRect, bool& handled) {
    return MouseDownSelf(event, dragRect, handled);
}

BUFFER_HEADER* cControl_X::MouseDrag(OCEventData* event, double dx, double dy, OURect<double>* dragRect) {
    return MouseDragSelf(event, dx, dy, dragRect);
}

BUFFER_HEADER* cControl_X::MouseUp(OCEventData* event) { return MouseUpSelf(event); }

BUFFER_HEADER* cControl_X::MouseWheel(OCEventData* event, double dx, double dy, OURect<double>* dragRect) {
    return MouseWheelSelf(event, dx, dy, dragRect);
}

BUFFER_HEADER* cControl_X::EnterText(const OCFixedStringBase& text, ETranslateTextRetType& result) {
    return EnterTextSelf(text, result);
}

BUFFER_HEADER* cControl_X::Key(OCEventData* event, bool& handled) { return KeySelf(event, handled); }
// The default leaves `handled` alone, so the caller must give it a value before the call.
BUFFER_HEADER* cControl_X::MouseDownSelf(OCEventData*, OURect<double>*, bool&) { return nullptr; }
BUFFER_HEADER* cControl_X::MouseDragSelf(OCEventData*, double, double, OURect<double>*) { return nullptr; }
BUFFER_HEADER* cControl_X::MouseUpSelf(OCEventData*) { return nullptr; }
BUFFER_HEADER* cControl_X::KeySelf(OCEventData*, bool&) { return nullptr; }
BUFFER_HEADER* cControl_X::MouseWheelSelf(OCEventData*, double, double, OURect<double>*) { return nullptr; }

BUFFER_HEADER* cControl_X::MouseOverSelf(OCEventData*, bool, bool* changed) {
    // `changed` is optional; when given, it is always written, so the caller does not read a stale
    // value.
    if (changed != nullptr) *changed = false;
    return nullptr;
}

BUFFER_HEADER* cControl_X::EnterTextSelf(const OCFixedStringBase&, ETranslateTextRetType& result) {
    // The result is set even though the text is ignored, because the caller learns the outcome
    // from it.
    result = eTranslateTextUnchanged;
    return nullptr;
}

// The CDrawable:: prefix is needed here and in the three methods below: without it each would call
// itself without end.
void cControl_X::SetRefresh(const OURect<short>& rect) { CDrawable::SetRefresh(rect); }
void cControl_X::SetRefresh() { CDrawable::SetRefresh(); }
bool cControl_X::NeedRefresh() const { return CDrawable::NeedRefresh(); }
void cControl_X::SetVisible(const OCRegion& region, CGraphicManagerAbs& gm) { CDrawable::SetVisible(region, gm); }

bool cControl_X::IsInside(const OCPoint2D<short>& point) const { return Inside(drawableRect, point); }
CStandardGUI_X* cControl_X::GetEditor() const { return editor; }
// Registrations are kept in the order they are added, and SetLeadParamIndex counts in that order.
void cControl_X::AddParamData(const OCParamRegistrationData& registration) { paramData.push_back(registration); }
// The index is not checked here, so it may be set before the registrations exist.
void cControl_X::SetLeadParamIndex(unsigned long index) { leadParamIndex = index; }

void cControl_X::SetAutomationRefCons(long refCon1, long refCon2) {
    automationRefCon1 = refCon1;
    automationRefCon2 = refCon2;
}

void cControl_X::SetControlFlags(unsigned long flags) { controlFlags = flags; }
unsigned long cControl_X::GetControlFlags() const { return controlFlags; }
const OCFixedString<63>& cControl_X::GetControlName() const { return controlName; }

void cControl_X::SetControlName(const char* name) {
    // append adds to what is there, so the old name must be cleared first.
    controlName.clear();
    controlName.append(name);
}

// The colour arrives packed as 0xRRGGBB and is stored as three components: 0xACACAC becomes 172,
// 172, 172. textFont holds the pixel size in x and the bold flag, 1 or 0, in y.
void cControl_X::SetTextStyle(short pixelSize, bool bold, unsigned long rgb) {
    textFont = OCPoint2D<short>(pixelSize, static_cast<short>(bold ? 1 : 0));
    textColor[0] = static_cast<long>((rgb >> 16) & 0xFF);
    textColor[1] = static_cast<long>((rgb >> 8) & 0xFF);
    textColor[2] = static_cast<long>(rgb & 0xFF);
}

void cControl_X::DrawControlText(CGraphicManagerAbs& gm, const char* text, const OURect<short>& window) const {
    // Null and empty texts draw nothing, so callers can pass on a text without testing it.
    if (text == nullptr || *text == '\0') return;
    OCFontInfo font;
    // A size that is zero or negative falls back to 9 pixels.
    font.SetFont(textFont.x > 0 ? textFont.x : 9, "DejaVu Sans", textFont.y, 0);
    OCFixedString<127> shown;
    shown.append(text);
    // Packs the components back into the form SetTextStyle took apart, red in the highest of the
    // three bytes.
    const unsigned long rgb = (static_cast<unsigned long>(textColor[0]) << 16) |
                              (static_cast<unsigned long>(textColor[1]) << 8) |
                              static_cast<unsigned long>(textColor[2]);
    gm.DrawText(shown, window, font, rgb);
}

long cControl_X::GetCursorID() const { return cursorID; }

const OCFixedString<15>& cControl_X::GetTypeName() const { return typeName; }

void cControl_X::SetTypeName(const char* kind) {
    typeName.clear();
    typeName.append(kind);
}

unsigned long cControl_X::GetNumDependents() const { return static_cast<unsigned long>(dependents.size()); }

// Gives null for an index at or past GetNumDependents.
cControl_X* cControl_X::GetDependent(unsigned long index) const {
    return index < dependents.size() ? dependents[index] : nullptr;
}
