// The framework's half of a tool-bar button: its texts and its state image.
#include "X_CToolbarButton.h"

X_CToolbarButton::X_CToolbarButton(CStandardGUI_X* owner)
    : CButton_X(owner), bmpMode(eBmpModeIdle), textIndex(0), pressed(false) {}

X_CToolbarButton::~X_CToolbarButton() {}

void X_CToolbarButton::FinishCreate() { cControl_X::FinishCreate(); }
void X_CToolbarButton::DrawSelf(CGraphicManagerAbs& gm) { CButton_X::DrawSelf(gm); }

BUFFER_HEADER* X_CToolbarButton::MouseDownSelf(OCEventData*, OURect<double>*, bool& handled) {
  pressed = true;
  handled = true;
  SetBMPMode(eBmpModeSelected);
  SetRefresh();
  return nullptr;
}

BUFFER_HEADER* X_CToolbarButton::MouseDragSelf(OCEventData*, double, double, OURect<double>*) { return nullptr; }

BUFFER_HEADER* X_CToolbarButton::MouseUpSelf(OCEventData*) {
  pressed = false;
  SetBMPMode(eBmpModeIdle);
  SetRefresh();
  return nullptr;
}

void X_CToolbarButton::UpdateTextIndex(unsigned int index) {
  if (index < texts.size()) textIndex = static_cast<long>(index);
  SetRefresh();
}

void X_CToolbarButton::UpdateText(const char* text) {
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

const OCFixedString<127>* X_CToolbarButton::GetCurrentText() const {
  return texts.empty() ? nullptr : &texts[static_cast<unsigned long>(textIndex)];
}

X_CToolbarButton::enumBmpModeType X_CToolbarButton::GetBMPMode() const { return bmpMode; }
