// The framework's half of a selectable control.
#include "CSelectable.h"

CSelectable::CSelectable() : minSelection(0), maxSelection(1), selection(0), mode(0) {}

CSelectable::CSelectable(const CSelectable& other)
    : OCNeighborable<CSelectable*>(other),
      minSelection(other.minSelection),
      maxSelection(other.maxSelection),
      selection(other.selection),
      mode(other.mode) {}

CSelectable::~CSelectable() {}

// A maximum below the minimum collapses the range, so (5, 2) becomes 5..5. The current selection
// then goes through SetSelection again to be clamped to the new limits.
void CSelectable::SetSelectionRange(long minimum, long maximum) {
    minSelection = minimum;
    maxSelection = maximum < minimum ? minimum : maximum;
    SetSelection(selection);
}

// The value is clamped before CanDoSelectionSelf may refuse it, and stored before SetSelectionSelf
// runs, so the hook can read the new selection. The hook also runs when the value has not changed.
void CSelectable::SetSelection(long newSelection) {
    if (newSelection < minSelection) newSelection = minSelection;
    if (newSelection > maxSelection) newSelection = maxSelection;
    if (!CanDoSelectionSelf(newSelection)) return;
    selection = newSelection;
    SetSelectionSelf();
}

long CSelectable::GetSelection() const { return selection; }

// Same order as SetSelection, but without a range: a refused mode leaves the old one in place.
void CSelectable::SetMode(unsigned long newMode) {
    if (!CanDoModeSelf(newMode)) return;
    mode = newMode;
    SetModeSelf();
}

unsigned long CSelectable::GetMode() const { return mode; }

void CSelectable::SetSelectionSelf() {}
bool CSelectable::CanDoSelectionSelf(long) const { return true; }
bool CSelectable::IsStrictSelectSelf() { return false; }
void CSelectable::SetModeSelf() {}
bool CSelectable::CanDoModeSelf(unsigned long) const { return true; }
bool CSelectable::CanSwapSelectionsSelf(const CSelectable* const) const { return false; }
