// The base pictures: one panel design for both editors, placed from the layout.
#include "Art.h"
#include "Geometry.h"
#include "Palette.h"
#include "Parts.h"
#include "ScaleMarks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {
namespace {

constexpr int kToolStripHeight = 20;
constexpr double kTitleSize = 8.0;
constexpr double kScaleSize = 7.5;
constexpr double kMinimumLabelGap = 13.0;

void Use(cairo_t* cr, const Colour& c, double alpha = 1.0) { UseColour(cr, c, alpha); }

void DrawPanel(cairo_t* cr, const Rect& view) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, kToolStripHeight, 0, view.bottom);
    cairo_pattern_add_color_stop_rgb(gradient, 0, kPanelTop.red / 255.0, kPanelTop.green / 255.0,
                                     kPanelTop.blue / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, kPanelBottom.red / 255.0, kPanelBottom.green / 255.0,
                                     kPanelBottom.blue / 255.0);
    cairo_set_source(cr, gradient);
    FillRect(cr, view.left, view.top, view.Width(), view.Height());
    cairo_pattern_destroy(gradient);

    Use(cr, kToolStrip);
    FillRect(cr, view.left, view.top, view.Width(), kToolStripHeight - 1);
    Use(cr, kEdgeDark);
    FillRect(cr, view.left, kToolStripHeight - 1, view.Width(), 1);
    Use(cr, kEdgeLight, 0.6);
    FillRect(cr, view.left, kToolStripHeight, view.Width(), 1);
    // A lit rim around the whole panel below the strip.
    Use(cr, kEdgeLight, 0.35);
    FillRect(cr, view.left, kToolStripHeight + 1, 1, view.Height() - kToolStripHeight - 1);
    Use(cr, kEdgeDark);
    FillRect(cr, view.right - 1, kToolStripHeight + 1, 1, view.Height() - kToolStripHeight - 1);
    FillRect(cr, view.left, view.bottom - 1, view.Width(), 1);
}

void DrawTitle(cairo_t* cr, const Typeface& type, const std::string& text, double centreX) {
    type.Use(cr, true, kTitleSize);
    Use(cr, kTitle);
    DrawText(cr, text, centreX, 31, Align::kCentre);
    const double width = TextWidth(cr, text);
    Use(cr, kAccentSelected, 0.7);
    FillRect(cr, std::round(centreX - width / 2.0), 37, std::round(width), 1);
}

enum class Side { kLeft, kRight };

void DrawMeterScale(cairo_t* cr, const Typeface& type, const MeterLayout& meter, const Scale& scale, Side side) {
    type.Use(cr, false, kScaleSize);
    for (const Mark& mark : ScaleMarks(scale, meter.rect.Height(), kMinimumLabelGap)) {
        const int row = std::min(MeterTopLitRow(meter.rect, mark.state), meter.rect.bottom - 1);
        Use(cr, kTick);
        FillRect(cr, side == Side::kLeft ? meter.rect.left - 4 : meter.rect.right + 1, row, 3, 1);
        Use(cr, kScaleText);
        DrawText(cr, MarkLabel(mark.value), side == Side::kLeft ? meter.rect.left - 5 : meter.rect.right + 5, row + 0.5,
                 side == Side::kLeft ? Align::kRight : Align::kLeft);
    }
}

void DrawSliderScale(cairo_t* cr, const Typeface& type, const SliderLayout& slider, const EditorLayout& layout,
                     const Scale& scale) {
    const Cap cap = ThumbCap(slider, layout);
    const int centre = slider.rect.left + cap.Centre();
    const int topRow = ThumbCentreRow(slider.rect, 1000.0);
    const int bottomRow = ThumbCentreRow(slider.rect, 0.0);
    DrawRecess(cr, Rect{topRow - 3, centre - 2, bottomRow + 4, centre + 3}, kGroove);
    // Labels stand left of the groove, under the thumb's travel; a slider between meters has no
    // room there and takes them right of the meters.
    int labelX = centre - 11;
    Align align = Align::kRight;
    int rightmost = slider.rect.right;
    for (const MeterLayout& meter : layout.meters) {
        if (meter.rect.right > slider.rect.left && meter.rect.left < slider.rect.right) {
            rightmost = std::max(rightmost, meter.rect.right);
            align = Align::kLeft;
        }
    }
    if (align == Align::kLeft) labelX = rightmost + 4;
    type.Use(cr, false, kScaleSize);
    for (const Mark& mark : ScaleMarks(scale, slider.rect.Height() - kThumbHeight, kMinimumLabelGap)) {
        const int row = ThumbCentreRow(slider.rect, mark.state);
        Use(cr, kTick);
        FillRect(cr, centre - 9, row, 5, 1);
        FillRect(cr, centre + 5, row, 5, 1);
        Use(cr, kScaleText);
        DrawText(cr, MarkLabel(mark.value), labelX, row + 0.5, align);
    }
}

double CentreOf(const Rect& r) { return (r.left + r.right) / 2.0; }

}  // namespace

const Parameter& ParameterOf(const Parameters& parameters, const std::string& name) {
    const auto found = parameters.find(name);
    if (found == parameters.end()) throw std::runtime_error("the parameter list has no scale for " + name);
    return found->second;
}

std::unique_ptr<Canvas> DrawBasePicture(const EditorLayout& layout, const Parameters& parameters,
                                        const std::string& edition, const Typeface& type) {
    auto canvas = std::make_unique<Canvas>(layout.view.Width(), layout.view.Height());
    cairo_t* cr = canvas->cr();
    DrawPanel(cr, layout.view);

    const SliderLayout& low = layout.Slider("Low Level");
    const SliderLayout& high = layout.Slider("High Level");
    const SliderLayout& output = layout.Slider("Output Gain");
    const MeterLayout& lowMeter = layout.Meter("LLVU");
    const MeterLayout& highMeter = layout.Meter("HLVU");
    const MeterLayout& outLeft = layout.Meter("Out VU Left");

    DrawTitle(cr, type, "LOW LEVEL", low.rect.left + ThumbCap(low, layout).Centre() + 0.5);
    DrawTitle(cr, type, "GAIN", (lowMeter.rect.left + highMeter.rect.right) / 2.0);
    DrawTitle(cr, type, "HIGH LEVEL", high.rect.left + ThumbCap(high, layout).Centre() + 0.5);
    DrawTitle(cr, type, "OUTPUT", output.rect.left + ThumbCap(output, layout).Centre() + 0.5);

    for (const SliderLayout& slider : layout.sliders) {
        DrawSliderScale(cr, type, slider, layout, ParameterOf(parameters, slider.param).scale);
    }
    for (const MeterLayout& meter : layout.meters) {
        DrawRecess(cr, meter.rect, kWell);
        DrawValueWindow(cr, meter.valueRect);
    }
    // Each meter's labels on its outer side, away from the other meter of its pair.
    DrawMeterScale(cr, type, lowMeter, ParameterOf(parameters, lowMeter.param).scale, Side::kLeft);
    DrawMeterScale(cr, type, highMeter, ParameterOf(parameters, highMeter.param).scale, Side::kRight);
    DrawMeterScale(cr, type, outLeft, ParameterOf(parameters, outLeft.param).scale, Side::kLeft);

    // Meter names under the meters' wells, above their value windows.
    type.Use(cr, true, kScaleSize);
    Use(cr, kScaleText);
    DrawText(cr, "LOW", CentreOf(lowMeter.rect), lowMeter.rect.bottom + 8, Align::kCentre);
    DrawText(cr, "HIGH", CentreOf(highMeter.rect), highMeter.rect.bottom + 8, Align::kCentre);

    // The clip lamps' caption: between two lamps, or beside one.
    if (!layout.lamps.empty()) {
        const Rect& first = layout.lamps.front().rect;
        const Rect& last = layout.lamps.back().rect;
        const double y = (first.top + first.bottom) / 2.0;
        if (layout.lamps.size() > 1) {
            DrawSpacedText(cr, "CLIP", (first.right + last.left) / 2.0, y, Align::kCentre, 1.0);
        } else {
            DrawSpacedText(cr, "CLIP", first.right + 4, y, Align::kLeft, 1.0);
        }
    }

    // The name plate.
    const double plateY = layout.view.bottom - 22;
    type.Use(cr, true, 15.0);
    Use(cr, kTitle);
    DrawText(cr, "DYNARA", 14, plateY, Align::kLeft);
    const double nameWidth = TextWidth(cr, "DYNARA");
    type.Use(cr, false, 8.0);
    Use(cr, kScaleText);
    DrawText(cr, "look-ahead dynamics", 14 + std::round(nameWidth) + 8, plateY + 1, Align::kLeft);
    type.Use(cr, true, 8.0);
    Use(cr, kAccentSelected);
    DrawText(cr, edition, layout.view.right - 14, plateY + 1, Align::kRight);
    return canvas;
}

}  // namespace art
