// The window an editor draws in: OrvantaLib's wrapper of the host's window.
//
// Every window keeps its picture in a back buffer of its own (a cairo image of the window's size,
// premultiplied ARGB): the editor's graphic manager draws only there, never into a shared or
// "current" context, so two editors never draw into each other. Present() shows a changed part
// of the back buffer; what showing means is the back end's:
//   - OCOffscreenWindow: nothing more, the back buffer is the picture (tests, snapshots);
//   - OCX11Window: copies the part into a real X11 window (OCX11Window.h).
#pragma once

#include "OCWindow.h"
#include "OURect.h"
#include "OrvantaExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// A mouse cursor as the editor hands it to a window: 32 x 32 premultiplied ARGB pixels, row by
// row, with the hotspot. `id` names it (the editor's cursor resource ID, 0 for the system's).
struct OrvantaCursorImage {
    int id = 0;
    int hotspotX = 0;
    int hotspotY = 0;
    std::uint32_t pixels[32 * 32] = {};
};

// The tool-bar commands an editor leaves to its host: load a preset, save, help.
enum class OrvantaSystemCommand { load, save, help };

class OR_EXPORT OrvantaBufferedWindow : public OCWindow {
public:
    ~OrvantaBufferedWindow() override;
    OrvantaBufferedWindow(const OrvantaBufferedWindow&) = delete;
    OrvantaBufferedWindow& operator=(const OrvantaBufferedWindow&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The image the editor draws into; owned by the window.
    cairo_surface_t* BackBuffer() const { return backBuffer_; }
    // Pixel (x, y) of the back buffer as premultiplied ARGB; 0 outside the window.
    std::uint32_t PixelAt(int x, int y) const;

    // The part of the window that can be seen, in window coordinates: empty while the window is
    // hidden (an X11 window that is not mapped).
    virtual OURect<short> VisibleRect() const;
    void SetHidden(bool hidden) { hidden_ = hidden; }

    // The window services: the visible region is VisibleRect(); the editor draws only into the
    // back buffer, so binding needs nothing, and swapping shows the whole picture.
    long GetVisibleRegion(OCRegion& region) override;
    long BindRenderingContext(bool bind) override;
    long SwapBuffers() override;

    // Shows the rectangle `changed` of the back buffer (clipped to the window).
    virtual void Present(const OURect<short>& changed);
    // Shows the whole back buffer.
    void PresentAll();

    // The cursor to show while the mouse is over the window; the window copies it.
    virtual void SetCursor(const OrvantaCursorImage& cursor);
    int CursorID() const { return cursorID_; }

    // What the host does for the tool-bar commands it is left; without a handler they do nothing.
    void SetSystemCommandHandler(std::function<void(OrvantaSystemCommand)> handler) {
        commandHandler_ = std::move(handler);
    }
    void SystemCommand(OrvantaSystemCommand command) {
        if (commandHandler_) commandHandler_(command);
    }

    // The back buffer as the bytes of a PNG file, for the caller to write where it may; false
    // with a reason when it cannot be encoded.
    bool EncodePNG(std::vector<unsigned char>& bytes, std::string& error) const;

protected:
    // A window of width x height pixels with a cleared back buffer; check IsUsable() after.
    OrvantaBufferedWindow(int width, int height);
    bool IsUsable() const { return backBuffer_ != nullptr; }
    bool IsHidden() const { return hidden_; }

private:
    int width_;
    int height_;
    cairo_surface_t* backBuffer_ = nullptr;
    bool hidden_ = false;
    int cursorID_ = 0;
    std::function<void(OrvantaSystemCommand)> commandHandler_;
};

// A window without a screen: the back buffer alone.
class OR_EXPORT OCOffscreenWindow : public OrvantaBufferedWindow {
public:
    // Null when the size is not 1 to 4096 pixels each way or memory runs out.
    static std::unique_ptr<OCOffscreenWindow> Create(int width, int height);

private:
    OCOffscreenWindow(int width, int height) : OrvantaBufferedWindow(width, height) {}
};
