// The editor end to end: built by the plug-in library from its layout for 'RI2S' and 'RI2M',
// driven by the host shell's events and idles, drawn into a window in memory. The pictures go
// beside the test binary (editor-pictures/) for a person to look at.
#include "CSlider_X.h"
#include "CVuMeter_X.h"
#include "DynaraProcessLayout.h"
#include "EditorHarness.h"
#include "OCEventData.h"
#include "OrvantaCairoGraphicManager.h"
#include "OrvantaImage.h"
#include "X_CToolbarButton.h"
#include "cALGORITHM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using dynara::test::EditorHarness;
using dynara::test::Sine;

constexpr unsigned long kOutputGain = 7;  // parameter indices in the parameter list
constexpr unsigned long kLowLevel = 9;
constexpr unsigned long kHighLevel = 0;
constexpr unsigned long kOutMeterLeft = 3;
constexpr unsigned long kHighLevelMeter = 25;

// The output gain the coefficient block carries: mantissa times 2^shift.
double OutputGainCoefficient(dynara::host::HostInstance& instance) {
    // Reads the coefficients from the running process code rather than from the parameter, so a
    // test can tell whether a parameter change got that far.
    auto word = [&](int index) { return instance.runner().coefficientWord(index).value(); };
    float mantissa;
    // The word holds the bits of a float, not its number, so they are copied over unchanged. A
    // mantissa of 0.5 with a shift of 1 gives 1.0; the shift is read as signed, so it can also
    // scale down.
    const std::uint32_t bits = word(DynaraCoef::outputGainMantissa);
    std::memcpy(&mantissa, &bits, sizeof mantissa);
    return std::ldexp(static_cast<double>(mantissa), static_cast<std::int32_t>(word(DynaraCoef::outputGainShift)));
}

// The name must be that of a toolbar button in the open layout, because neither the lookup nor the
// cast is checked here.
X_CToolbarButton& Button(EditorHarness& editor, const char* type) {
    return *static_cast<X_CToolbarButton*>(editor.layout().FindControl(type));
}

std::string ButtonText(EditorHarness& editor, const char* type) {
    // The current text follows the button's state, as with "Setup A" and "Setup B" on Switch. A
    // null text becomes an empty string so that the tests can compare it.
    const OCFixedString<127>* text = Button(editor, type).GetCurrentText();
    return text != nullptr ? text->c_str() : "";
}

// Pixels of a rectangle of the window.
std::vector<std::uint32_t> Block(EditorHarness& editor, const OURect<short>& rect) {
    // Pixels are taken row by row, with the right and bottom edges excluded. Two rectangles of
    // equal size can therefore be compared even when they lie at different places in the window.
    std::vector<std::uint32_t> block;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) block.push_back(editor.window().PixelAt(x, y));
    return block;
}

// The window shows the picture at `corner` wherever the picture is opaque, outside `skip`.
bool ShowsOpaquePixels(EditorHarness& editor, const OrvantaImage& image, OCPoint2D<short> corner,
                       const OURect<short>& skip = OURect<short>()) {
    // Counts the pixels really compared, so that a picture without opaque pixels, or one wholly
    // inside `skip`, does not pass as shown.
    int compared = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The top byte is the alpha. A pixel that is not fully opaque mixes with what lies
            // beneath it, so its window value cannot be predicted from the picture alone.
            if ((image.PixelAt(x, y) >> 24) != 0xFF) continue;
            // `skip` is in the picture's own coordinates, not the window's, so the same rectangle
            // serves wherever the thumb stands.
            if (x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom) continue;
            if (editor.window().PixelAt(corner.x + x, corner.y + y) != image.PixelAt(x, y)) return false;
            ++compared;
        }
    }
    return compared > 0;
}

// The slider's value text window relative to its thumb (the layout's TextWindowRelativeToThumb).
const OURect<short> kThumbText(4, 10, 18, 49);

// The rectangle's constructor takes top, left, bottom, right, so the first and third values are
// the ones that move. The casts are needed because adding an int to a short gives an int.
OURect<short> Shifted(const OURect<short>& rect, int dy) {
    return OURect<short>(static_cast<short>(rect.top + dy), rect.left, static_cast<short>(rect.bottom + dy),
                         rect.right);
}

// One run of the layout test: the control names from first drawn to last, toolbar buttons left
// out, and the rectangle expected for the Output Gain slider.
struct EditorLayoutCase {
    const char* subComponent;
    std::vector<std::string> drawingOrder;
    OURect<short> outputGain;
};

class EditorLayouts : public ::testing::TestWithParam<EditorLayoutCase> {};

TEST_P(EditorLayouts, BuildsTheLayoutsControlsInDrawingOrderAtTheViewSize) {
    const EditorLayoutCase& expected = GetParam();
    const bool stereo = std::strcmp(expected.subComponent, "RI2S") == 0;
    // The harness's character constructor takes an array of five chars, which the case's const
    // char* cannot bind to, so the name is mapped back to a literal code.
    EditorHarness editor(stereo ? OUFourCC("RI2S") : OUFourCC("RI2M"));
    ASSERT_TRUE(editor.ok());
    const OURect<short> view = editor.editor().viewRect();
    // In the order top, left, bottom, right this is a view 361 wide and 336 high. The rectangle
    // the host editor reports and the one in the instance's record must agree on it.
    EXPECT_EQ(view, OURect<short>(0, 0, 336, 361));
    EXPECT_EQ(editor.instance().record().viewRect, view);

    std::vector<std::string> names;
    // Toolbar buttons share the type name "ToolButton" and are filtered out, which leaves the
    // sliders, meters and lamps that the case lists.
    for (cControl_X* control : editor.layout().DrawingOrder())
        if (std::strcmp(control->GetTypeName().c_str(), "ToolButton") != 0)
            names.push_back(control->GetControlName().c_str());
    EXPECT_EQ(names, expected.drawingOrder);
    EXPECT_EQ(editor.layout().FindControl("Output Gain")->GetDrawableRect(), expected.outputGain);
    editor.save(std::string("default-") + expected.subComponent);

    // Where nothing else is drawn the base picture shows as it is; an opaque pixel of the idle
    // thumb shows at the thumb.
    const OrvantaCairoGraphicManager& manager = *editor.layout().CairoManager();
    // The two sub-components have pictures of their own, so the base and thumb IDs depend on
    // `stereo`.
    const OrvantaImage* base = manager.ImageByID(stereo ? 14903 : 14904);
    ASSERT_NE(base, nullptr);
    // The base picture starts at the window's corner, so the same coordinates address both.
    EXPECT_EQ(editor.window().PixelAt(4, 330), base->PixelAt(4, 330));
    const OrvantaImage* thumb = manager.ImageByID(stereo ? 5501 : 5541);
    ASSERT_NE(thumb, nullptr);
    const OURect<short> at = editor.thumbOf("Output Gain");
    EXPECT_EQ(at.Width(), thumb->Width());
    // The value text is painted over the thumb picture, so its window is left out of the
    // comparison.
    EXPECT_TRUE(ShowsOpaquePixels(editor, *thumb, at.TopLeft(), kThumbText));
}

// The generator at the end names each run after its sub-component, so a failure reads RI2S or RI2M
// instead of an index. The mono layout has one output meter and one clip lamp, and its Output Gain
// slider stands further right.
INSTANTIATE_TEST_SUITE_P(Editors, EditorLayouts,
                         ::testing::Values(EditorLayoutCase{"RI2S",
                                                            {"LLVU", "HLVU", "Out VU Left", "Out VU Right", "Clip Left",
                                                             "Clip Right", "Low Level", "High Level", "Output Gain"},
                                                            OURect<short>(60, 257, 245, 316)},
                                           EditorLayoutCase{"RI2M",
                                                            {"LLVU", "HLVU", "Out VU Left", "Clip Mono", "Low Level",
                                                             "High Level", "Output Gain"},
                                                            OURect<short>(60, 273, 245, 328)}),
                         [](const auto& test) { return std::string(test.param.subComponent); });

// Follows one drag from the mouse to the parameter, the process code's coefficient, the thumb and
// its text, and then takes it back and repeats it through the toolbar.
TEST(Editor, DraggingOutputGainChangesTheParameterTheProcessCodeTheThumbAndItsText) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    auto& instance = editor.instance();
    const double stateBefore = instance.parameterState(kOutputGain).value();
    const double gainBefore = OutputGainCoefficient(instance);
    const double decibelsBefore = instance.parameterValue(kOutputGain).value();
    const OURect<short> thumbBefore = editor.thumbOf("Output Gain");
    // The same offsets as kThumbText, moved to the thumb's place in the window: 14 rows of 39
    // pixels.
    const OURect<short> textWindow(static_cast<short>(thumbBefore.top + 4), static_cast<short>(thumbBefore.left + 10),
                                   static_cast<short>(thumbBefore.top + 18), static_cast<short>(thumbBefore.left + 49));
    const auto textBefore = Block(editor, textWindow);

    const OCPoint2D<short> grip = editor.centreOf("Output Gain");
    // Down by 40 pixels, which the harness sends as a press, ten moves of 4 and a release.
    editor.drag(grip.x, grip.y, 40);
    editor.save("after-drag-RI2S");

    const double stateAfter = instance.parameterState(kOutputGain).value();
    const auto& slider = static_cast<const CSlider_X&>(*editor.layout().FindControl("Output Gain"));
    // The state is a whole number, so the position's exact state is rounded before the comparison.
    // The grip is the thumb's centre, so the thumb's top travels as far as the mouse.
    EXPECT_EQ(stateAfter, std::round(slider.StateForThumbTop(static_cast<short>(thumbBefore.top + 40))));
    EXPECT_LT(stateAfter, stateBefore);
    // The update reached the process code: the gain it carries is the parameter's new value.
    const double decibels = instance.parameterValue(kOutputGain).value() - decibelsBefore;
    EXPECT_LT(decibels, 0.0);
    // A difference in decibels is a ratio of gains, 10^(dB/20): 6 dB less gives about 0.501.
    // Dividing by the earlier coefficient cancels any constant factor the process code puts into
    // it.
    EXPECT_NEAR(OutputGainCoefficient(instance) / gainBefore, std::pow(10.0, decibels / 20.0), 1e-6);
    // The thumb moved with the mouse, and its text changed with it.
    const OURect<short> thumbAfter = editor.thumbOf("Output Gain");
    // One pixel of tolerance leaves room for the rounding of the state, from which the thumb is
    // placed.
    EXPECT_NEAR(thumbAfter.top, thumbBefore.top + 40, 1);
    // The distance really travelled, not the 40 asked for, so that the text is looked for exactly
    // where the thumb now stands.
    const int moved = thumbAfter.top - thumbBefore.top;
    // The slider keeps the focus the drag gave it: its thumb shows selected.
    const OrvantaImage& selected = *editor.layout().CairoManager()->ImageByID(5503);
    EXPECT_TRUE(ShowsOpaquePixels(editor, selected, thumbAfter.TopLeft(), kThumbText));
    // The old place must no longer show the thumb, or the repaint has missed the area it left.
    EXPECT_FALSE(ShowsOpaquePixels(editor, selected, thumbBefore.TopLeft(), kThumbText));
    EXPECT_NE(Block(editor, Shifted(textWindow, moved)), textBefore);

    // Undo and redo the drag; the option click resets to the default.
    EXPECT_NE(Button(editor, "Undo").GetBMPMode(), X_CToolbarButton::eBmpModeDisabled);
    // A new edit leaves nothing to redo, so just Undo is enabled here.
    EXPECT_EQ(Button(editor, "Redo").GetBMPMode(), X_CToolbarButton::eBmpModeDisabled);
    const OCPoint2D<short> undo = editor.centreOf("Undo"), redo = editor.centreOf("Redo");
    editor.click(undo.x, undo.y);
    // One click takes back the whole drag, although it reached the slider as ten moves: the
    // gesture counts as a single step. That is also why Undo is disabled again below.
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), stateBefore);
    EXPECT_EQ(editor.thumbOf("Output Gain"), thumbBefore);
    EXPECT_EQ(Button(editor, "Undo").GetBMPMode(), X_CToolbarButton::eBmpModeDisabled);
    editor.click(redo.x, redo.y);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), stateAfter);
    // Redo has moved the thumb once more, so its centre is asked for again instead of reusing
    // `grip`.
    const OCPoint2D<short> moved2 = editor.centreOf("Output Gain");
    editor.click(moved2.x, moved2.y, kOrvantaOptionKey);
    // The instance is fresh, so the state read at the start is the default that the option click
    // must restore.
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), stateBefore) << "the default";
}

TEST(Editor, WheelKeysAndClicksOnTheTrackStepTheSlider) {
    EditorHarness editor("RI2M");
    ASSERT_TRUE(editor.ok());
    auto& instance = editor.instance();
    const double high = instance.parameterState(kHighLevel).value();
    const OCPoint2D<short> thumb = editor.centreOf("High Level");
    editor.wheel(thumb.x, thumb.y, -3);
    // A notch is worth 10 states, so three notches down take off 30.
    EXPECT_EQ(instance.parameterState(kHighLevel).value(), high - 30);

    // Tab focuses the first slider of the tab order; the arrow keys step it.
    const double low = instance.parameterState(kLowLevel).value();
    editor.key(kOrvantaKeyTab);
    editor.key(kOrvantaKeyArrowUp);
    // The state ends at 1000, hence the minimum. From 500 the key gives 510; from 1000 it stays at
    // 1000, and the shifted key below then gives 999.
    EXPECT_EQ(instance.parameterState(kLowLevel).value(), std::min(low + 10, 1000.0));
    editor.key(kOrvantaKeyArrowDown, kOrvantaShiftKey);
    EXPECT_EQ(instance.parameterState(kLowLevel).value(), std::min(low + 10, 1000.0) - 1);

    // A click on the track brings the thumb's middle under the mouse.
    const OURect<short> rect = editor.layout().FindControl("Low Level")->GetDrawableRect();
    // Aims at the middle of the slider's width, 40 pixels below its top.
    editor.click((rect.left + rect.right) / 2, rect.top + 40);
    // Halving whole pixels and rounding the state can each shift the middle a little, so one pixel
    // of difference is accepted.
    EXPECT_NEAR((editor.thumbOf("Low Level").top + editor.thumbOf("Low Level").bottom) / 2, rect.top + 40, 1);
}

// The slider's gestures are its own: reached through the control base's operations alone, with
// no editor in between, they move its parameter and its thumb; a meter takes none of them.
TEST(Editor, TheSliderAnswersItsGesturesThroughTheControlsOperations) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    auto& instance = editor.instance();
    // Gestures go through the base class reference. The CSlider_X view of the same object below is
    // used just to read where its thumb is and which state a position stands for.
    cControl_X& slider = *editor.layout().FindControl("Output Gain");
    const auto& thumbOf = static_cast<const CSlider_X&>(slider);
    const double start = instance.parameterState(kOutputGain).value();
    const OURect<short> thumb = thumbOf.GetThumbRect();
    const OCPoint2D<short> grip(static_cast<short>((thumb.left + thumb.right) / 2),
                                static_cast<short>((thumb.top + thumb.bottom) / 2));
    OCEventData event;
    event.SetMouseLocation(grip);
    // Top and bottom of this rectangle carry the lowest and highest state a drag may reach, here
    // the full range of 0 to 1000.
    OURect<double> drag(0.0, 0.0, 1000.0, 1000.0);
    bool handled = false;
    // The return value and `handled` say different things: the press is taken, but a null return
    // reports that no control changed. The press merely records where the thumb was grabbed.
    EXPECT_EQ(slider.MouseDown(&event, &drag, handled), nullptr) << "on the thumb nothing changes yet";
    EXPECT_TRUE(handled);
    event.SetMouseLocation(OCPoint2D<short>(grip.x, static_cast<short>(grip.y + 40)));
    EXPECT_NE(slider.MouseDrag(&event, 0.0, 40.0, &drag), nullptr);
    EXPECT_EQ(thumbOf.GetThumbRect().top, thumb.top + 40) << "the grabbed point stays under the mouse";
    const double dragged = instance.parameterState(kOutputGain).value();
    EXPECT_EQ(dragged, std::round(thumbOf.StateForThumbTop(static_cast<short>(thumb.top + 40))));
    // The drag rectangle's states bound the drag.
    drag = OURect<double>(dragged - 20.0, 0.0, dragged, 1000.0);
    event.SetMouseLocation(OCPoint2D<short>(grip.x, static_cast<short>(grip.y + 140)));
    slider.MouseDrag(&event, 0.0, 140.0, &drag);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), dragged - 20.0);
    slider.MouseUp(&event);
    // The steps below are measured from here: +20 for two notches, -3 for three notches with
    // shift, which leaves 17, then -10 for the arrow key, which leaves 7.
    const double released = instance.parameterState(kOutputGain).value();

    // Wheel notches and arrow keys step it, a tenth as far with shift; other keys pass.
    drag = OURect<double>(0.0, 0.0, 1000.0, 1000.0);
    // The range is opened again first, since the bounds left from the drag would hold back the
    // upward step.
    slider.MouseWheel(&event, 0.0, 2.0, &drag);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), released + 20.0);
    event.SetKeyModifier(OCEventData::eModifierShift, true);
    slider.MouseWheel(&event, 0.0, -3.0, &drag);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), released + 17.0);
    event.SetKeyModifier(OCEventData::eModifierShift, false);
    event.SetKeyCode(kOrvantaKeyArrowDown);
    handled = false;
    slider.Key(&event, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), released + 7.0);
    event.SetKeyCode('a');
    // Cleared before the call, because the previous key left it true and the check below would
    // then prove nothing.
    handled = false;
    EXPECT_EQ(slider.Key(&event, handled), nullptr);
    EXPECT_FALSE(handled);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), released + 7.0);

    // A click with the option key resets it, wherever on the slider it lands.
    event.SetKeyModifier(OCEventData::eModifierOption, true);
    // Two pixels above the slider's lower edge, a place where a plain click would send the thumb
    // down, so the reset has to take precedence over the position.
    event.SetMouseLocation(OCPoint2D<short>(grip.x, static_cast<short>(slider.GetDrawableRect().bottom - 2)));
    EXPECT_NE(slider.MouseDown(&event, &drag, handled), nullptr);
    slider.MouseUp(&event);
    EXPECT_EQ(instance.parameterState(kOutputGain).value(), start);
    EXPECT_EQ(thumbOf.GetThumbRect(), thumb);

    // A meter's parameter is not the mouse's to move.
    cControl_X& meter = *editor.layout().FindControl("HLVU");
    const double reading = instance.parameterState(kHighLevelMeter).value();
    // The option key is released first, so that the meter is offered plain gestures and not a
    // reset.
    event.SetKeyModifier(OCEventData::eModifierOption, false);
    event.SetKeyCode(kOrvantaKeyArrowUp);
    // A null return means that no control changed; the parameter read at the end confirms it.
    EXPECT_EQ(meter.MouseWheel(&event, 0.0, 3.0, &drag), nullptr);
    EXPECT_EQ(meter.Key(&event, handled), nullptr);
    EXPECT_EQ(meter.MouseDrag(&event, 0.0, -30.0, &drag), nullptr);
    EXPECT_EQ(instance.parameterState(kHighLevelMeter).value(), reading);
}

TEST(Editor, SwitchAndCopyWorkOnTheSetupsAndShowIt) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    auto& instance = editor.instance();
    // The button's own rectangle is compared before and after, so the test sees that the picture
    // changed and not just the text the control reports.
    const OURect<short> switchRect = editor.layout().FindControl("Switch")->GetDrawableRect();
    const auto switchBefore = Block(editor, switchRect);
    EXPECT_EQ(ButtonText(editor, "Switch"), "Setup A");
    EXPECT_EQ(ButtonText(editor, "Copy"), "A   B");

    // A change in A, copied onto B, then a switch to B shows the same value there.
    const OCPoint2D<short> grip = editor.centreOf("High Level");
    editor.drag(grip.x, grip.y, 30);
    const double changed = instance.parameterState(kHighLevel).value();
    // Both centres are read once: toolbar buttons, unlike thumbs, stay where they are.
    const OCPoint2D<short> copy = editor.centreOf("Copy"), toggle = editor.centreOf("Switch");
    // The order matters. Copy works from the active setup to the other, so it has to come while A
    // is active; after the switch it would carry B's values onto A, as its new text shows.
    editor.click(copy.x, copy.y);
    editor.click(toggle.x, toggle.y);
    EXPECT_EQ(instance.activeSetup(), 'B');
    EXPECT_EQ(ButtonText(editor, "Switch"), "Setup B");
    EXPECT_EQ(ButtonText(editor, "Copy"), "B   A");
    EXPECT_NE(Block(editor, switchRect), switchBefore);
    // Setup B can hold this value just because of the copy, since the drag itself changed A.
    EXPECT_EQ(instance.parameterState(kHighLevel).value(), changed);
    editor.save("after-switch-RI2S");
    editor.click(toggle.x, toggle.y);
    EXPECT_EQ(instance.activeSetup(), 'A');
    // Back in A the button must look exactly as it did, with nothing left over from the two
    // clicks.
    EXPECT_EQ(Block(editor, switchRect), switchBefore);
}

TEST(Editor, ChangesMadeByTheHostShowAtTheNextIdle) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    auto& instance = editor.instance();
    const OURect<short> before = editor.thumbOf("Output Gain");
    double applied = 0.0;
    dynara::host::HostError error;
    // Here the value is given in the parameter's own unit, decibels, and not as a state from 0 to
    // 1000.
    ASSERT_TRUE(instance.setParameter("PARAM_OUTPUT_GAIN", -12.0, applied, error)) << error.message;
    EXPECT_EQ(editor.thumbOf("Output Gain"), before) << "not before the idle";
    editor.idle();
    // Rows count downwards, so a lower gain means a larger top.
    EXPECT_GT(editor.thumbOf("Output Gain").top, before.top);
    ASSERT_TRUE(instance.setActiveSetup('B', error));
    editor.idle();
    EXPECT_EQ(ButtonText(editor, "Switch"), "Setup B");
    // The -12 dB went to setup A, which was active at the time. Setup B still has its default, and
    // its thumb stands where A's first stood.
    EXPECT_EQ(editor.thumbOf("Output Gain"), before) << "setup B keeps its own gain";
}

TEST(Editor, ClipLampsAndOutputMetersFollowTheAudio) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    const OURect<short> lamp = editor.layout().FindControl("Clip Left")->GetDrawableRect();
    const OURect<short> meter = editor.layout().FindControl("Out VU Left")->GetDrawableRect();
    // Taken before any audio has run, these two are the reference for an unlit lamp and a resting
    // meter.
    const auto lampOff = Block(editor, lamp);
    const auto meterQuiet = Block(editor, meter);

    // Well over full scale: the output clips and the meters go up.
    for (int block = 0; block < 10; ++block) {
        // 1600 frames are a thirtieth of a second at 48 kHz, so one idle per block matches an
        // editor idled 30 times a second. Ten blocks make a third of a second.
        editor.process(Sine(1600, 2, 4.0f));
        editor.idle();
    }
    editor.save("clipping-RI2S");
    // The index of the lamp's picture is kept on the output meter's parameter, so the value is
    // checked there first and then in the window.
    EXPECT_EQ(editor.instance().record().algorithm->GetParamVector()->at(kOutMeterLeft).currentImage, 1);
    const OrvantaImage* lit = editor.layout().CairoManager()->ImageByID(5301);
    ASSERT_NE(lit, nullptr);
    // Both sides read the point 10 across and 5 down, once in the window and once in the picture.
    EXPECT_EQ(editor.window().PixelAt(lamp.left + 10, lamp.top + 5), lit->PixelAt(10, 5));
    EXPECT_NE(Block(editor, lamp), lampOff);
    const auto meterLoud = Block(editor, meter);
    EXPECT_NE(meterLoud, meterQuiet);

    // After silence the meter falls back.
    for (int block = 0; block < 90; ++block) {
        editor.process(Sine(1600, 2, 0.0f));
        editor.idle();
    }
    const auto meterAfter = Block(editor, meter);
    EXPECT_NE(meterAfter, meterLoud);
    int litAfter = 0, litLoud = 0;
    for (std::size_t i = 0; i < meterAfter.size(); ++i) {
        // A comparison adds 1 where it is true, so these are counts of pixels that differ from the
        // resting meter.
        litAfter += meterAfter[i] != meterQuiet[i];
        litLoud += meterLoud[i] != meterQuiet[i];
    }
    // Fewer lit pixels than at the loud moment are enough; the meter need not have come all the
    // way to rest.
    EXPECT_LT(litAfter, litLoud);
}

// The reduction meter lights from its top, where it rests (0 dB: nothing reduced), down to its
// reading; the lift and output meters light from the bottom. At rest every meter is dark.
TEST(Editor, TheReductionMeterLightsDownFromTheTopAndEveryMeterIsDarkAtRest) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    const OrvantaCairoGraphicManager& manager = *editor.layout().CairoManager();
    // What a meter should look like at rest: its name, the ID of its unlit picture, the end it
    // lights from and the first row that nothing covers.
    struct MeterCase {
        const char* name;
        short unlit;
        bool fromTop;
        int firstClearRow;  // the top of the output meter lies under the Output Gain thumb's shadow
    };
    const MeterCase meters[] = {{"HLVU", 5290, true, 0}, {"LLVU", 5260, false, 0}, {"Out VU Left", 5270, false, 50}};
    // Rows of the window that show the picture's rows, from `first` to `last`.
    auto shows = [&](const OURect<short>& rect, const OrvantaImage& image, int first, int last) {
        for (int y = first; y < last; ++y)
            for (int x = 0; x < rect.Width(); ++x)
                if (editor.window().PixelAt(rect.left + x, rect.top + y) != image.PixelAt(x, y)) return false;
        return true;
    };
    for (const MeterCase& meter : meters) {
        SCOPED_TRACE(meter.name);
        // A reference cast throws if the control is no meter, so a wrong name cannot go on as a
        // bad pointer.
        const auto& control = dynamic_cast<const CVuMeter_X&>(*editor.layout().FindControl(meter.name));
        EXPECT_EQ(control.LightsFromTop(), meter.fromTop);
        const OrvantaImage* unlit = manager.ImageByID(meter.unlit);
        ASSERT_NE(unlit, nullptr);
        const OURect<short> rect = editor.layout().FindControl(meter.name)->GetDrawableRect();
        EXPECT_TRUE(shows(rect, *unlit, meter.firstClearRow, rect.Height())) << "dark at rest";
    }

    // A low threshold and a loud tone: the high-level term reduces the gain.
    double applied = 0.0;
    dynara::host::HostError error;
    // The tone's peak of 0.9 is about -0.9 dB, far above a threshold of -30, so the reduction is
    // large enough to see.
    ASSERT_TRUE(editor.instance().setParameter("PARAM_COMP_THRESH", -30.0, applied, error)) << error.message;
    for (int block = 0; block < 10; ++block) {
        editor.process(Sine(1600, 2, 0.9f));
        editor.idle();
    }
    editor.save("reducing-RI2S");
    const double state = editor.instance().parameterState(kHighLevelMeter).value();
    // This meter rests at 1000 and falls as the gain is reduced, so a state below 900 is a reading
    // clearly away from rest.
    ASSERT_LT(state, 900.0) << "the gain is reduced";
    const OURect<short> rect = editor.layout().FindControl("HLVU")->GetDrawableRect();
    // The lit part is the distance from the resting end, hence 1000 minus the state: a state of
    // 800 hands over 200.
    const int lit = CVuMeter_X::LitRows(rect.Height(), 1000.0 - state);
    // Without a lit row the next comparison would run over no rows and pass.
    ASSERT_GT(lit, 0);
    EXPECT_TRUE(shows(rect, *manager.ImageByID(5291), 0, lit)) << "lit from the top";
    // The two ranges meet at `lit`, so the picture has to change from lit to unlit at exactly that
    // row.
    EXPECT_TRUE(shows(rect, *manager.ImageByID(5290), lit, rect.Height())) << "dark below the reading";
}

TEST(Editor, RepaintsOnlyWhatChangedAndThatEqualsAFullRedraw) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    // The harness has drawn the first picture already, so this idle finds nothing left to do.
    editor.idle();
    EXPECT_TRUE(editor.layout().LastDrawnBounds().IsEmpty()) << "nothing changed, nothing drawn";
    const OCPoint2D<short> grip = editor.centreOf("Low Level");
    // The idle that ends the drag is the one whose drawn bounds are read next.
    editor.drag(grip.x, grip.y, -50);
    const OURect<short> drawn = editor.layout().LastDrawnBounds();
    EXPECT_FALSE(drawn.IsEmpty());
    // Half the view is 361 * 336 / 2 = 60648 pixels; repainting one slider has to stay below that.
    EXPECT_LT(drawn.Width() * drawn.Height(), 361 * 336 / 2);
    // Meters, a setup switch and a wheel step each add partial repaints, so an area that one of
    // them forgets would still be wrong in the picture kept below.
    for (int block = 0; block < 5; ++block) {
        editor.process(Sine(1600, 2, 0.7f));
        editor.idle();
    }
    const OCPoint2D<short> toggle = editor.centreOf("Switch");
    editor.click(toggle.x, toggle.y);
    const OCPoint2D<short> high = editor.centreOf("High Level");
    editor.wheel(high.x, high.y, 7);
    const auto partial = editor.pixels();
    // The call asks for a full redraw, and the idle after it does the drawing. No audio or input
    // comes between the two pictures, so a difference would come from the partial repaints.
    EXPECT_EQ(editor.editor().refreshAll(), 0);
    editor.idle();
    EXPECT_EQ(editor.layout().LastDrawnBounds(), OURect<short>(0, 0, 336, 361));
    EXPECT_EQ(editor.pixels(), partial);
}

TEST(Editor, LoadSaveHelpCardAboutAndCursors) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    // The host editor hands the commands it is left to the program's handler, one click each.
    std::vector<OrvantaSystemCommand> commands;
    // The commands are collected in the order they arrive, which lets the test check their number
    // and order as well as their kind.
    editor.editor().onCommand([&](OrvantaSystemCommand command) { commands.push_back(command); });
    for (const char* button : {"Load", "Save"}) {
        const OCPoint2D<short> at = editor.centreOf(button);
        editor.click(at.x, at.y);
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(commands, (std::vector<OrvantaSystemCommand>{OrvantaSystemCommand::load, OrvantaSystemCommand::save}));

    // Help shows its card and tells the host; the next click only takes it away.
    const auto before = editor.pixels();
    const OCPoint2D<short> help = editor.centreOf("Help");
    editor.click(help.x, help.y);
    EXPECT_EQ(commands.back(), OrvantaSystemCommand::help);
    EXPECT_TRUE(editor.layout().IsHelpShown());
    editor.save("help-RI2S");
    EXPECT_NE(editor.pixels(), before);
    const double gain = editor.instance().parameterState(kOutputGain).value();
    const OCPoint2D<short> output = editor.centreOf("Output Gain");
    // Aimed at the Output Gain slider, so that the unchanged state shows that the card kept the
    // click from reaching it.
    editor.click(output.x, output.y + 30);
    EXPECT_FALSE(editor.layout().IsHelpShown());
    EXPECT_EQ(editor.instance().parameterState(kOutputGain).value(), gain);
    // The whole window is compared, so a focus or thumb change caused by the dismissing click
    // would show as well.
    EXPECT_EQ(editor.pixels(), before);

    // While it shows, the meters moving under it stay hidden.
    editor.click(help.x, help.y);
    const OURect<short> card = editor.layout().HelpCardBounds();
    const auto withCard = Block(editor, card);
    // Collected over the blocks, because a single idle may have nothing to draw. Without this
    // check an editor that had stopped drawing would pass the comparison of the card.
    bool redrawn = false;
    for (int block = 0; block < 5; ++block) {
        editor.process(Sine(1600, 2, 0.7f));
        editor.idle();
        redrawn = redrawn || !editor.layout().LastDrawnBounds().IsEmpty();
    }
    EXPECT_TRUE(redrawn) << "the meters moved";
    EXPECT_EQ(Block(editor, card), withCard);
    // Takes the card away again, so that the About part starts from the plain editor.
    editor.click(output.x, output.y + 30);

    // A new reference is needed, since the meters have moved since `before` was taken.
    const auto beforeAbout = editor.pixels();
    const OCPoint2D<short> about = editor.centreOf("About");
    editor.click(about.x, about.y);
    EXPECT_TRUE(editor.layout().IsAboutShown());
    editor.save("about-RI2S");
    EXPECT_NE(editor.pixels(), beforeAbout);
    // The next click only takes the picture away.
    const double state = editor.instance().parameterState(kLowLevel).value();
    const OCPoint2D<short> low = editor.centreOf("Low Level");
    // Again aimed at a slider, 60 pixels above its thumb's centre, where the click must not change
    // the state.
    editor.click(low.x, low.y - 60);
    EXPECT_FALSE(editor.layout().IsAboutShown());
    EXPECT_EQ(editor.instance().parameterState(kLowLevel).value(), state);
    EXPECT_EQ(editor.pixels(), beforeAbout);

    // A move sends no idle, so the cursor has to be set while the event itself is handled.
    editor.move(low.x, low.y);
    EXPECT_EQ(editor.window().CursorID(), 1229) << "vertical drag";
    editor.move(about.x, about.y);
    EXPECT_EQ(editor.window().CursorID(), 1230) << "pointing hand";
    editor.move(20, 320);
    EXPECT_EQ(editor.window().CursorID(), 1231) << "arrow";
}

TEST(Editor, ClosedEditorAnswersHarmlessly) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    editor.editor().close();
    // The second close must change nothing, as the harness will also take down this editor when
    // the test ends.
    editor.editor().close();
    EXPECT_TRUE(editor.layout().IsClosed());
    EXPECT_EQ(editor.layout().GetGM(), nullptr);
    EXPECT_EQ(editor.layout().GetNumControllers(), 0ul);
    // An open editor gives 0 here, so the host can tell that the refresh was not carried out.
    EXPECT_EQ(editor.editor().refreshAll(), -3500);
    const auto before = editor.pixels();
    editor.idle();
    // With no controls left to look up, the point is given as plain numbers. Idle and click have
    // to leave both the active setup and the picture as they were.
    editor.click(130, 9);
    EXPECT_EQ(editor.instance().activeSetup(), 'A');
    EXPECT_EQ(editor.pixels(), before);
}

// A layout of one's own with a slider that carries a toggle on its thumb, through the real
// editor: the toggle is drawn over the thumb and takes the clicks that land on it.
TEST(Editor, SliderWithToggleIsDrawnAndHitTested) {
    EditorHarness editor("RI2S");
    ASSERT_TRUE(editor.ok());
    static const char layout[] =
        "<GUITree version=\"4\">"
        "<ViewRect_List><Rect bottom=\"336\" left=\"0\" right=\"361\" top=\"0\"/></ViewRect_List>"
        "<Pict_List><Image ResID=\"14903\" Type=\"Base\"/></Pict_List>"
        "<Control_List>"
        "<cCONTROLLER Name=\"Low Level\"><Class Type=\"SliderToggle\"/>"
        "<ControlRect bottom=\"245\" left=\"9\" right=\"63\" top=\"60\"/>"
        "<ToggleRect bottom=\"12\" left=\"3\" right=\"23\" top=\"2\"/>"
        "<Dependents><Control Name=\"Lamp\"/></Dependents>"
        "<ImageList><Selection><Image ResID=\"5521\" Type=\"Idle\"/></Selection></ImageList>"
        "<ParameterList><Param "
        "Name=\"PARAM_LOW_GAIN\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList>"
        "</cCONTROLLER>"
        "<cCONTROLLER Name=\"Lamp\"><Class Type=\"Toggle\"/><ControlRect bottom=\"10\" left=\"0\" right=\"20\" "
        "top=\"0\"/>"
        "<ParameterList><Param Name=\"PARAM_OUT_VU_L\"><RegisterType>MouseDown</RegisterType>"
        "<BitmapWin Type=\"AlgBitmap\"><ImageList><Image ResID=\"5301\"/><Image "
        "ResID=\"5300\"/></ImageList></BitmapWin>"
        "</Param></ParameterList></cCONTROLLER>"
        "</Control_List></GUITree>";
    PluginInstance& record = editor.instance().record();
    // This second editor works on the same algorithm as the harness's own, which is why its
    // effects can be read through editor.instance(). The length passed leaves out the literal's
    // closing zero.
    std::unique_ptr<OrvantaLayoutEditor> own(
        OrvantaLayoutEditor::CreateFromLayout(*record.algorithm, record.guiContainer, layout, sizeof layout - 1));
    ASSERT_NE(own, nullptr);
    auto window = OCOffscreenWindow::Create(361, 336);
    // The interface is built first, then given its window, and then drawn; the pixel checks below
    // rely on that first draw.
    own->HostInitGUI();
    own->HostSetWindow(window.get());
    own->HostDraw();

    cControl_X* slider = own->FindControl("Low Level");
    cControl_X* lamp = own->FindControl("Lamp");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(slider->GetNumDependents(), 1ul);
    EXPECT_EQ(slider->GetDependent(0), lamp);
    const OURect<short> thumb = static_cast<CSlider_X*>(slider)->GetThumbRect();
    // The layout's ToggleRect counts from the thumb's corner: top 2, left 3, bottom 12, right 23.
    // It decides the lamp's place instead of the lamp's own ControlRect, which lies at 0, 0.
    const OURect<short> toggle(static_cast<short>(thumb.top + 2), static_cast<short>(thumb.left + 3),
                               static_cast<short>(thumb.top + 12), static_cast<short>(thumb.left + 23));
    EXPECT_EQ(lamp->GetDrawableRect(), toggle);
    const OrvantaImage* lit = own->CairoManager()->ImageByID(5301);
    ASSERT_NE(lit, nullptr);
    // The lamp lies within the thumb, so finding its picture here shows that it was drawn after
    // the thumb.
    EXPECT_EQ(window->PixelAt(toggle.left + 10, toggle.top + 5), lit->PixelAt(10, 5));

    // On the toggle the click is the toggle's: the slider stays. Beside it the slider moves.
    const double state = editor.instance().parameterState(kLowLevel).value();
    OrvantaHostEvent event;
    // Five pixels in from the corner of a toggle that measures 20 by 10, so the point is well
    // inside it.
    event.x = toggle.left + 5;
    event.y = toggle.top + 5;
    for (std::int32_t kind : {kOrvantaMouseDown, kOrvantaMouseUp}) {
        event.kind = kind;
        own->HostMouseDown(&record, OrvantaEventWord(&event));
    }
    EXPECT_EQ(editor.instance().parameterState(kLowLevel).value(), state);
    // The toggle ends 23 pixels from the thumb's left edge, so at 40 the press meets the thumb
    // itself. The pull of 30 pixels upwards then raises the state.
    event.x = thumb.left + 40;
    event.y = thumb.top + 10;
    own->HostMouseDown(&record, OrvantaEventWord(&event));
    event.y -= 30;
    own->HostMouseMove(&record, OrvantaEventWord(&event));
    own->HostMouseUp(&record, OrvantaEventWord(&event));
    EXPECT_GT(editor.instance().parameterState(kLowLevel).value(), state);
    // This editor is driven directly and not through the harness, so the test has to ask for the
    // draw before it reads pixels.
    own->HostDraw();
    const OURect<short> movedToggle = lamp->GetDrawableRect();
    // The toggle has to travel exactly as far as the thumb that carries it.
    EXPECT_EQ(movedToggle.top - toggle.top, static_cast<CSlider_X*>(slider)->GetThumbRect().top - thumb.top);
    EXPECT_EQ(window->PixelAt(movedToggle.left + 10, movedToggle.top + 5), lit->PixelAt(10, 5));
    // The window is declared after the editor and so is destroyed first. Disposing of the
    // interface here ends its use of the window while both still exist.
    own->HostDisposeGUI();
}

// A thousand editors opened, shown, idled and closed on one instance, each deleted by the next
// OP_CreateGUI and the last by OP_DeleteInstance: clean under the sanitizer build.
TEST(Editor, ThousandLifecycles) {
    std::string error;
    // The library is declared before the instance, so it outlives the instance and its code is
    // still loaded when the instance is deleted.
    auto library = dynara::host::PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
    ASSERT_NE(library, nullptr) << error;
    dynara::host::HostError hostError;
    auto instance = dynara::host::HostInstance::create(*library, OUFourCC("RI2S"), 48000, hostError);
    ASSERT_NE(instance, nullptr) << hostError.message;
    // One window serves every cycle, so an editor that kept hold of it after its end would get in
    // the way of the next.
    auto window = OCOffscreenWindow::Create(361, 336);
    for (int cycle = 0; cycle < 1000; ++cycle) {
        auto editor = dynara::host::HostEditor::open(*instance, hostError);
        ASSERT_NE(editor, nullptr) << "cycle " << cycle << ": " << hostError.message;
        // Showing and idling makes each editor build its controls and draw, so the cycle covers
        // more than creation and deletion. The editor ends with the loop body, before the next one
        // is opened.
        editor->show(window.get());
        editor->idle();
    }
}

}  // namespace
