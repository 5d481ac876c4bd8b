// The framework's meter control (layout class "VU"): the unlit background, the lit foreground's
// rows in proportion to the meter parameter's state, and the parameter's value text in a window
// of its own (the hold value).
//
// A meter lights from where its parameter rests (its reset value, else its initial value): from
// the bottom, or from the top for a parameter that rests in the upper half of its states, such as
// a gain reduction that rests at 0 dB. So nothing is lit while the meter reads its resting value.
#pragma once

#include "OrvantaLayoutReader.h"
#include "cControl_X.h"

class OR_EXPORT CVuMeter_X : public cControl_X {
public:
    explicit CVuMeter_X(CStandardGUI_X* owner);
    ~CVuMeter_X() override;

    void ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM* alg) override;
    OURect<short> GetBounds() override;
    void DrawSelf(CGraphicManagerAbs& gm) override;
    // Follows the meter parameter: refreshes when its lit height or text changed.
    void UpdatePointerSelf(unsigned long) override;

    // Rows lit, counted from the edge the meter lights from, for a state counted from there:
    // round(height x state / 1000), within the meter; all for a state that is not a number (off
    // the scale).
    static int LitRows(int height, double state);
    // Whether the meter lights from its top edge down.
    bool LightsFromTop() const { return fromTop_; }

private:
    orvanta::LayoutTextStyle textStyle_;
    OURect<short> textWindow_;
    bool hasText_ = false;
    bool fromTop_ = false;
    int litRows_ = -1;  // as last drawn
    std::string text_;  // as last drawn
};
