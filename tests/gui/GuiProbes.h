// Test subclasses that open up the editor classes' protected state, and a small algorithm whose
// parameter states the test sets.
#pragma once

#include "CDrawable.h"
#include "CGraphicManagerAbs.h"
#include "CORImage.h"
#include "CSlider_X.h"
#include "OCMouseHover.h"
#include "OCSliderToggle.h"
#include "cALGORITHM.h"
#include "cControl_X.h"

namespace gui_test {

// An algorithm with `count` parameters, all at state 0 in setup A.
class StateAlgorithm : public cALGORITHM {
public:
    // The static info record is handed to the base constructor, which runs before any non-static
    // member of this class would exist. The default of four parameters gives the indexes 0 to 3.
    explicit StateAlgorithm(unsigned long count = 4) : cALGORITHM(info, nullptr) { paramVector.resize(count); }
    // The index is not checked here, so it must be below the count given at construction.
    void SetState(unsigned long index, double state) { paramVector[index].value[eSetupA] = state; }

private:
    static inline OrvantaComponentInfo info{};
};

// The inherited constructors allow ImageProbe(5501), and the public name lets a test write into
// the text buffer behind SetName. The probe adds no data, so copying it exercises CORImage's own
// copying.
class ImageProbe : public CORImage {
public:
    using CORImage::CORImage;
    using CORImage::name;
};

// The using-declarations change access only: a test reads and writes the very members that the
// control's code works on. With the default null owner the control stands alone, without an
// editor.
class ControlProbe : public cControl_X {
public:
    explicit ControlProbe(CStandardGUI_X* owner = nullptr) : cControl_X(owner) {}
    using cControl_X::controlFlags;
    using cControl_X::dependents;
    using cControl_X::drawableRect;
    using cControl_X::leadParamIndex;
    using cControl_X::paramData;
    using cControl_X::shortNames;
    using cControl_X::valueText;
    using cControl_X::backgroundImage;
    using cControl_X::selectionImages;
    using cControl_X::stateImages;
    using cControl_X::generalRect1;
    using cControl_X::automationRefCon1;
    // Counts the draws and answers the text-entry question as told.
    void DrawSelf(CGraphicManagerAbs&) override { ++draws; }
    // The answer is no until a test sets entersText.
    bool CanEnterText() override { return entersText; }
    int draws = 0;
    bool entersText = false;
};

class SliderProbe : public CSlider_X {
public:
    explicit SliderProbe(CStandardGUI_X* owner = nullptr) : CSlider_X(owner) {}
    using CSlider_X::drawableRect;
    using CSlider_X::thumbRect;
    using CSlider_X::clickOffset;
    using CSlider_X::referencePoint;
    using CSlider_X::shadowImage;
};

// Besides the state, the hooks become callable, so a test can run DrawSelf or MouseDownSelf
// directly and see one step without the public call around it.
class ToggleSliderProbe : public OCSliderToggle {
public:
    explicit ToggleSliderProbe(CStandardGUI_X* owner = nullptr) : OCSliderToggle(owner) {}
    using OCSliderToggle::DrawSelf;
    using OCSliderToggle::FinishCreateSelf;
    using OCSliderToggle::GetToggleRectGlobal;
    using OCSliderToggle::IsPointInsideSelf;
    using OCSliderToggle::MouseDownSelf;
    using OCSliderToggle::ToggleRect;
    using OCSliderToggle::clickOffset;
    using OCSliderToggle::dependents;
    using OCSliderToggle::drawableRect;
    using OCSliderToggle::leadParamIndex;
    using OCSliderToggle::measureTime;
    using OCSliderToggle::paramData;
    using OCSliderToggle::referencePoint;
    using OCSliderToggle::thumbRect;
};

// A manager that draws nothing; its validity answer and the calls of its hook are the test's.
class ProbeManager : public CGraphicManagerAbs {
public:
    // Answers 0 without touching the image, so an image passed here gains no reference from this
    // manager.
    long LoadImage(CORImage&, OTResContainerType*) override { return 0; }
    void SetClipRect(const OURect<short>&) override {}
    void DrawImage(const CORImage&, const OCPoint2D<short>&) override {}
    void FillRect(const OURect<short>&, unsigned long) override {}
    void DrawText(const OCFixedStringBase&, const OURect<short>&, const OCFontInfo&, unsigned long) override {}
    using CGraphicManagerAbs::embedded;
    using CGraphicManagerAbs::initialized;
    bool valid = true;
    // Mutable because the const hook below counts in it.
    mutable int validityAsked = 0;

protected:
    // The count rises before the answer is given, so refusals are counted as well as approvals.
    bool IsValidSelf() const override {
        ++validityAsked;
        return valid;
    }
};

}  // namespace gui_test
