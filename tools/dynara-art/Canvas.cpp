/*
 * Owns cairo ARGB32 surfaces, copies pixels between them and turns them into PNG bytes with
 * libpng's simplified interface. Each pixel is a 32-bit word with alpha in the top byte and
 * colours multiplied by it, so code that reads pixels flushes the surface first, steps rows by the
 * stride, and divides the alpha out for PNG. The free helpers draw through whatever context they
 * are given; RoundedRect only adds a path, which the caller then fills or strokes.
 */
#include "Canvas.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace art {

// The context is made from the surface, so surface_ must stay declared before context_. Cairo
// reports failure through a status rather than a null pointer, hence the two status calls.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " drawing surface");
    }
}

Canvas::~Canvas() {
    cairo_destroy(context_);
    cairo_surface_destroy(surface_);
}

// The position may be negative; what falls outside this canvas is cut off. Save and restore keep
// the caller's source colour or pattern.
void Canvas::Place(const Canvas& source, int x, int y) {
    cairo_save(context_);
    cairo_set_source_surface(context_, source.surface_, x, y);
    cairo_paint(context_);
    cairo_restore(context_);
}

std::unique_ptr<Canvas> Canvas::Crop(int x, int y, int width, int height) const {
    auto out = std::make_unique<Canvas>(width, height);
    // SOURCE replaces pixels, alpha included, instead of blending. The negative offset brings
    // column x to column 0, and parts beyond this canvas come out transparent.
    cairo_set_operator(out->context_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(out->context_, surface_, -x, -y);
    cairo_paint(out->context_);
    // Back to cairo's default, so later drawing on the crop blends as on any new canvas.
    cairo_set_operator(out->context_, CAIRO_OPERATOR_OVER);
    return out;
}

bool Canvas::IsOpaque() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            if ((pixel >> 24) != 0xFFu) return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> Canvas::EncodePng(PixelForm form) const {
    if (form == PixelForm::kRgb && !IsOpaque()) {
        throw std::runtime_error("an RGB image was drawn with transparent pixels");
    }
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const int channels = form == PixelForm::kRgba ? 4 : 3;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width_) * height_ * channels);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const unsigned alpha = pixel >> 24;
            // Adding half the alpha rounds to nearest: alpha 128 with stored red 64 gives (64 *
            // 255 + 64) / 128 = 128. Alpha 0 is handled apart to avoid dividing by zero.
            unsigned rgb[3] = {(pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu};
            // cairo keeps colours multiplied by alpha; PNG stores them straight.
            for (unsigned& c : rgb) c = alpha == 0 ? 0 : (c * 255u + alpha / 2u) / alpha;
            for (unsigned c : rgb) *out++ = static_cast<std::uint8_t>(c);
            if (channels == 4) *out++ = static_cast<std::uint8_t>(alpha);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = form == PixelForm::kRgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the bytes needed in size. The row stride of 0 means
    // tightly packed rows, as pixels has.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    }
    // The second call leaves the count really written in size.
    bytes.resize(size);
    return bytes;
}

// A failed open, write or close leaves the stream in a failed state, so the one test after close
// covers all three, including data flushed only then.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path + ": check that its folder exists and is writable");
}

void SetColour(cairo_t* cr, int red, int green, int blue, double alpha) {
    cairo_set_source_rgba(cr, red / 255.0, green / 255.0, blue / 255.0, alpha);
}

void FillRect(cairo_t* cr, double x, double y, double width, double height) {
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double width, double height, double radius) {
    const double pi = 3.14159265358979323846;
    // Keeps cairo from drawing a line from an earlier point to the first arc. The arcs run
    // clockwise from the top right, and cairo joins them with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

}  // namespace art
