// The tool-bar buttons' faces and symbols.
#include "Art.h"
#include "Palette.h"
#include "Parts.h"

#include <cmath>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Idle leaves the switch by break and shares the final return, so a value outside the three named
// states also gets the idle face. The result is a reference to a shared constant; callers read it
// and don't own it.
const ButtonFace& FaceOf(ButtonState state) {
    switch (state) {
        case ButtonState::kSelected:
            return kButtonSelected;
        case ButtonState::kDisabled:
            return kButtonDisabled;
        case ButtonState::kIdle:
            break;
    }
    return kButtonIdle;
}

// A curved arrow for undo (pointing left) or redo (mirrored).
void DrawTurnArrow(cairo_t* cr, double cx, double cy, bool toRight) {
    // The save and restore pair keeps the shifted origin, the mirroring, the line width and the
    // round cap from leaking into later drawing on the same context.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Mirroring comes after the move to the centre, so x flips about cx: the arrow tip at cx - 5.5
    // lands at cx + 5.5, while y stays as it is.
    if (toRight) cairo_scale(cr, -1, 1);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Cairo's y axis points down, so this half circle runs from the top (0.5, -2.5) through the
    // right side (4.5, 1.5) to the bottom (0.5, 5.5), where the tail line carries on to the left.
    cairo_arc(cr, 0.5, 1.5, 4.0, -kPi * 0.5, kPi * 0.5);
    cairo_line_to(cr, -3.0, 5.5);
    // A second stretch starts again at the arc's top. It stops at x = -2.5, half a pixel inside
    // the arrow head whose base is at -2.0, so that shaft and head join without a gap.
    cairo_move_to(cr, 0.5, -2.5);
    cairo_line_to(cr, -2.5, -2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -5.5, -2.5);
    cairo_line_to(cr, -2.0, -5.5);
    cairo_line_to(cr, -2.0, 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Works in the caller's coordinates and colour, and leaves its line width of 1.0 on the context.
// The shaft ends at cx + 1.0, past the head's base at cx + 0.5, so the two overlap by half a
// pixel.
void DrawCopyArrow(cairo_t* cr, double cx, double cy) {
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, cx - 3.5, cy);
    cairo_line_to(cr, cx + 1.0, cy);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 3.5, cy);
    cairo_line_to(cr, cx + 0.5, cy - 2.5);
    cairo_line_to(cr, cx + 0.5, cy + 2.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// Paints from back to front: gradient face, rim, light line, symbol. A type that matches none of
// the names below gets the bare face without a symbol, and that is not an error.
std::unique_ptr<Canvas> DrawToolButton(const std::string& type, int width, int height, ButtonState state,
                                       const Typeface& face) {
    auto canvas = std::make_unique<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    const ButtonFace& look = FaceOf(state);
    // The half-pixel inset centres the one-pixel rim on whole pixels. At a width of 40 the path
    // runs from 0.5 to 39.5 and the stroke covers 0 to 1 and 39 to 40; on whole coordinates it
    // would blur over two pixels.
    RoundedRect(cr, 0.5, 0.5, width - 1.0, height - 1.0, 3.0);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
    // The palette holds components from 0 to 255 while cairo takes 0 to 1, hence the division.
    cairo_pattern_add_color_stop_rgb(fill, 0, look.top.red / 255.0, look.top.green / 255.0, look.top.blue / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, look.bottom.red / 255.0, look.bottom.green / 255.0,
                                     look.bottom.blue / 255.0);
    cairo_set_source(cr, fill);
    // Preserving the path lets the stroke below reuse the same outline for the rim.
    cairo_fill_preserve(cr);
    // This gives up our own reference; the context holds another one for as long as the pattern is
    // its source.
    cairo_pattern_destroy(fill);
    UseColour(cr, look.rim);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The upper rim catches the light.
    SetColour(cr, 255, 255, 255, state == ButtonState::kDisabled ? 0.04 : 0.12);
    // Three pixels are left out at either end, the size of the corner rounding, so the light line
    // stays on the straight part of the rim.
    FillRect(cr, 3, 1, width - 6, 1);

    const double cx = width / 2.0;
    const double cy = height / 2.0;
    UseColour(cr, look.symbol);
    if (type == "Undo" || type == "Redo") {
        DrawTurnArrow(cr, cx, cy, type == "Redo");
    } else if (type == "Copy") {
        // In the room between the letters of "A   B", in the colour the editor writes them in.
        UseColour(cr, kLayoutToolText);
        DrawCopyArrow(cr, cx, cy);
    } else if (type == "Help") {
        face.Use(cr, true, 10.0);
        DrawText(cr, "?", cx, cy, Align::kCentre);
    } else if (type == "About") {
        cairo_set_line_width(cr, 1.0);
        cairo_arc(cr, cx, cy, 4.5, 0, 2 * kPi);
        cairo_stroke(cr);
        face.Use(cr, true, 8.0);
        DrawText(cr, "i", cx, cy, Align::kCentre);
    }
    return canvas;
}

// The graph and the text lines stand at fixed positions, so the size is not free: the graph is
// centred at a width of 290 (55 + 180 + 55), and the last text line needs more than 272 pixels of
// height.
std::unique_ptr<Canvas> DrawAboutPicture(int width, int height, const std::string& version, const Typeface& type) {
    auto canvas = std::make_unique<Canvas>(width, height);
    cairo_t* cr = canvas->cr();
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.17, 0.19, 0.22);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.09, 0.10, 0.12);
    cairo_set_source(cr, fill);
    FillRect(cr, 0, 0, width, height);
    cairo_pattern_destroy(fill);
    UseColour(cr, kEdgeLight);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, 0.5, 0.5, width - 1.0, height - 1.0);
    cairo_stroke(cr);

    // A level curve: low levels lifted, the middle untouched, high levels held down.
    const double gx = 55, gy = 28, gw = 180, gh = 132;
    UseColour(cr, kWindow);
    FillRect(cr, gx, gy, gw, gh);
    UseColour(cr, kEdgeLight, 0.5);
    // Five lines each way cut the graph into six parts, here 30 pixels wide and 22 high. Rounding
    // keeps the one-pixel lines on whole pixels should the graph's size stop dividing by six.
    for (int i = 1; i < 6; ++i) {
        FillRect(cr, gx + std::round(gw * i / 6.0), gy, 1, gh);
        FillRect(cr, gx, gy + std::round(gh * i / 6.0), gw, 1);
    }
    SetColour(cr, 120, 126, 136, 0.7);
    cairo_set_line_width(cr, 1.0);
    // The diagonal marks output equal to input, the line against which the curve's lift and hold
    // can be seen.
    cairo_move_to(cr, gx, gy + gh);
    cairo_line_to(cr, gx + gw, gy);
    cairo_stroke(cr);
    // The pieces meet at their borders, so the curve has no jump: at 0.3 the first gives 0.12 +
    // 0.18 = 0.3, and at 0.62 the last gives 0.62. Silence maps to 0.12 and full scale to 0.62 +
    // 0.25 * 0.38 = 0.715. A changed slope needs its offset changed with it.
    auto curve = [](double x) {  // input to output level, both from 0 (silence) to 1 (full scale)
        if (x < 0.3) return 0.12 + 0.6 * x;
        if (x < 0.62) return x;
        return 0.62 + 0.25 * (x - 0.62);
    };
    UseColour(cr, kAccentSelected);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The bound is inclusive so that both ends are drawn: 121 points, 1.5 pixels apart.
    for (int i = 0; i <= 120; ++i) {
        const double x = i / 120.0;
        const double px = gx + x * gw;
        // Levels grow upwards but y grows downwards, so the level is taken off the graph's bottom
        // edge. At full scale that is 160 - 0.715 * 132, about 65.6.
        const double py = gy + gh - curve(x) * gh;
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_stroke(cr);

    type.Use(cr, true, 30.0);
    UseColour(cr, kTitle);
    DrawText(cr, "Dynara", width / 2.0, 196, Align::kCentre);
    type.Use(cr, false, 11.0);
    UseColour(cr, kScaleText);
    DrawText(cr, "Look-ahead dynamics processor", width / 2.0, 222, Align::kCentre);
    type.Use(cr, true, 10.0);
    UseColour(cr, kAccentSelected);
    DrawText(cr, "Version " + version, width / 2.0, 242, Align::kCentre);
    type.Use(cr, false, 8.0);
    UseColour(cr, kScaleText);
    DrawText(cr, "Click to close", width / 2.0, 272, Align::kCentre);
    return canvas;
}

}  // namespace art
