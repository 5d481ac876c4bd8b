/*
 * Loads two font files through FreeType, wraps them as cairo font faces and draws aligned text
 * with them. Typeface::Use has to come before the measuring and drawing functions, which work with
 * whatever font the context currently holds. Each FreeType face is tied to its cairo face and is
 * released with it, and the FreeType library has to outlive both.
 */
#include "Typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

namespace art {
namespace {

// Cairo tells user data entries apart by the address of their key, so the contents don't matter.
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* OpenFace(FT_Library library, const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        throw std::runtime_error("cannot read the font " + path +
                                 ": install the font package (fonts-dejavu-core) with .ci/install-deps");
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face lives as long as cairo keeps the font face.
    if (cairo_font_face_set_user_data(font, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
        // DoneFace was not attached, so destroying the cairo font doesn't release the FreeType
        // face; it's released by hand, after the font that uses it.
        cairo_font_face_destroy(font);
        FT_Done_Face(face);
        throw std::runtime_error("cannot attach the font " + path);
    }
    return font;
}

}  // namespace

Typeface::Typeface(const std::string& regularPath, const std::string& boldPath)
    : library_(nullptr), regular_(nullptr), bold_(nullptr), options_(cairo_font_options_create()) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
    library_ = library;
    try {
        regular_ = OpenFace(library, regularPath);
        bold_ = OpenFace(library, boldPath);
    } catch (...) {
        // A destructor doesn't run when its constructor throws, so the work so far is undone here.
        // bold_ needs no release: opening it is the last step of the try block, so it's still
        // unset if something threw.
        if (regular_ != nullptr) cairo_font_face_destroy(regular_);
        cairo_font_options_destroy(options_);
        FT_Done_FreeType(library);
        throw;
    }
    // Grey antialiasing without hinting: outlines are rendered as they are, the same everywhere.
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options_, CAIRO_SUBPIXEL_ORDER_DEFAULT);
}

Typeface::~Typeface() {
    cairo_font_face_destroy(regular_);
    cairo_font_face_destroy(bold_);
    cairo_font_options_destroy(options_);
    // cairo caches scaled fonts; drop them so that the faces are released before the library.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Typeface::Use(cairo_t* cr, bool bold, double size) const {
    cairo_set_font_face(cr, bold ? bold_ : regular_);
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, options_);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance, unlike the inked width, counts leading and trailing spaces and is where the
    // next letter would start.
    return extents.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align) {
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const double width = TextWidth(cr, text);
    double left = x;
    if (align == Align::kCentre) left = x - width / 2.0;
    if (align == Align::kRight) left = x - width;
    // Cairo places text by its baseline. With y = 50, an ascent of 11 and a descent of 3 the
    // baseline is 50 + 4 = 54, which puts the span from 43 to 57 evenly around y.
    const double baseline = std::round(y + (font.ascent - font.descent) / 2.0);
    cairo_move_to(cr, std::round(left), baseline);
    cairo_show_text(cr, text.c_str());
}

void DrawSpacedText(cairo_t* cr, const std::string& text, double x, double y, Align align, double spacing) {
    // n letters have n - 1 gaps. The empty case is split off because size() is unsigned and 0 - 1
    // would wrap to a huge number.
    double width = spacing * static_cast<double>(text.empty() ? 0 : text.size() - 1);
    for (char c : text) width += TextWidth(cr, std::string(1, c));
    double left = x;
    if (align == Align::kCentre) left = x - width / 2.0;
    if (align == Align::kRight) left = x - width;
    left = std::round(left);
    // Goes byte by byte, so the text must be ASCII; a multi-byte UTF-8 character would be torn
    // apart.
    for (char c : text) {
        const std::string letter(1, c);
        DrawText(cr, letter, left, y, Align::kLeft);
        // The pen moves by whole pixels, so the same letter takes the same room wherever it
        // stands: an advance of 6.4 with a spacing of 1 moves it by 7.
        left += std::round(TextWidth(cr, letter) + spacing);
    }
}

}  // namespace art
