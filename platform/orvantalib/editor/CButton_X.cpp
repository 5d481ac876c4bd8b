/*
 * Requests a redraw whenever a selection is applied, and leaves the drawing to cControl_X.
 */
#include "CButton_X.h"

CButton_X::CButton_X(CStandardGUI_X* owner) : cControl_X(owner) { SetTypeName("Button"); }
CButton_X::~CButton_X() {}
void CButton_X::SetSelectionSelf() { SetRefresh(); }
void CButton_X::DrawSelf(CGraphicManagerAbs& gm) { cControl_X::DrawSelf(gm); }
