// The slider control: a thumb that travels over the control's rectangle with its parameter's
// state, a shadow image and a value text that may follow the thumb. Clicks are measured from the
// thumb's corner. Its gestures are its own: a drag moves the thumb with the mouse, a click with
// the option key resets the parameter, the wheel and the up and down arrow keys step it.
#pragma once

#include "CORImage.h"
#include "OCPoint2D.h"
#include "OURect.h"
#include "OrvantaExport.h"
#include "cControl_X.h"

class OR_EXPORT CSlider_X : public cControl_X {
public:
    explicit CSlider_X(CStandardGUI_X* owner);
    CSlider_X(const CSlider_X& other)
        : cControl_X(other),
          vertical(other.vertical),
          clickOffset(other.clickOffset),
          referencePoint(other.referencePoint),
          trackRect(other.trackRect),
          textRect(other.textRect),
          thumbRect(other.thumbRect),
          shadowRect(other.shadowRect),
          shadowImage(other.shadowImage) {
        for (int i = 0; i < 8; ++i) travel[i] = other.travel[i];
    }

    // ---- overrides, in slot order (framework unless given here) ----
    ~CSlider_X() override {}
    void FinishCreateSelf() override;
    orXML::CXMLElement* WriteToXMLSelf(orXML::CXMLElement* element, cALGORITHM* alg) const override;
    void ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) override;
    void UpdateFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) override;
    // The click relative to the thumb's top-left corner, 16-bit and wrapping.
    OCPoint2D<short> CalcRelativeClickPoint(const OCPoint2D<short>& p) const override {
        return OCPoint2D<short>(static_cast<short>(p.x - thumbRect.left), static_cast<short>(p.y - thumbRect.top));
    }
    bool DoYouIntersectSelf(const OURect<short>& rect, OCEventData* event) const override;
    OURect<short>* GetSelectionBitmapRect() override;
    void DrawSelf(CGraphicManagerAbs& gm) override;
    void UpdatePointerSelf(unsigned long pointer) override;
    BUFFER_HEADER* MouseDownSelf(OCEventData* event, OURect<double>* dragRect, bool& handled) override;
    BUFFER_HEADER* MouseDragSelf(OCEventData* event, double dx, double dy, OURect<double>* dragRect) override;
    BUFFER_HEADER* MouseUpSelf(OCEventData* event) override;
    BUFFER_HEADER* KeySelf(OCEventData* event, bool& handled) override;
    BUFFER_HEADER* MouseWheelSelf(OCEventData* event, double dx, double dy, OURect<double>* dragRect) override;
    using cControl_X::SetVisible;
    void SetVisible(const OCRegion& region, CGraphicManagerAbs& gm) override;

    // Moves the thumb to a parameter state (0 at the far end, 1000 at the near end of its
    // travel: the top of a vertical slider); on return thumbRect holds its new rectangle.
    virtual void SetThumbRect(long position);

    // Framework: the thumb's rectangle and the point clicks are measured from.
    const OURect<short>& GetThumbRect() const;
    OCPoint2D<short> GetClickOffset() const;
    // The state (0 to 1000, not rounded) at which the thumb's top stands at `top`.
    double StateForThumbTop(short top) const;

protected:
    bool vertical;                    // framework state
    long travel[8];                   // framework state of the thumb's travel and the drag
    OCPoint2D<short> clickOffset;     // mouse-down point minus referencePoint
    OCPoint2D<short> referencePoint;  // framework state
    OURect<short> trackRect;          // framework state
    OURect<short> textRect;           // framework state: the value text relative to the thumb
    OURect<short> thumbRect;          // in editor coordinates
    OURect<short> shadowRect;         // framework state
    CORImage shadowImage;             // framework state

private:
    // The lead parameter moved by a number of steps, for the wheel and the arrow keys.
    OR_INTERNAL BUFFER_HEADER* StepLead(OCEventData& event, double steps);
};
