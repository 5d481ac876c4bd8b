// The labels' font, loaded from its file through FreeType with fixed rendering options, so that
// the drawn text does not depend on the machine's fontconfig settings and every run draws the
// same pixels.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

class Typeface {
public:
    // Opens the regular and bold faces; throws std::runtime_error naming a file it cannot read.
    Typeface(const std::string& regularPath, const std::string& boldPath);
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;
    ~Typeface();

    // Selects a face and a size in pixels on the context, with the fixed options.
    void Use(cairo_t* cr, bool bold, double size) const;

private:
    void* library_;  // FT_Library
    cairo_font_face_t* regular_;
    cairo_font_face_t* bold_;
    cairo_font_options_t* options_;
};

enum class Align { kLeft, kCentre, kRight };

// Draws `text` with the current font and source, horizontally aligned to x and vertically
// centred on y (the centre of the font's ascent and descent), the baseline on a whole pixel.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, Align align);
// The same with `spacing` extra pixels between letters, for small captions whose letters would
// otherwise run together ("LI" reading as "U").
void DrawSpacedText(cairo_t* cr, const std::string& text, double x, double y, Align align, double spacing);

// The advance width of `text` in the current font.
double TextWidth(cairo_t* cr, const std::string& text);

}  // namespace art
