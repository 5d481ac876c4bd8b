// The control classes' own members: click points, the dependents list, flags, defaults and what
// copies of controls, sliders, buttons and tool-bar buttons share and own.
#include <gtest/gtest.h>

#include <memory>

#include "CButton_X.h"
#include "CXMLElement.h"
#include "GuiProbes.h"
#include "X_CToolbarButton.h"

namespace {

using gui_test::ControlProbe;
using gui_test::SliderProbe;

// One click, with the offset expected from the control's corner and the one expected from the
// thumb's corner.
struct ClickCase {
    OCPoint2D<short> point;
    OCPoint2D<short> onControl;
    OCPoint2D<short> onSlider;
};

TEST(ControlMembers, ClicksAreMeasuredFromTheControlsOrTheThumbsCorner) {
    ControlProbe control;
    // Rectangles are given as top, left, bottom, right, but points as horizontal, vertical. The
    // click {175, 80} less left 165 and top 60 gives {10, 20}; less the thumb's left 170 and top
    // 70 it gives {5, 10}.
    control.drawableRect = OURect<short>(60, 165, 245, 220);
    SliderProbe slider;
    slider.drawableRect = OURect<short>(60, 165, 245, 220);
    slider.thumbRect = OURect<short>(70, 170, 93, 225);
    const ClickCase cases[] = {
        {{175, 80}, {10, 20}, {5, 10}},
        {{160, 50}, {-5, -10}, {-10, -20}},         // left of and above the corner: negative
        {{-32768, 0}, {32603, -60}, {32598, -70}},  // 16-bit, wrapping
    };
    // In the wrapping row, -32768 - 165 is -32933, which does not fit in 16 bits and becomes
    // -32933 + 65536 = 32603. From the thumb, -32768 - 170 becomes 32598 in the same way.
    for (const ClickCase& c : cases) {
        EXPECT_EQ(control.CalcRelativeClickPoint(c.point), c.onControl);
        EXPECT_EQ(slider.CalcRelativeClickPoint(c.point), c.onSlider);
        // The call through the base class must also measure from the thumb, so the slider's
        // version has to be a virtual override.
        const cControl_X& asBase = slider;
        EXPECT_EQ(asBase.CalcRelativeClickPoint(c.point), c.onSlider);
    }
}

TEST(ControlMembers, TheDependentsListNeitherTestsNorOwnsItsEntries) {
    auto first = std::make_unique<ControlProbe>();
    auto second = std::make_unique<ControlProbe>();
    ControlProbe control;
    control.AddDependentPtr(first.get());
    // A repeated pointer and a null one both take a place of their own, which is why the count
    // below is four.
    control.AddDependentPtr(first.get());
    control.AddDependentPtr(nullptr);
    control.AddDependentPtr(second.get());
    EXPECT_EQ(control.GetNumDependents(), 4u);
    EXPECT_EQ(control.GetDependent(1), first.get());
    EXPECT_EQ(control.GetDependent(2), nullptr);
    // The two unique_ptrs still own the controls, so a delete inside this call would release them
    // twice.
    control.ClearDependentsList();
    EXPECT_EQ(control.GetNumDependents(), 0u);
    first->SetControlName("still here");  // both controls are intact
    EXPECT_STREQ(first->GetControlName().c_str(), "still here");
    EXPECT_EQ(second->GetNumDependents(), 0u);
}

TEST(ControlMembers, IsChildReadsBit0x20) {
    struct Case {
        unsigned long flags;
        bool child;
    };
    ControlProbe control;
    // 0x3F has the bit among others and 0x1F has the five bits below it. 0xFFFFFFDF has the low 32
    // bits set except this one, so a check for non-zero flags would fail on it.
    for (const Case& c :
         {Case{0x20, true}, Case{0x3F, true}, Case{0x1F, false}, Case{0, false}, Case{0xFFFFFFDF, false}}) {
        control.SetControlFlags(c.flags);
        EXPECT_EQ(control.IsChild(), c.child) << std::hex << c.flags;
    }
}

TEST(ControlMembers, CanExecuteImmediatelyFollowsCanEnterTextExceptOnToolbarButtons) {
    ControlProbe control;
    X_CToolbarButton button(nullptr);
    for (bool entersText : {false, true}) {
        control.entersText = entersText;
        // With the default method the answer for immediate execution is the answer of
        // CanEnterText(), here driven by the probe's flag.
        EXPECT_EQ(control.CanExecuteImmediately(), entersText);
    }
    // The toolbar button breaks that link: it can execute at once although it takes no text.
    EXPECT_TRUE(button.CanExecuteImmediately());
    EXPECT_FALSE(button.CanEnterText());
}

TEST(ControlMembers, TheDefaultHooksTakeAndWriteNothing) {
    ControlProbe control;
    orXML::CXMLElement element("cCONTROLLER", "");
    // The hook hands back the pointer it was given, with no children or attributes added, and null
    // comes back as null.
    EXPECT_EQ(control.WriteToXMLSelf(&element, nullptr), &element);
    EXPECT_EQ(element.GetNumChildren(), 0u);
    EXPECT_TRUE(element.GetAttributes().empty());
    EXPECT_EQ(control.WriteToXMLSelf(nullptr, nullptr), nullptr);
    // The next four calls have no expectation of their own. They show that the default hooks
    // accept these arguments, null pointers included, and return.
    control.ReadFromXMLSelf(&element, nullptr);
    control.UpdateFromXMLSelf(nullptr, nullptr);
    control.GetValueRectSelf(OURect<short>(1, 2, 3, 4));
    control.UpdatePointerSelf(7);
    EXPECT_EQ(control.GetLeadParamIndex(), 0u);
    control.automationRefCon1 = -9;
    EXPECT_EQ(control.GetAutomationRefCon1(), -9);
    control.generalRect1 = OURect<short>(1, 2, 3, 4);
    EXPECT_EQ(control.GetGeneralRect1(), OURect<short>(1, 2, 3, 4));
    EXPECT_EQ(control.GetGeneralRect2(), OURect<short>());
    // The pointer leads to the control's own vector, so changes made through it are changes to the
    // control.
    EXPECT_EQ(control.GetParamDataVec(), &control.paramData);
}

TEST(ControlMembers, ACopyOwnsItsRegistrationsAndStringsAndSharesItsDependents) {
    // Declared before the source and the copy, so it outlives both lists that point to it.
    ControlProbe dependent;
    ControlProbe source;
    source.paramData.emplace_back(nullptr, 7);
    source.shortNames.emplace_back("HLGN");
    source.valueText.append("-6.0 dB");
    source.SetControlName("Output Gain");
    source.AddDependentPtr(&dependent);
    source.leadParamIndex = 0;
    source.backgroundImage.SetResID(5270);
    source.selectionImages[4].SetResID(5514);
    CORImage state(5501);
    // The list keeps the address of this local image, and the copy's list must return the same
    // address: image entries are shared, not duplicated.
    source.stateImages.AddImage(&state);
    ControlProbe copy(source);
    // The source is changed after the copy was made. A vector or string buffer shared between the
    // two would show up in the expectations that follow.
    source.paramData.front().SetFixedState(3.0);
    source.shortNames.front().clear();
    source.valueText.clear();
    EXPECT_EQ(copy.paramData.front().GetParamID(), 7u);
    // Still zero, although the source's entry has just been fixed at 3.0.
    EXPECT_EQ(copy.paramData.front().GetFixedState(), 0.0);
    EXPECT_STREQ(copy.shortNames.front().c_str(), "HLGN");
    EXPECT_STREQ(copy.valueText.c_str(), "-6.0 dB");
    EXPECT_STREQ(copy.GetControlName().c_str(), "Output Gain");
    // Dependents are copied as bare pointers, so the source and the copy refer to the same
    // control.
    EXPECT_EQ(copy.GetDependent(0), &dependent);
    EXPECT_EQ(copy.backgroundImage.GetResID(), 5270);
    EXPECT_EQ(copy.selectionImages[4].GetResID(), 5514);
    EXPECT_EQ(copy.stateImages.GetImage(0), &state);
}

TEST(ControlMembers, SliderAndButtonCopiesTakeTheirOwnFields) {
    SliderProbe slider;
    slider.thumbRect = OURect<short>(70, 170, 93, 225);
    slider.referencePoint = OCPoint2D<short>(40, 100);
    slider.shadowImage.SetResID(5515);
    slider.SetControlName("High Level");
    // The copy has to carry the slider's own rectangle, point and image as well as the name, which
    // the plain control has too.
    SliderProbe sliderCopy(slider);
    EXPECT_EQ(sliderCopy.thumbRect, slider.thumbRect);
    EXPECT_EQ(sliderCopy.referencePoint, OCPoint2D<short>(40, 100));
    EXPECT_EQ(sliderCopy.shadowImage.GetResID(), 5515);
    EXPECT_STREQ(sliderCopy.GetControlName().c_str(), "High Level");
    // Deleting a copy through the base destroys the whole slider once.
    std::unique_ptr<cControl_X> owned = std::make_unique<SliderProbe>(sliderCopy);
    owned.reset();

    CButton_X button(nullptr);
    button.SetControlName("About");
    CButton_X buttonCopy(button);
    EXPECT_STREQ(buttonCopy.GetControlName().c_str(), "About");
}

// Counts the About broadcasts that arrive, so a test can tell how many broadcasters reached it.
class CountingListener : public OCSystemBarListener {
public:
    void System_ExecuteAbout() override { ++abouts; }
    int abouts = 0;
};

TEST(ControlMembers, AToolbarButtonCopySharesTheListenersAndKeepsItsMode) {
    CountingListener listener;
    X_CToolbarButton button(nullptr);
    button.SetButtonType("Copy");
    button.AddText("A   B");
    button.AddText("B   A");
    // Index 1 selects the second text. The copy returns "B   A" only if it takes both the list and
    // this index; an index reset to 0 would give "A   B".
    button.UpdateTextIndex(1);
    button.SetBMPMode(X_CToolbarButton::eBmpModeDisabled);
    button.insert(&listener);
    X_CToolbarButton copy(button);
    EXPECT_EQ(copy.GetBMPMode(), X_CToolbarButton::eBmpModeDisabled);
    EXPECT_STREQ(copy.GetButtonType().c_str(), "Copy");
    ASSERT_NE(copy.GetCurrentText(), nullptr);
    EXPECT_STREQ(copy.GetCurrentText()->c_str(), "B   A");
    // One broadcast from the copy and one from the original arrive at the same listener, which
    // makes two.
    copy.Broadcast_ExecuteAbout();
    button.Broadcast_ExecuteAbout();
    EXPECT_EQ(listener.abouts, 2);
    // Through either base, deleting the button destroys it once and leaves the listener alive.
    OCSystemBarBroadcaster* asBroadcaster = new X_CToolbarButton(copy);
    // At most one of the two bases can begin where the button begins if both hold data, so delete
    // needs a virtual destructor in each base to find the whole object.
    delete asBroadcaster;
    cControl_X* asControl = new X_CToolbarButton(copy);
    delete asControl;
    // Called on the listener itself, to show that it is still usable after both deletions.
    listener.System_ExecuteAbout();
    EXPECT_EQ(listener.abouts, 3);
}

}  // namespace
