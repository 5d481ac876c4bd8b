/*
 * Turns drawing calls in editor coordinates into cairo operations on a window's back buffer. The
 * constructor sets the translation and the clip once, and the drawing methods work under both;
 * without a context they return and draw nothing. Methods that narrow the clip further save and
 * restore cairo's state around it, so the next call starts from the constructor's clip again.
 */
#include "OrvantaPainter.h"

#include "OrvantaBufferedWindow.h"

#include <cairo.h>

namespace {
// A font every Debian system with fonts-dejavu-core has; cairo falls back to its own default.
constexpr const char* kEditorFont = "DejaVu Sans";
}  // namespace

OrvantaPainter::OrvantaPainter(OrvantaBufferedWindow& window, OCPoint2D<short> origin,
                               const std::vector<OURect<short>>& clip) {
    if (window.BackBuffer() == nullptr) return;
    cr_ = cairo_create(window.BackBuffer());
    // cairo_create hands back an object even when it fails, so the status has to be asked for.
    // Nulling cr_ makes IsUsable false and stops the destructor from destroying the context twice.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cr_ = nullptr;
        return;
    }
    // The move comes before the clip, so that the clip rectangles are read in editor coordinates:
    // with origin (10, 20) a rectangle at (0, 0) clips from (10, 20) in the buffer.
    cairo_translate(cr_, origin.x, origin.y);
    for (const OURect<short>& rect : clip) {
        if (!rect.IsEmpty()) cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    }
    cairo_clip(cr_);  // an empty path clips everything away
}

OrvantaPainter::~OrvantaPainter() {
    if (cr_ != nullptr) cairo_destroy(cr_);
}

void OrvantaPainter::DrawImage(const OrvantaImage& image, int x, int y) {
    if (cr_ == nullptr || image.IsEmpty()) return;
    cairo_set_source_surface(cr_, image.Surface(), x, y);
    cairo_rectangle(cr_, x, y, image.Width(), image.Height());
    cairo_fill(cr_);
}

void OrvantaPainter::DrawImagePart(const OrvantaImage& image, const OURect<short>& source, int x, int y) {
    if (cr_ == nullptr || image.IsEmpty() || source.IsEmpty()) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, source.Width(), source.Height());
    cairo_clip(cr_);
    // The whole image is shifted until the corner of the part lands on (x, y): with source.left 30
    // and x 100 the image starts at 70, and the clip hides what lies outside the part.
    cairo_set_source_surface(cr_, image.Surface(), x - source.left, y - source.top);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void OrvantaPainter::FillRect(const OURect<short>& rect, OrvantaColour colour) {
    if (cr_ == nullptr || rect.IsEmpty()) return;
    cairo_set_source_rgb(cr_, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
    cairo_rectangle(cr_, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr_);
}

void OrvantaPainter::DrawText(const std::string& text, const OURect<short>& box, OrvantaColour colour, double pixelSize,
                              OrvantaTextAlign align, bool bold) {
    if (cr_ == nullptr || text.empty() || box.IsEmpty()) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, box.left, box.top, box.Width(), box.Height());
    cairo_clip(cr_);
    cairo_select_font_face(cr_, kEditorFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, pixelSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(cr_, &font);
    double x = box.left + 1;
    if (align == OrvantaTextAlign::centre) x = box.left + (box.Width() - extents.x_advance) / 2.0;
    if (align == OrvantaTextAlign::right) x = box.right - 1 - extents.x_advance;
    // The baseline that centres ascent plus descent in the box: top 10, height 20, ascent 9 and
    // descent 3 give 10 + (20 + 9 - 3) / 2 = 23, so the text spans 14 to 26.
    const double y = box.top + (box.Height() + font.ascent - font.descent) / 2.0;
    // Whole pixels keep the text sharp and the same on every back end.
    cairo_move_to(cr_, static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
    cairo_set_source_rgb(cr_, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
}
