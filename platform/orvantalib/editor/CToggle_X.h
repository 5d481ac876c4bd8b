// The framework's toggle control (layout class "Toggle"): shows the image of its bitmap window
// at the registered parameter's image index (the clip lamps: off at 0, lit at 1).
#pragma once

#include "cControl_X.h"

#include <vector>

class OR_EXPORT CToggle_X : public cControl_X {
public:
    explicit CToggle_X(CStandardGUI_X* owner);
    ~CToggle_X() override;

    void ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) override;
    void DrawSelf(CGraphicManagerAbs& gm) override;
    void UpdatePointerSelf(unsigned long) override;

    long ShownImageIndex() const { return shown_; }

private:
    std::vector<CORImage> images_;  // per image index
    long shown_ = -1;               // as last drawn
};
