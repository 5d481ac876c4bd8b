// A slider that carries a toggle on its thumb. The toggle is the slider's first dependent
// control; its rectangle is given relative to the thumb's top-left corner (ToggleRect), and it
// moves, together with its parameter's bitmap window, whenever the thumb moves. The slider draws
// the toggle over itself and leaves clicks on the toggle to the toggle.
#pragma once

#include "CSlider_X.h"
#include "OURect.h"
#include "OrvantaExport.h"

class OR_EXPORT OCSliderToggle : public CSlider_X {
public:
    explicit OCSliderToggle(CStandardGUI_X* owner);
    OCSliderToggle(const OCSliderToggle& other);
    ~OCSliderToggle() override;

    // Takes the "ToggleRect" children out of a copy of the element; the slider reads the rest.
    void ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) override;
    void SetThumbRect(long position) override;

protected:
    void FinishCreateSelf() override;
    bool IsPointInsideSelf(const OCPoint2D<short>& point, OCEventData* event) const override;
    void DrawSelf(CGraphicManagerAbs& gm) override;
    BUFFER_HEADER* MouseDownSelf(OCEventData* event, OURect<double>* dragRect, bool& handled) override;

    // ToggleRect moved by the thumb's top-left corner, its size kept; 16-bit and wrapping.
    OURect<short> GetToggleRectGlobal();

    OURect<short> ToggleRect;  // relative to the thumb's top-left corner

private:
    // The first dependent, or null when there is none or it is the slider itself.
    cControl_X* Toggle() const;
};
