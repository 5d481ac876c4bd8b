// The slider with a toggle on its thumb: the toggle's place, reading "ToggleRect", the hit test,
// drawing, the thumb's move and the mouse-down, with the worked values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CXMLElement.h"
#include "GuiProbes.h"
#include "OCEventData.h"

// The slider's own reader stands in for the framework's here, to show what it is handed.
namespace {
// The record is shared by all tests in this program. The count adds up from call to call, so a
// test that checks it resets the record first; the child names and the null flag describe the
// latest call only.
struct SliderReaderRecord {
    int calls = 0;
    bool gotNull = false;
    std::vector<std::string> children;
} sliderReader;
}  // namespace

// Defining the member here makes the linker use it for every CSlider_X in the program. The null
// test comes first in the loop condition, so a null element is recorded with an empty list of
// children.
void CSlider_X::ReadFromXMLSelf(const orXML::CXMLElement* const element, cALGORITHM*) {
    ++sliderReader.calls;
    sliderReader.gotNull = element == nullptr;
    sliderReader.children.clear();
    for (unsigned long i = 0; element != nullptr && i < element->GetNumChildren(); ++i)
        sliderReader.children.emplace_back(element->GetChild(i)->GetName().c_str());
}

namespace {

using gui_test::ControlProbe;
using gui_test::StateAlgorithm;
using gui_test::ToggleSliderProbe;

// Builds a rectangle element with its numbers as decimal text, taking the arguments in the same
// order as OURect: top, left, bottom, right.
orXML::CXMLElement Rect(const char* name, int top, int left, int bottom, int right) {
    orXML::CXMLElement e(name, "");
    e.SetAttribute("top", std::to_string(top).c_str());
    e.SetAttribute("left", std::to_string(left).c_str());
    e.SetAttribute("bottom", std::to_string(bottom).c_str());
    e.SetAttribute("right", std::to_string(right).c_str());
    return e;
}

// Lists the child names in order, so that two states of an element can be compared in one step.
std::vector<std::string> ChildNames(const orXML::CXMLElement& e) {
    std::vector<std::string> names;
    for (unsigned long i = 0; i < e.GetNumChildren(); ++i) names.emplace_back(e.GetChild(i)->GetName().c_str());
    return names;
}

// The thumb's top is added to the toggle's top and bottom, its left to the left and right. In the
// first case 2 and 12 plus 100 give 102 and 112, and 3 and 23 plus 10 give 13 and 33, so the
// height of 10 and the width of 20 stay. In the last, 10 + 32760 is 32770, which becomes -32766 in
// 16 bits.
TEST(SliderToggle, TheToggleRectIsShiftedByTheThumbsCornerWithItsSizeKept) {
    struct Case {
        OURect<short> toggle, thumb, global;
    };
    const Case cases[] = {
        {{2, 3, 12, 23}, {100, 10, 123, 65}, {102, 13, 112, 33}},
        {{0, 0, 0, 0}, {100, 10, 123, 65}, {100, 10, 100, 10}},  // as constructed: empty at the corner
        {{-5, -4, 5, 4}, {60, 165, 83, 220}, {55, 161, 65, 169}},
        {{10, 10, 20, 20}, {32760, 32760, 32767, 32767}, {-32766, -32766, -32756, -32756}},  // wraps
    };
    for (const Case& c : cases) {
        ToggleSliderProbe slider;
        slider.ToggleRect = c.toggle;
        slider.thumbRect = c.thumb;
        EXPECT_EQ(slider.GetToggleRectGlobal(), c.global);
    }
    ToggleSliderProbe fresh;
    EXPECT_EQ(fresh.ToggleRect, OURect<short>(0, 0, 0, 0));
}

// Both ToggleRect children are kept from the slider, though only the second one's values remain.
// The other three arrive in their old order.
TEST(SliderToggle, ReadsTheLastToggleRectAndHandsTheSliderTheRestInOrder) {
    orXML::CXMLElement element("Class", "");
    element.AddChild("Image");
    element.AddChild(Rect("ToggleRect", 1, 1, 5, 5));
    element.AddChild(Rect("TextWindowRelativeToThumb", 4, 10, 18, 49));
    element.AddChild(Rect("ToggleRect", 2, 2, 9, 9));
    element.AddChild("Direction");
    // Taken before the call, so the last check can show that the filtering worked on something
    // other than the caller's element.
    const std::vector<std::string> before = ChildNames(element);
    sliderReader = {};
    ToggleSliderProbe slider;
    slider.ReadFromXMLSelf(&element, nullptr);
    EXPECT_EQ(slider.ToggleRect, OURect<short>(2, 2, 9, 9));
    EXPECT_EQ(sliderReader.calls, 1);
    EXPECT_EQ(sliderReader.children, (std::vector<std::string>{"Image", "TextWindowRelativeToThumb", "Direction"}));
    EXPECT_EQ(ChildNames(element), before);  // the given element is not changed
}

// The name is compared with its case. Had either child been accepted, the rectangle would read 3,
// 3, 4, 4 and not stay at zero.
TEST(SliderToggle, AToggleRectInAnotherCaseGoesToTheSlider) {
    orXML::CXMLElement element("Class", "");
    element.AddChild(Rect("togglerect", 3, 3, 4, 4));
    element.AddChild(Rect("ToggleRecT", 3, 3, 4, 4));
    ToggleSliderProbe slider;
    slider.ReadFromXMLSelf(&element, nullptr);
    EXPECT_EQ(slider.ToggleRect, OURect<short>(0, 0, 0, 0));
    EXPECT_EQ(sliderReader.children, (std::vector<std::string>{"togglerect", "ToggleRecT"}));
}

TEST(SliderToggle, WithoutAToggleRectOrElementTheRectangleStays) {
    sliderReader = {};
    ToggleSliderProbe slider;
    // Values other than zero, so that a reader that resets the rectangle when it finds no child
    // would be noticed.
    slider.ToggleRect = OURect<short>(1, 2, 3, 4);
    orXML::CXMLElement element("Class", "");
    element.AddChild("Image");
    slider.ReadFromXMLSelf(&element, nullptr);
    EXPECT_EQ(slider.ToggleRect, OURect<short>(1, 2, 3, 4));
    slider.ReadFromXMLSelf(nullptr, nullptr);  // handed to the slider's reader untouched
    // The slider's reader runs each time, with or without a ToggleRect and for the null element
    // too.
    EXPECT_EQ(sliderReader.calls, 2);
    EXPECT_TRUE(sliderReader.gotNull);
    EXPECT_EQ(slider.ToggleRect, OURect<short>(1, 2, 3, 4));
}

// Points are given as x, y but rectangles as top, left, bottom, right. The point (180, 100) lies
// in the toggle's columns 170 to 190 and rows 90 to 110, while (200, 200) is right of it yet
// within the slider.
TEST(SliderToggle, AClickOnTheToggleBelongsToTheToggle) {
    ToggleSliderProbe slider;
    slider.drawableRect = OURect<short>(60, 165, 245, 220);
    const OCPoint2D<short> onToggle(180, 100), onSliderOnly(200, 200), outside(10, 10);
    EXPECT_FALSE(slider.IsPointInsideSelf(onSliderOnly, nullptr));  // without a toggle: no clicks
    ControlProbe toggle;
    toggle.drawableRect = OURect<short>(90, 170, 110, 190);
    // The first dependent is the toggle, so adding it is what turns clicks on the rest of the
    // slider on.
    slider.AddDependentPtr(&toggle);
    EXPECT_FALSE(slider.IsPointInsideSelf(onToggle, nullptr));
    EXPECT_TRUE(slider.IsPointInsideSelf(onSliderOnly, nullptr));
    EXPECT_FALSE(slider.IsPointInsideSelf(outside, nullptr));
}

TEST(SliderToggle, DrawsTheToggleOverItselfAndNeverItselfAsItsToggle) {
    gui_test::ProbeManager gm;
    ToggleSliderProbe slider;
    slider.DrawSelf(gm);  // only the slider
    ControlProbe toggle;
    slider.AddDependentPtr(&toggle);
    slider.DrawSelf(gm);
    EXPECT_EQ(toggle.draws, 1);
    ToggleSliderProbe selfish;
    // A slider that is its own first dependent must count as having no toggle. Drawing, hit
    // testing and moving the thumb each look the toggle up, so each is tried; for SetThumbRect,
    // returning at all is the check.
    selfish.AddDependentPtr(&selfish);  // would recurse for ever
    selfish.DrawSelf(gm);
    selfish.drawableRect = OURect<short>(0, 0, 10, 10);
    EXPECT_FALSE(selfish.IsPointInsideSelf(OCPoint2D<short>(5, 5), nullptr));
    selfish.SetThumbRect(500);
    ToggleSliderProbe empty;  // a null first dependent is no toggle either
    empty.AddDependentPtr(nullptr);
    empty.drawableRect = OURect<short>(0, 0, 10, 10);
    empty.DrawSelf(gm);
    empty.SetThumbRect(500);
    EXPECT_FALSE(empty.IsPointInsideSelf(OCPoint2D<short>(5, 5), nullptr));
}

// The slider is 185 high and the thumb 23, so the thumb's top travels from 60 at position 1000
// down to 245 - 23 = 222 at position 0.
TEST(SliderToggle, MovingTheThumbMovesTheToggleAndItsBitmapWindow) {
    ToggleSliderProbe slider;
    slider.drawableRect = OURect<short>(60, 165, 245, 220);
    slider.thumbRect = OURect<short>(0, 0, 23, 55);
    slider.ToggleRect = OURect<short>(2, 3, 12, 23);
    slider.SetThumbRect(1000);                                     // the top of the travel
    EXPECT_EQ(slider.thumbRect, OURect<short>(60, 165, 83, 220));  // without a toggle only the thumb
    ControlProbe toggle;
    toggle.paramData.emplace_back(nullptr, 3);
    toggle.paramData.emplace_back(nullptr, 4);
    slider.AddDependentPtr(&toggle);
    slider.SetThumbRect(0);
    EXPECT_EQ(slider.thumbRect, OURect<short>(222, 165, 245, 220));
    // The thumb's corner (222, 165) added to ToggleRect: 222 + 2, 165 + 3, 222 + 12 and 165 + 23.
    const OURect<short> expected(224, 168, 234, 188);
    EXPECT_EQ(toggle.drawableRect, expected);
    EXPECT_EQ(toggle.paramData[0].GetImageRect(), expected);
    // Only the toggle's first registration receives the bitmap window; the second keeps its empty
    // one.
    EXPECT_TRUE(toggle.paramData[1].GetImageRect().IsEmpty());
    ControlProbe bare;  // no registrations: only its rectangle moves
    ToggleSliderProbe other;
    other.drawableRect = OURect<short>(60, 165, 245, 220);
    other.AddDependentPtr(&bare);
    other.SetThumbRect(1000);
    // ToggleRect is still all zero in this slider, so the toggle shrinks to an empty rectangle at
    // the thumb's corner.
    EXPECT_EQ(bare.drawableRect, OURect<short>(60, 165, 60, 165));
}

// The flag tells whether the lead registration takes vertical mouse movement; the rectangles are
// the drag range before and after the mouse-down.
struct MouseCase {
    bool registered;
    OURect<double> before, after;
};

// Each side gives way just far enough to include the lead state of 500: top and left drop to it if
// larger, bottom and right rise to it if smaller. So a top of 600 becomes 500, and the inverted
// 600, 600, 400, 400 closes to 500 on every side. The vertical flag alone widens both directions.
TEST(SliderToggle, MouseDownWidensTheDragRectangleToTheLeadState) {
    StateAlgorithm alg;
    alg.SetState(2, 500.0);
    const MouseCase cases[] = {
        {true, {600, 0, 900, 1000}, {500, 0, 900, 1000}},   {true, {0, 0, 1000, 1000}, {0, 0, 1000, 1000}},
        {true, {600, 600, 400, 400}, {500, 500, 500, 500}}, {true, {500, 500, 500, 500}, {500, 500, 500, 500}},
        {false, {600, 0, 900, 1000}, {600, 0, 900, 1000}},
    };
    for (const MouseCase& c : cases) {
        ToggleSliderProbe slider;
        slider.paramData.emplace_back(&alg, 0);
        slider.paramData.emplace_back(&alg, 2);
        // The lead is the second registration, parameter 2 with state 500. Using the first by
        // mistake would bring in state 0 and pull the top down to 0.
        slider.leadParamIndex = 1;
        // The enumerator is a bit position, so it has to be shifted into a mask.
        slider.paramData[1].SetRegisterFlags(c.registered ? 1ul << eRegisterMouseVertical : 0ul);
        OCEventData event;
        OURect<double> drag = c.before;
        bool handled = false;
        EXPECT_EQ(slider.MouseDownSelf(&event, &drag, handled), nullptr);
        EXPECT_EQ(drag, c.after);
        EXPECT_FALSE(handled);
    }
}

// The offset is the click minus the reference point: 50 - 40 and 120 - 100 give (10, 20). In the
// second click -32768 - 40 is -32808, which wraps to 32728.
TEST(SliderToggle, MouseDownStartsTheDragFromTheClick) {
    ToggleSliderProbe slider;
    slider.referencePoint = OCPoint2D<short>(40, 100);
    OCEventData event;
    event.SetMouseLocation(OCPoint2D<short>(50, 120));
    bool handled = false;
    EXPECT_EQ(slider.MouseDownSelf(&event, nullptr, handled), nullptr);  // no drag rectangle: offset only
    EXPECT_EQ(slider.clickOffset, OCPoint2D<short>(10, 20));
    event.SetMouseLocation(OCPoint2D<short>(-32768, 0));
    slider.MouseDownSelf(&event, nullptr, handled);
    EXPECT_EQ(slider.clickOffset, OCPoint2D<short>(32728, -100));  // 16-bit, wrapping
}

// A lead index past the registrations, a registration without algorithm and a null event widen
// nothing; a null event leaves the click offset too.
TEST(SliderToggle, MouseDownWithoutALeadStateOrEventWidensNothing) {
    ToggleSliderProbe slider;
    slider.referencePoint = OCPoint2D<short>(1, 1);
    slider.clickOffset = OCPoint2D<short>(9, 9);
    // One rectangle goes through all three calls, so the single comparison at the end covers each
    // of them.
    OURect<double> drag(600, 600, 900, 900);
    bool handled = false;
    EXPECT_EQ(slider.MouseDownSelf(nullptr, &drag, handled), nullptr);
    EXPECT_EQ(slider.clickOffset, OCPoint2D<short>(9, 9));
    OCEventData event;
    slider.leadParamIndex = 3;
    EXPECT_EQ(slider.MouseDownSelf(&event, &drag, handled), nullptr);
    slider.paramData.emplace_back(nullptr, 0);
    // The flag is set so that the missing algorithm is the only thing left to stop the widening.
    slider.paramData[0].SetRegisterFlags(1ul << eRegisterMouseVertical);
    slider.leadParamIndex = 0;
    EXPECT_EQ(slider.MouseDownSelf(&event, &drag, handled), nullptr);
    EXPECT_EQ(drag, OURect<double>(600, 600, 900, 900));
    // The event's location is still (0, 0), so the offset is (-1, -1): it is updated even when no
    // lead state is found.
    EXPECT_EQ(slider.clickOffset, OCPoint2D<short>(-1, -1));
}

TEST(SliderToggle, FinishingItsCreationStopsMeasuringHoverTime) {
    ToggleSliderProbe slider;
    EXPECT_TRUE(slider.measureTime);
    // The public FinishCreate has to reach the slider's own hook, which turns the measuring off;
    // it is on after construction.
    slider.FinishCreate();
    EXPECT_FALSE(slider.measureTime);
}

// Under the sanitizers: copies carry ToggleRect and share the toggle; deleting through any base
// destroys the control once.
TEST(SliderToggle, CopiesCarryTheToggleRectAndShareTheToggle) {
    // The toggle is a local variable that several sliders point to, so a slider that deleted its
    // dependents would be caught here.
    ControlProbe toggle;
    ToggleSliderProbe slider;
    slider.ToggleRect = OURect<short>(2, 3, 12, 23);
    slider.AddDependentPtr(&toggle);
    ToggleSliderProbe copy(slider);
    EXPECT_EQ(copy.ToggleRect, OURect<short>(2, 3, 12, 23));
    EXPECT_EQ(copy.dependents.front(), &toggle);
    // Each base pointer may address a different part of the object, so deletion through it relies
    // on a virtual destructor in that base. The smart pointer below tries the third base,
    // CSlider_X.
    CDrawable* asDrawable = new ToggleSliderProbe(copy);
    delete asDrawable;
    OCMouseHover* asHover = new ToggleSliderProbe(copy);
    delete asHover;
    std::unique_ptr<CSlider_X> asSlider = std::make_unique<ToggleSliderProbe>(copy);
}

}  // namespace
