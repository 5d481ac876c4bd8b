// A cairo image surface with its drawing context, and the PNG form the editor's images ship in.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace art {

enum class PixelForm { kRgb, kRgba };

class Canvas {
public:
    Canvas(int width, int height);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    cairo_t* cr() const { return context_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws `source` with its top-left corner at (x, y), composited over what is here.
    void Place(const Canvas& source, int x, int y);
    // A new canvas holding the pixels of the given rectangle, copied as they are.
    std::unique_ptr<Canvas> Crop(int x, int y, int width, int height) const;
    // True when every pixel is opaque.
    bool IsOpaque() const;

    // PNG bytes: 8 bits per channel, not interlaced, alpha only for kRgba. kRgb needs an opaque
    // canvas. Throws std::runtime_error when the encoder fails.
    std::vector<std::uint8_t> EncodePng(PixelForm form) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* context_;
};

// Writes bytes to a file, replacing it; throws std::runtime_error with the path on failure.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Fill helpers in 0-255 colour components.
void SetColour(cairo_t* cr, int red, int green, int blue, double alpha = 1.0);
void FillRect(cairo_t* cr, double x, double y, double width, double height);
void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius);

}  // namespace art
