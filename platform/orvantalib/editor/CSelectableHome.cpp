// The framework's selection list.
#include "CSelectableHome.h"

CSelectableHome::CSelectableHome() {}
CSelectableHome::~CSelectableHome() {}

// Starts from an empty list, so a repeated call adds no duplicates. Null candidates are skipped,
// which shifts later indexes: A, null, B puts B at 1. The pointers are borrowed and not deleted
// here.
void CSelectableHome::BuildSelectableList() {
    selectables.clear();
    const unsigned long count = GetNumSelectableCandidates();
    for (unsigned long i = 0; i < count; ++i) {
        if (CSelectable* candidate = GetSelectableCandidate(i)) selectables.push_back(candidate);
    }
}

unsigned long CSelectableHome::GetNumSelectables() const { return static_cast<unsigned long>(selectables.size()); }

CSelectable* CSelectableHome::GetSelectable(unsigned long index) const {
    return index < selectables.size() ? selectables[index] : nullptr;
}

// These defaults offer no candidates, so the list stays empty unless a derived class overrides
// both.
unsigned long CSelectableHome::GetNumSelectableCandidates() const { return 0; }
CSelectable* CSelectableHome::GetSelectableCandidate(unsigned long) const { return nullptr; }
