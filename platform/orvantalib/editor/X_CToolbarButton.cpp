// The framework's half of a tool-bar button: its texts, its state image, and the command it
// broadcasts when a click on it ends inside it.
#include "X_CToolbarButton.h"

#include "CGraphicManagerAbs.h"
#include "CStandardGUI_X.h"
#include "OCEventData.h"
#include "OrvantaControlSupport.h"
#include "OrvantaCursors.h"
#include "OrvantaLayoutReader.h"

#include <cstring>

// Turns a tool-bar button's layout description into its images and texts, draws it, and sends one
// command for each completed click. The type string from the layout serves as the control's name
// and also picks the command. A press sets `pressed` and the selected image; the release undoes
// both before it decides whether to broadcast. Drawing reads bmpMode and textIndex afresh each
// time, so a change to either shows only after a refresh request.
X_CToolbarButton::X_CToolbarButton(CStandardGUI_X* owner)
    : CButton_X(owner), bmpMode(eBmpModeIdle), textIndex(0), pressed(false) {
    SetTypeName("ToolButton");
    cursorID = kOrvantaHandCursor;
}

X_CToolbarButton::~X_CToolbarButton() {}

void X_CToolbarButton::FinishCreate() { cControl_X::FinishCreate(); }

void X_CToolbarButton::ReadToolButton(const orvanta::LayoutToolButton& layout) {
    SetButtonType(layout.type.c_str());
    // The name equals the type, so a lookup by control name finds the button by its type.
    SetControlName(layout.type.c_str());
    SetDrawableRect(layout.rect);
    // Only the resource IDs are stored here; the pictures themselves are loaded in DrawSelf, where
    // a graphic manager is at hand.
    idleImage.SetResID(layout.images[orvanta::kLayoutButtonIdle]);
    selectedImage.SetResID(layout.images[orvanta::kLayoutButtonSelected]);
    disabledImage.SetResID(layout.images[orvanta::kLayoutButtonDisabled]);
    // Texts are appended in layout order, and that order is what UpdateTextIndex counts in.
    for (const std::string& text : layout.texts) AddText(text.c_str());
    // The cast drops the fraction of the pixel size: 9.5 becomes 9.
    if (layout.hasTextWin)
        SetTextStyle(static_cast<short>(layout.textStyle.pixelSize), layout.textStyle.bold,
                     orvanta::RGBOf(layout.textStyle.colour));
}

// The image of the mode (the idle one where the layout gives none), then the current text.
void X_CToolbarButton::DrawSelf(CGraphicManagerAbs& gm) {
    CButton_X::DrawSelf(gm);
    CStandardGUI_X* owner = GetEditor();
    // Loading must come before the IsTextureLoaded tests below, which would otherwise pick the
    // idle image in every mode.
    for (CORImage* image : {&idleImage, &selectedImage, &disabledImage}) orvanta::EnsureImageLoaded(*image, gm, owner);
    const CORImage* shown = &idleImage;
    if (bmpMode == eBmpModeSelected && selectedImage.IsTextureLoaded()) shown = &selectedImage;
    if (bmpMode == eBmpModeDisabled && disabledImage.IsTextureLoaded()) shown = &disabledImage;
    gm.DrawImage(*shown, drawableRect.TopLeft());
    if (const OCFixedString<127>* text = GetCurrentText()) DrawControlText(gm, text->c_str(), drawableRect);
}

// A disabled button leaves `handled` as the caller set it and never sets `pressed`, so the
// matching release is ignored too.
BUFFER_HEADER* X_CToolbarButton::MouseDownSelf(OCEventData*, OURect<double>*, bool& handled) {
    if (bmpMode == eBmpModeDisabled) return nullptr;  // a disabled button takes no click
    pressed = true;
    handled = true;
    SetBMPMode(eBmpModeSelected);
    SetRefresh();
    return nullptr;
}

BUFFER_HEADER* X_CToolbarButton::MouseDragSelf(OCEventData*, double, double, OURect<double>*) { return nullptr; }

// The command goes out only when the click ends on the button.
BUFFER_HEADER* X_CToolbarButton::MouseUpSelf(OCEventData* event) {
    // A release counts only after a press that this button accepted.
    if (!pressed) return nullptr;
    pressed = false;
    SetBMPMode(eBmpModeIdle);
    SetRefresh();
    // The button is already idle again here, so a release outside, or one without an event, merely
    // cancels the click.
    if (event == nullptr || !IsInside(event->GetMouseLocation())) return nullptr;
    const char* type = buttonType.c_str();
    // The bottom edge lies just outside the rectangle: with left 10 and bottom 30 the point is
    // (10, 30), directly under the button.
    const OCPoint2D<short> below(drawableRect.left, drawableRect.bottom);  // where a menu would open
    // The match is exact, including case; a type that matches none of these names sends nothing.
    if (std::strcmp(type, "Switch") == 0)
        Broadcast_ExecuteSwitch();
    else if (std::strcmp(type, "Copy") == 0)
        Broadcast_ExecuteCopy();
    else if (std::strcmp(type, "Load") == 0)
        Broadcast_ExecuteLoadPreset(below);
    else if (std::strcmp(type, "Save") == 0)
        Broadcast_ExecuteSavePreset(below);
    else if (std::strcmp(type, "About") == 0)
        Broadcast_ExecuteAbout();
    else if (std::strcmp(type, "Undo") == 0)
        Broadcast_ExecuteUndo(1);
    else if (std::strcmp(type, "Redo") == 0)
        Broadcast_ExecuteRedo(1);
    else if (std::strcmp(type, "Help") == 0)
        Broadcast_ExecuteHelp();
    return nullptr;
}

// Redrawn only when the text shown changes.
void X_CToolbarButton::UpdateTextIndex(unsigned int index) {
    // This check keeps textIndex valid for GetCurrentText, which does not test it: with two texts,
    // index 2 is refused.
    if (index >= texts.size() || static_cast<long>(index) == textIndex) return;
    textIndex = static_cast<long>(index);
    SetRefresh();
}

// Overwrites the text at the current index, so the layout's text there is lost while the others
// stay.
void X_CToolbarButton::UpdateText(const char* text) {
    // With no texts textIndex is still 0, since UpdateTextIndex refuses every index then; one new
    // entry makes it valid.
    if (texts.empty()) texts.emplace_back();
    OCFixedString<127>& shown = texts[static_cast<unsigned long>(textIndex)];
    shown.clear();
    shown.append(text);
    SetRefresh();
}

const OCFixedString<127>& X_CToolbarButton::GetButtonType() const { return buttonType; }

void X_CToolbarButton::SetButtonType(const char* type) {
    buttonType.clear();
    buttonType.append(type);
}

void X_CToolbarButton::AddText(const char* text) { texts.emplace_back(text); }
unsigned long X_CToolbarButton::GetNumTexts() const { return static_cast<unsigned long>(texts.size()); }

// The pointer leads into the `texts` vector, so adding a text can invalidate it; use it at once
// and don't keep it.
const OCFixedString<127>* X_CToolbarButton::GetCurrentText() const {
    return texts.empty() ? nullptr : &texts[static_cast<unsigned long>(textIndex)];
}

X_CToolbarButton::enumBmpModeType X_CToolbarButton::GetBMPMode() const { return bmpMode; }
