// Meters, clip lamps, slider thumbs and their shadows.
#include "Art.h"
#include "Geometry.h"
#include "Palette.h"
#include "Parts.h"
#include "ScaleMarks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace art {
namespace {

// Rows are counted from the edge the meter lights from, and the last row of each group of three is
// the dark one.
constexpr int kSegmentPitch = 3;  // two lit rows, one dark

// The clamp matters for factors above 1: a red of 242 times 1.12 is 271, which becomes 255.
Colour Scaled(const Colour& c, double factor) {
    auto channel = [factor](int v) { return std::clamp(static_cast<int>(std::lround(v * factor)), 0, 255); };
    return Colour{channel(c.red), channel(c.green), channel(c.blue)};
}

// A t of 0 gives a and 1 gives b. There is no clamp, so t must stay within 0 to 1 for the channels
// to stay in range.
Colour Mix(const Colour& a, const Colour& b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return Colour{channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}

// The lit colour of a meter row, by what the meter shows and the level at that row.
Colour LitColour(MeterKind kind, double value) {
    // Lift and reduction meters have one colour each and ignore the level.
    if (kind == MeterKind::kLift) return Colour{64, 196, 222};
    if (kind == MeterKind::kReduction) return Colour{240, 168, 56};
    // The limits are tested from the top down, so the order matters: -3.0 is still red, -4.5 falls
    // through to orange, and anything below -18.0 is green.
    if (value >= -3.0) return Colour{242, 70, 58};
    if (value >= -6.0) return Colour{242, 142, 50};
    if (value >= -18.0) return Colour{228, 204, 62};
    return Colour{64, 204, 96};
}

}  // namespace

// Draws the whole meter either lit or dark. Both pictures share rows, columns and hues, so they
// line up pixel for pixel. ParameterOf throws if the meter's parameter has no scale.
std::unique_ptr<Canvas> DrawMeter(const MeterLayout& meter, const Parameters& parameters, bool lit) {
    const Parameter& parameter = ParameterOf(parameters, meter.param);
    const MeterKind kind = KindOf(parameter);
    const int width = meter.rect.Width();
    const int height = meter.rect.Height();
    auto canvas = std::make_unique<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    UseColour(cr, kWell);
    FillRect(cr, 0, 0, width, height);
    UseColour(cr, kEdgeDark);
    FillRect(cr, 0, 0, 1, height);
    FillRect(cr, width - 1, 0, 1, height);
    for (int row = 0; row < height; ++row) {
        const int fromBottom = height - 1 - row;
        // Whole segments from the edge the meter lights from.
        const int fromLitEdge = kind == MeterKind::kReduction ? row : fromBottom;
        // A skipped row keeps the well colour painted above. On a level meter 100 rows high, rows
        // 99 and 98 are drawn and row 97 stays dark.
        if (fromLitEdge % kSegmentPitch == kSegmentPitch - 1) continue;
        // The level at the middle of the row decides its colour, so the colours follow the scale.
        const double state = (fromBottom + 0.5) * 1000.0 / height;
        // Taking the middle of the row keeps the state strictly between 0 and 1000: at a height of
        // 200 the bottom row gives 2.5 and the top row 997.5.
        const Colour on = LitColour(kind, ValueOf(parameter.scale, state));
        const Colour colour = lit ? on : Mix(kWell, on, 0.13);
        // Column 1 and its twin on the right stay well-coloured, which sets the segments off from
        // the dark edge lines.
        for (int column = 2; column < width - 2; ++column) {
            // A touch of roundness: lighter towards the left, darker at the right edge.
            const double shade = column <= 3 ? 1.12 : (column >= width - 3 ? 0.78 : 1.0);
            // Only the lit picture is shaded. With a width of 12, columns 2 and 3 are lightened
            // and column 9 is darkened.
            UseColour(cr, Scaled(colour, lit ? shade : 1.0));
            FillRect(cr, column, row, 1, 1);
        }
    }
    return canvas;
}

std::unique_ptr<Canvas> DrawLamp(int width, int height, bool on, const Canvas* under, int atX, int atY) {
    auto canvas = std::make_unique<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    // The rounded glass leaves the picture's corners uncovered, so the background goes in first
    // and shows through there.
    if (under != nullptr) canvas->Place(*under, -atX, -atY);
    // The half-pixel inset puts the one-pixel stroke below exactly on the outermost pixels instead
    // of smearing it over two.
    RoundedRect(cr, 0.5, 0.5, width - 1.0, height - 1.0, 3.0);
    cairo_pattern_t* fill =
        cairo_pattern_create_radial(width / 2.0, height / 2.0, 0.5, width / 2.0, height / 2.0, width / 2.0);
    if (on) {
        cairo_pattern_add_color_stop_rgb(fill, 0, 1.0, 0.62, 0.52);
        cairo_pattern_add_color_stop_rgb(fill, 0.55, 0.97, 0.25, 0.18);
        cairo_pattern_add_color_stop_rgb(fill, 1, 0.78, 0.10, 0.08);
    } else {
        cairo_pattern_add_color_stop_rgb(fill, 0, 0.30, 0.09, 0.08);
        cairo_pattern_add_color_stop_rgb(fill, 1, 0.17, 0.05, 0.05);
    }
    cairo_set_source(cr, fill);
    // Preserving the path lets the stroke below outline the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    SetColour(cr, 8, 4, 4);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The glass's highlight.
    RoundedRect(cr, 3, 2, width - 6.0, 2.0, 1.0);
    SetColour(cr, 255, 255, 255, on ? 0.45 : 0.12);
    cairo_fill(cr);
    return canvas;
}

namespace {

// The path runs through pixel centres, so with its one-pixel stroke it covers columns first to
// last inclusive: for 10 and 40 it goes from 10.5 to 40.5. The offsets let the shadow reuse the
// same shape.
void CapPath(cairo_t* cr, const Cap& cap, double dx, double dy) {
    RoundedRect(cr, cap.first + 0.5 + dx, 0.5 + dy, cap.last - cap.first, kThumbHeight - 1.0, 3.0);
}

Colour AccentOf(ThumbState state) {
    switch (state) {
        case ThumbState::kAutomated:
            return kAccentAutomated;
        case ThumbState::kSelected:
            return kAccentSelected;
        case ThumbState::kActive:
            return kAccentActive;
        case ThumbState::kIdle:
            break;
    }
    return Colour{150, 156, 166};
}

}  // namespace

// The picture is as wide as the slider, but only the columns of the cap are painted. The value
// window is drawn last, over everything else.
std::unique_ptr<Canvas> DrawThumb(const SliderLayout& slider, const EditorLayout& layout, ThumbState state) {
    const Cap cap = ThumbCap(slider, layout);
    const Rect& window = slider.textRelative;
    auto canvas = std::make_unique<Canvas>(slider.rect.Width(), kThumbHeight);
    cairo_t* cr = canvas->cr();
    const double lift = state == ThumbState::kActive ? 1.12 : 1.0;

    CapPath(cr, cap, 0, 0);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, kThumbHeight);
    const Colour top = Scaled(Colour{104, 110, 121}, lift);
    const Colour middle = Scaled(Colour{66, 70, 79}, lift);
    const Colour bottom = Scaled(Colour{46, 49, 56}, lift);
    cairo_pattern_add_color_stop_rgb(body, 0, top.red / 255.0, top.green / 255.0, top.blue / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 0.45, middle.red / 255.0, middle.green / 255.0, middle.blue / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1, bottom.red / 255.0, bottom.green / 255.0, bottom.blue / 255.0);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    // An automated thumb keeps the dark outline and shows its state in the strip alone.
    const bool outlined = state == ThumbState::kSelected || state == ThumbState::kActive;
    if (outlined) {
        UseColour(cr, AccentOf(state));
    } else {
        SetColour(cr, 14, 15, 18);
    }
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);

    // The state strip along the top lip and the grip lines along the bottom one.
    const Colour accent = AccentOf(state);
    UseColour(cr, accent, state == ThumbState::kIdle ? 0.55 : 1.0);
    // The strip keeps three columns clear at each end: a cap from 10 to 40 gets columns 13 to 37.
    FillRect(cr, cap.first + 3, 1, cap.last - cap.first - 5, 2);
    // These rows are fixed for a thumb 23 rows high and do not follow kThumbHeight.
    for (int row : {19, 21}) {
        SetColour(cr, 20, 22, 26, 0.8);
        FillRect(cr, cap.first + 3, row, cap.last - cap.first - 5, 1);
    }
    // The position line through the thumb's middle, where the cap leaves room beside the window.
    const int middleRow = kThumbHeight / 2;
    SetColour(cr, 236, 238, 242);
    // ThumbCap may shrink the margin to nothing, and the width here would then be zero or
    // negative, hence the tests. One column next to the window stays free on either side.
    if (window.left - 1 > cap.first + 1) FillRect(cr, cap.first + 1, middleRow, window.left - 1 - cap.first - 1, 1);
    if (cap.last - 1 > window.right) FillRect(cr, window.right + 1, middleRow, cap.last - 1 - window.right, 1);

    DrawValueWindow(cr, window);
    return canvas;
}

std::unique_ptr<Canvas> DrawThumbShadow(const SliderLayout& slider, const EditorLayout& layout, int width, int height) {
    const Cap cap = ThumbCap(slider, layout);
    // The thumb is centred in the larger shadow picture: a slider 40 wide in a picture 52 wide
    // starts at column 6.
    const int offsetX = (width - slider.rect.Width()) / 2;
    const int offsetY = (height - kThumbHeight) / 2;
    // The cap's outline, dropped a little, as an alpha mask...
    std::vector<double> mask(static_cast<size_t>(width) * height, 0.0);
    {
        Canvas shape(width, height);
        // The extra 1 and 3 pixels make the shadow fall to the right and further down.
        CapPath(shape.cr(), cap, offsetX + 1, offsetY + 3);
        SetColour(shape.cr(), 0, 0, 0);
        cairo_fill(shape.cr());
        // Cairo may still hold pending drawing, so the surface is flushed before its pixels are
        // read directly.
        cairo_surface_flush(shape.surface());
        const unsigned char* data = cairo_image_surface_get_data(shape.surface());
        const int stride = cairo_image_surface_get_stride(shape.surface());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                // Pixels are read as native 32-bit words with alpha in the top byte. Rows are
                // stepped by the stride, which may be larger than width * 4.
                std::memcpy(&pixel, data + y * stride + x * 4, 4);
                mask[static_cast<size_t>(y) * width + x] = (pixel >> 24) / 255.0;
            }
        }
    }
    // ...softened by three box blurs each way (close to a Gaussian).
    constexpr int kRadius = 3;
    // Each pass needs a second buffer, since blurring in place would read neighbours that are
    // already blurred.
    std::vector<double> next(mask.size());
    // Even passes blur along rows and odd ones along columns. Three passes of radius 3 spread the
    // edge by up to 9 pixels each way, and whatever passes the picture's border is lost.
    for (int pass = 0; pass < 6; ++pass) {
        const bool horizontal = pass % 2 == 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0.0;
                for (int k = -kRadius; k <= kRadius; ++k) {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;
                    if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                        sum += mask[static_cast<size_t>(sy) * width + sx];
                }
                // Pixels outside the picture count as empty but the divisor stays 7, so a fully
                // covered row averages 4/7 in its first column.
                next[static_cast<size_t>(y) * width + x] = sum / (2 * kRadius + 1);
            }
        }
        // After the swap, mask holds the newest result, which is what the next pass and the final
        // loop read.
        mask.swap(next);
    }
    auto canvas = std::make_unique<Canvas>(width, height);
    cairo_surface_flush(canvas->surface());
    unsigned char* data = cairo_image_surface_get_data(canvas->surface());
    const int stride = cairo_image_surface_get_stride(canvas->surface());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Full coverage becomes 0.6 * 255 = 153, so the shadow is never fully opaque.
            const auto alpha =
                static_cast<std::uint32_t>(std::lround(mask[static_cast<size_t>(y) * width + x] * 0.6 * 255.0));
            const std::uint32_t pixel = alpha << 24;  // black, premultiplied
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    }
    // Cairo has to be told that the pixels were changed behind its back, or it may go on using
    // stale contents.
    cairo_surface_mark_dirty(canvas->surface());
    return canvas;
}

}  // namespace art
