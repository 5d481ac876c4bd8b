// An editor window on an X11 display, shown through cairo's Xlib surface.
//
// The editor draws into the back buffer (OrvantaBufferedWindow); Present() copies the changed part to the
// screen, and an expose is answered from the back buffer without asking the editor to draw.
// NextEvent() turns the window's X events into the host's event records.
#pragma once

#include "OrvantaBufferedWindow.h"
#include "OrvantaHostEvent.h"

#include <memory>
#include <string>

typedef struct _XDisplay Display;

class OR_EXPORT OCX11Window : public OrvantaBufferedWindow {
public:
    // Opens the display (null or empty: $DISPLAY) and maps a window of the given size and title.
    // Null with a one-line reason when there is no display or the window cannot be made.
    static std::unique_ptr<OCX11Window> Open(const char* displayName, int width, int height, const std::string& title,
                                             std::string& error);
    ~OCX11Window() override;

    OURect<short> VisibleRect() const override;
    void Present(const OURect<short>& changed) override;
    void SetCursor(const OrvantaCursorImage& cursor) override;

    enum class EventStatus { event, timeout, closed };
    // Waits up to `timeoutMs` for the next input event of the window and fills `event`. Exposes,
    // mapping and other window events are handled inside. `closed` when the user closed the window.
    EventStatus NextEvent(OrvantaHostEvent& event, int timeoutMs);

    Display* XDisplay() const { return display_; }
    unsigned long XWindow() const { return window_; }

private:
    OCX11Window(int width, int height) : OrvantaBufferedWindow(width, height) {}
    bool TranslateEvent(void* xEvent, OrvantaHostEvent& event);

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long deleteAtom_ = 0;
    unsigned long cursor_ = 0;
    cairo_surface_t* screen_ = nullptr;
    bool mapped_ = false;
};
