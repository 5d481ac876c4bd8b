// A decoded editor picture: a PNG resource turned into a cairo image once, then drawn any number
// of times. The editor that loaded it owns it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "OrvantaExport.h"

typedef struct _cairo_surface cairo_surface_t;

class OR_EXPORT OrvantaImage {
public:
    OrvantaImage() = default;
    ~OrvantaImage();
    OrvantaImage(OrvantaImage&& other) noexcept;
    OrvantaImage& operator=(OrvantaImage&& other) noexcept;
    OrvantaImage(const OrvantaImage&) = delete;
    OrvantaImage& operator=(const OrvantaImage&) = delete;

    // Decodes PNG bytes; false (and the image empty) when they are not a PNG cairo can read.
    bool DecodePNG(const void* bytes, std::size_t size);

    bool IsEmpty() const { return surface_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_surface_t* Surface() const { return surface_; }
    // Premultiplied ARGB pixel (x, y); 0 outside the image.
    std::uint32_t PixelAt(int x, int y) const;

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
