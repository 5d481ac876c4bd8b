// The button control: the control base with a button's selection and drawing.
#pragma once

#include "OrvantaExport.h"
#include "cControl_X.h"

class OR_EXPORT CButton_X : public cControl_X {
public:
    explicit CButton_X(CStandardGUI_X* owner);
    CButton_X(const CButton_X& other) : cControl_X(other) {}

    // ---- overrides, in slot order (framework) ----
    ~CButton_X() override;
    void SetSelectionSelf() override;
    void DrawSelf(CGraphicManagerAbs& gm) override;
};
