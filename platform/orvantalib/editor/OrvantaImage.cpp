/*
 * Decodes PNG bytes from memory into a cairo surface and reads single pixels back from it.
 * DecodePNG hands cairo a reader over the bytes and keeps the surface if cairo accepts them. An
 * object owns at most one surface, and moving passes it on.
 */
#include "OrvantaImage.h"

#include <cairo.h>

#include <cstring>
#include <utility>

namespace {

struct PngSource {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t offset;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    PngSource& source = *static_cast<PngSource*>(closure);
    // Cairo expects exactly `length` bytes, so a shorter rest is an error: with 4 bytes left, a
    // request for 8 fails. The offset never passes the size, which keeps the subtraction from
    // wrapping around.
    if (length > source.size - source.offset) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source.bytes + source.offset, length);
    source.offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

OrvantaImage::~OrvantaImage() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

// The other object's surface becomes null, so its destructor does not destroy the surface that now
// belongs here.
OrvantaImage::OrvantaImage(OrvantaImage&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), width_(other.width_), height_(other.height_) {}

OrvantaImage& OrvantaImage::operator=(OrvantaImage&& other) noexcept {
    if (this != &other) {
        if (surface_ != nullptr) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

bool OrvantaImage::DecodePNG(const void* bytes, std::size_t size) {
    *this = OrvantaImage();
    if (bytes == nullptr || size < 8) return false;
    PngSource source{static_cast<const unsigned char*>(bytes), size, 0};
    // The source can be a local because cairo reads the whole stream before this call returns. On
    // failure cairo returns a surface in an error state rather than null, so the status has to be
    // asked and that surface still has to be released.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadPng, &source);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    surface_ = surface;
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    return true;
}

std::uint32_t OrvantaImage::PixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const cairo_format_t format = cairo_image_surface_get_format(surface_);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    // In RGB24 the top byte carries no meaning, so it is set to full alpha to make the pixel read
    // as opaque ARGB.
    return format == CAIRO_FORMAT_RGB24 ? (pixel | 0xFF000000u) : pixel;
}
