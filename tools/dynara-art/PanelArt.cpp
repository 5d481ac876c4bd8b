// The base pictures: one panel design for both editors, placed from the layout.
#include "Art.h"
#include "Geometry.h"
#include "Palette.h"
#include "Parts.h"
#include "ScaleMarks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {
namespace {

constexpr int kToolStripHeight = 20;
constexpr double kTitleSize = 8.0;
constexpr double kCaptionSize = 7.5;
// Every scale's digits, at the largest size the room between the gain meters and their
// neighbours takes ("\u221248" beside the reduction meter).
constexpr double kScaleSize = 10.0;
constexpr double kMinimumLabelGap = 13.0;
// Pixels kept clear between a tick and its label, and around every label.
constexpr int kTickGap = 3;
constexpr int kLabelClearance = 2;

void Use(cairo_t* cr, const Colour& c, double alpha = 1.0) { UseColour(cr, c, alpha); }

void DrawPanel(cairo_t* cr, const Rect& view) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, kToolStripHeight, 0, view.bottom);
    cairo_pattern_add_color_stop_rgb(gradient, 0, kPanelTop.red / 255.0, kPanelTop.green / 255.0,
                                     kPanelTop.blue / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, kPanelBottom.red / 255.0, kPanelBottom.green / 255.0,
                                     kPanelBottom.blue / 255.0);
    cairo_set_source(cr, gradient);
    FillRect(cr, view.left, view.top, view.Width(), view.Height());
    // cairo_set_source took its own reference, so this drops only the one from creation.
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
    // The right column and bottom row are dark, not lit. The bottom row comes last and covers the
    // lowest pixel of the left rim.
    Use(cr, kEdgeDark);
    FillRect(cr, view.right - 1, kToolStripHeight + 1, 1, view.Height() - kToolStripHeight - 1);
    FillRect(cr, view.left, view.bottom - 1, view.Width(), 1);
}

void DrawTitle(cairo_t* cr, const Typeface& type, const std::string& text, double centreX) {
    type.Use(cr, true, kTitleSize);
    Use(cr, kTitle);
    DrawText(cr, text, centreX, 31, Align::kCentre);
    // Measures with the font set on cr above, so type.Use has to come first.
    const double width = TextWidth(cr, text);
    Use(cr, kAccentSelected, 0.7);
    // Rounded to whole pixels so the line stays sharp: centre 100 and width 41 give x = 80.
    FillRect(cr, std::round(centreX - width / 2.0), 37, std::round(width), 1);
}

// The pixels a text drawn by DrawText with these arguments covers.
Rect InkOf(cairo_t* cr, const std::string& text, double x, double y, Align align) {
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    double left = x;
    if (align == Align::kCentre) left = x - ink.x_advance / 2.0;
    if (align == Align::kRight) left = x - ink.x_advance;
    left = std::round(left) + ink.x_bearing;
    const double top = std::round(y + (font.ascent - font.descent) / 2.0) + ink.y_bearing;
    return Rect{static_cast<int>(std::floor(top)), static_cast<int>(std::floor(left)),
                static_cast<int>(std::ceil(top + ink.height)), static_cast<int>(std::ceil(left + ink.width))};
}

// What the scales have drawn so far: a label may come no nearer to any of it than the clearance,
// so no tick, track or other label ever touches it. A layout the scales cannot keep clear in is
// refused with the label that does not fit.
class ScaleRoom {
public:
    void Take(const Rect& r) { taken_.push_back(r); }
    void TakeLabel(const Rect& ink, const std::string& label, const std::string& scale) {
        for (const Rect& r : taken_) {
            if (ink.left - kLabelClearance < r.right && r.left < ink.right + kLabelClearance &&
                ink.top - kLabelClearance < r.bottom && r.top < ink.bottom + kLabelClearance) {
                throw std::runtime_error("the label " + label + " of " + scale +
                                         " has no room beside its ticks and neighbours");
            }
        }
        Take(ink);
    }

private:
    std::vector<Rect> taken_;
};

void DrawTick(cairo_t* cr, ScaleRoom& room, int x, int row, int length) {
    Use(cr, kTick);
    FillRect(cr, x, row, length, 1);
    room.Take(Rect{row, x, row + 1, x + length});
}

void DrawLabel(cairo_t* cr, ScaleRoom& room, const std::string& of, const std::string& label, double x, double y,
               Align align) {
    room.TakeLabel(InkOf(cr, label, x, y, align), label, of);
    Use(cr, kScaleText);
    DrawText(cr, label, x, y, align);
}

// A meter's scale on its left: a tick beside the well at each mark's row, its label beyond.
void DrawMeterScale(cairo_t* cr, const Typeface& type, ScaleRoom& room, const MeterLayout& meter, const Scale& scale) {
    constexpr int kTickLength = 3;
    type.Use(cr, false, kScaleSize);
    const int tickX = meter.rect.left - 1 - kTickLength;
    for (const Mark& mark : ScaleMarks(scale, meter.rect.Height(), kMinimumLabelGap)) {
        const int row = std::min(MeterTopLitRow(meter.rect, mark.state), meter.rect.bottom - 1);
        DrawTick(cr, room, tickX, row, kTickLength);
        DrawLabel(cr, room, meter.name, MarkLabel(mark.value), tickX - kTickGap, row + 0.5, Align::kRight);
    }
}

void DrawSliderScale(cairo_t* cr, const Typeface& type, ScaleRoom& room, const SliderLayout& slider,
                     const EditorLayout& layout, const Scale& scale) {
    constexpr int kTickLength = 5;
    const Cap cap = ThumbCap(slider, layout);
    const int centre = slider.rect.left + cap.Centre();
    const int topRow = ThumbCentreRow(slider.rect, 1000.0);
    const int bottomRow = ThumbCentreRow(slider.rect, 0.0);
    const Rect groove{topRow - 3, centre - 2, bottomRow + 4, centre + 3};
    DrawRecess(cr, groove, kGroove);
    room.Take(Rect{groove.top - 1, groove.left - 1, groove.bottom + 1, groove.right + 1});
    // Labels stand left of the groove, under the thumb's travel; a slider between meters has no
    // room there and takes them right of the meters.
    const int leftTick = centre - 4 - kTickLength;
    double labelX = leftTick - kTickGap;
    Align align = Align::kRight;
    int rightmost = slider.rect.right;
    for (const MeterLayout& meter : layout.meters) {
        if (meter.rect.right > slider.rect.left && meter.rect.left < slider.rect.right) {
            rightmost = std::max(rightmost, meter.rect.right);
            align = Align::kLeft;
        }
    }
    if (align == Align::kLeft) labelX = rightmost + 1 + kTickGap;
    type.Use(cr, false, kScaleSize);
    for (const Mark& mark : ScaleMarks(scale, slider.rect.Height() - kThumbHeight, kMinimumLabelGap)) {
        const int row = ThumbCentreRow(slider.rect, mark.state);
        DrawTick(cr, room, leftTick, row, kTickLength);
        DrawTick(cr, room, centre + 5, row, kTickLength);
        DrawLabel(cr, room, slider.name, MarkLabel(mark.value), labelX, row + 0.5, align);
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

    ScaleRoom room;
    for (const MeterLayout& meter : layout.meters) {
        DrawRecess(cr, meter.rect, kWell);
        room.Take(Rect{meter.rect.top - 1, meter.rect.left - 1, meter.rect.bottom + 1, meter.rect.right + 1});
        DrawValueWindow(cr, meter.valueRect);
    }
    for (const SliderLayout& slider : layout.sliders) {
        DrawSliderScale(cr, type, room, slider, layout, ParameterOf(parameters, slider.param).scale);
    }
    // Each gain meter's labels on its left; the output meters share the left one's.
    DrawMeterScale(cr, type, room, lowMeter, ParameterOf(parameters, lowMeter.param).scale);
    DrawMeterScale(cr, type, room, highMeter, ParameterOf(parameters, highMeter.param).scale);
    DrawMeterScale(cr, type, room, outLeft, ParameterOf(parameters, outLeft.param).scale);

    // Meter names under the meters' wells, above their value windows.
    type.Use(cr, true, kCaptionSize);
    DrawLabel(cr, room, lowMeter.name, "LOW", CentreOf(lowMeter.rect), lowMeter.rect.bottom + 10, Align::kCentre);
    DrawLabel(cr, room, highMeter.name, "HIGH", CentreOf(highMeter.rect), highMeter.rect.bottom + 10, Align::kCentre);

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
