// A control that takes part in the editor's selection: a selection between a minimum and a
// maximum, a mode, and links to its neighbours. The selection hooks are the framework's.
#pragma once

#include "OCNeighborable.h"
#include "OrvantaExport.h"

class OR_EXPORT CSelectable : public OCNeighborable<CSelectable*> {
public:
    CSelectable();
    CSelectable(const CSelectable& other);
    ~CSelectable() override;

    long GetMinSelection() { return minSelection; }
    long GetMaxSelection() const { return maxSelection; }
    // Framework: the range the selection is kept in, the selection itself (clamped into the range,
    // then SetSelectionSelf) and the mode (then SetModeSelf).
    void SetSelectionRange(long minimum, long maximum);
    void SetSelection(long newSelection);
    long GetSelection() const;
    void SetMode(unsigned long newMode);
    unsigned long GetMode() const;

    // ---- virtual operations after Reset, in the order of the virtual table ----
    virtual void SetSelectionSelf();
    virtual bool CanDoSelectionSelf(long newSelection) const;
    virtual bool IsStrictSelectSelf();
    virtual void SetModeSelf();
    virtual bool CanDoModeSelf(unsigned long newMode) const;
    virtual bool CanSwapSelectionsSelf(const CSelectable* const other) const;

protected:
    long minSelection;
    long maxSelection;
    long selection;      // framework state
    unsigned long mode;  // framework state
};
