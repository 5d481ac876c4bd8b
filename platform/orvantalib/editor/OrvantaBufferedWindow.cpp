/*
 * Keeps a window's picture in a cairo image and answers the window services from it. The
 * constructor cannot report failure, so a null backBuffer_ marks an unusable window; the services
 * and the pixel and PNG readers test for it, and Create turns it into a null result. SwapBuffers
 * goes through PresentAll to the virtual Present, which does nothing here and is where a window
 * with a screen does its copying.
 */
#include "OrvantaBufferedWindow.h"

#include "OCRegion.h"
#include "OrvantaErrors.h"

#include <cairo.h>

#include <new>

namespace {
// Also keeps both sides well inside the 16-bit coordinates that VisibleRect and PresentAll cast
// them to.
constexpr int kLargestSide = 4096;
}

OrvantaBufferedWindow::OrvantaBufferedWindow(int width, int height) : width_(width), height_(height) {
    // width_ and height_ keep the refused values, so only backBuffer_ tells whether the window can
    // be used.
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo returns an error surface instead of null, so the status has to be asked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    backBuffer_ = surface;  // cairo clears a new image to transparent black
}

OrvantaBufferedWindow::~OrvantaBufferedWindow() {
    if (backBuffer_ != nullptr) cairo_surface_destroy(backBuffer_);
}

std::uint32_t OrvantaBufferedWindow::PixelAt(int x, int y) const {
    if (backBuffer_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(backBuffer_);
    // The stride counts bytes, so the row is found with a byte pointer before it is read as 32-bit
    // pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(backBuffer_) + y * cairo_image_surface_get_stride(backBuffer_);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

OURect<short> OrvantaBufferedWindow::VisibleRect() const {
    if (hidden_) return OURect<short>();
    return OURect<short>(0, 0, static_cast<short>(height_), static_cast<short>(width_));
}

long OrvantaBufferedWindow::GetVisibleRegion(OCRegion& region) {
    // Cleared before the check, so a failing call leaves an empty region and not the caller's old
    // one. A hidden window also gives an empty region, but with no error.
    region.Clear();
    if (backBuffer_ == nullptr) return kOrvantaNotInitialised;
    region.Add(VisibleRect());
    return kOrvantaNoError;
}

long OrvantaBufferedWindow::BindRenderingContext(bool) {
    return backBuffer_ != nullptr ? kOrvantaNoError : kOrvantaNotInitialised;
}

long OrvantaBufferedWindow::SwapBuffers() {
    if (backBuffer_ == nullptr) return kOrvantaNotInitialised;
    PresentAll();
    return kOrvantaNoError;
}

void OrvantaBufferedWindow::Present(const OURect<short>& /*changed*/) {}

void OrvantaBufferedWindow::PresentAll() {
    Present(OURect<short>(0, 0, static_cast<short>(height_), static_cast<short>(width_)));
}

void OrvantaBufferedWindow::SetCursor(const OrvantaCursorImage& cursor) { cursorID_ = cursor.id; }

bool OrvantaBufferedWindow::EncodePNG(std::vector<unsigned char>& bytes, std::string& error) const {
    if (backBuffer_ == nullptr) {
        error = "the window has no picture to write";
        return false;
    }
    bytes.clear();
    // Cairo calls the lambda repeatedly with pieces of the file, which are appended in order. If
    // it stops midway, `bytes` keeps the pieces written so far, so use them only when the result
    // is true.
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        backBuffer_,
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Called from cairo's C code, which no exception may cross.
            try {
                auto* out = static_cast<std::vector<unsigned char>*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            } catch (const std::bad_alloc&) {
                return CAIRO_STATUS_NO_MEMORY;
            }
        },
        &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot encode the picture: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::unique_ptr<OCOffscreenWindow> OCOffscreenWindow::Create(int width, int height) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<OCOffscreenWindow> window(new (std::nothrow) OCOffscreenWindow(width, height));
    if (window == nullptr || !window->IsUsable()) return nullptr;
    return window;
}
