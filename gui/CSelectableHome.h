// The owner of a selection list: the selectable objects it offers, collected in order by
// BuildSelectableList. The list does not own them.
#pragma once

#include <vector>

#include "OrvantaExport.h"

class CSelectable;

class OR_EXPORT CSelectableHome {
public:
    CSelectableHome();
    virtual ~CSelectableHome();

    // Rebuilds the list from the candidates, in their order, leaving out null ones.
    virtual void BuildSelectableList();

    unsigned long GetNumSelectables() const;
    CSelectable* GetSelectable(unsigned long index) const;  // null past the end

protected:
    // What the list is built from; the defaults offer nothing.
    virtual unsigned long GetNumSelectableCandidates() const;
    virtual CSelectable* GetSelectableCandidate(unsigned long index) const;

    std::vector<CSelectable*> selectables;  // not owned
};
