/*
 * Puts the back buffer on an X11 screen and feeds the window's input to the host. Open connects,
 * creates and maps the window, and hands ownership of the connection to the object. NextEvent must
 * be called regularly: it answers exposes through Present, tracks whether the window is mapped,
 * and passes input to TranslateEvent. Until a map event has been read there, the visible rectangle
 * is empty.
 */
#include "OCX11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <new>

namespace {

// Combines the held keys into one mask. Mod1 is usually Alt and Mod4 usually the Super key; lock
// keys and mouse buttons in the state are left out.
std::uint32_t ModifiersOf(unsigned int state) {
    std::uint32_t modifiers = 0;
    if (state & ShiftMask) modifiers |= kOrvantaShiftKey;
    if (state & ControlMask) modifiers |= kOrvantaControlKey;
    if (state & Mod1Mask) modifiers |= kOrvantaOptionKey;
    if (state & Mod4Mask) modifiers |= kOrvantaCommandKey;
    return modifiers;
}

// Returns 0 for a key the host has no code for, which TranslateEvent then drops. Shift with Tab
// usually arrives as XK_ISO_Left_Tab, so both count as Tab.
std::uint32_t KeyOf(KeySym sym) {
    switch (sym) {
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return kOrvantaKeyTab;
        case XK_Return:
        case XK_KP_Enter:
            return kOrvantaKeyReturn;
        case XK_Escape:
            return kOrvantaKeyEscape;
        case XK_Up:
            return kOrvantaKeyArrowUp;
        case XK_Down:
            return kOrvantaKeyArrowDown;
        case XK_Left:
            return kOrvantaKeyArrowLeft;
        case XK_Right:
            return kOrvantaKeyArrowRight;
        default:
            // Keysyms for printable ASCII equal their character codes, so the letter a passes
            // through as 0x61.
            return sym >= 0x20 && sym < 0x7F ? static_cast<std::uint32_t>(sym) : 0;
    }
}

}  // namespace

std::unique_ptr<OCX11Window> OCX11Window::Open(const char* displayName, int width, int height, const std::string& title,
                                               std::string& error) {
    // A null name makes Xlib read DISPLAY; an empty one is turned into null to get the same
    // result.
    Display* display = XOpenDisplay(displayName != nullptr && *displayName != '\0' ? displayName : nullptr);
    if (display == nullptr) {
        const char* name = displayName != nullptr && *displayName != '\0' ? displayName : XDisplayName(nullptr);
        error = std::string("cannot open the X display '") + (name != nullptr ? name : "") +
                "': set DISPLAY or use --snapshot for a picture without a screen";
        return nullptr;
    }
    std::unique_ptr<OCX11Window> window(new (std::nothrow) OCX11Window(width, height));
    if (window == nullptr || !window->IsUsable()) {
        // The window does not hold the display yet, so its destructor would not close it and this
        // must be done by hand.
        XCloseDisplay(display);
        error = "cannot make a window of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    // From here the window owns the connection, and its destructor closes it.
    window->display_ = display;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    // X sends just the event kinds asked for here. StructureNotifyMask brings the map and unmap
    // events that keep mapped_ current.
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
    window->window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window->window_, title.c_str());
    // A fixed-size window: the editor has one size.
    XSizeHints* hints = XAllocSizeHints();
    if (hints != nullptr) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, window->window_, hints);
        XFree(hints);
    }
    // Asks the window manager to send a message when the user closes the window, instead of
    // cutting the connection. NextEvent recognises it by this atom.
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window->window_, &deleteAtom, 1);
    window->deleteAtom_ = deleteAtom;
    window->screen_ =
        cairo_xlib_surface_create(display, window->window_, DefaultVisual(display, screen), width, height);
    XMapWindow(display, window->window_);
    XFlush(display);
    return window;
}

OCX11Window::~OCX11Window() {
    // The cairo surface draws through the display, so it goes first; the connection closes last
    // because the cursor and window are freed through it.
    if (screen_ != nullptr) cairo_surface_destroy(screen_);
    if (display_ != nullptr) {
        if (cursor_ != 0) XFreeCursor(display_, cursor_);
        if (window_ != 0) XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
}

OURect<short> OCX11Window::VisibleRect() const {
    return mapped_ ? OrvantaBufferedWindow::VisibleRect() : OURect<short>();
}

void OCX11Window::Present(const OURect<short>& changed) {
    // Clips in int to the window; a rectangle wholly outside leaves nothing to copy and returns
    // early.
    const int left = std::max<int>(changed.left, 0);
    const int top = std::max<int>(changed.top, 0);
    const int right = std::min<int>(changed.right, Width());
    const int bottom = std::min<int>(changed.bottom, Height());
    if (screen_ == nullptr || left >= right || top >= bottom) return;
    // Finishes pending drawing on the back buffer before it is read as a source.
    cairo_surface_flush(BackBuffer());
    cairo_t* cr = cairo_create(screen_);
    // Source replaces the screen's pixels instead of blending with them, so translucent parts do
    // not build up over repeated copies.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, BackBuffer(), 0, 0);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(screen_);
    XFlush(display_);
}

void OCX11Window::SetCursor(const OrvantaCursorImage& cursor) {
    // The same id is taken as the same picture, so changed pixels need a new id to be shown. The
    // check must come before the base call, which stores the id.
    if (cursor.id == CursorID()) return;
    OrvantaBufferedWindow::SetCursor(cursor);
    // A core cursor has two colours: dark pixels black, light ones white, transparent ones not shown.
    constexpr int side = 32;
    constexpr int rowBytes = side / 8;
    char shape[side * rowBytes] = {};
    char mask[side * rowBytes] = {};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t pixel = cursor.pixels[y * side + x];
            const unsigned alpha = pixel >> 24;
            if (alpha < 128) continue;
            // Colours are premultiplied, so brightness is compared with half the alpha, not with
            // 128. At alpha 200 and 80 in each channel the luminance is 80, below 100, and the
            // pixel turns black.
            const unsigned luminance = (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
            // X bitmap data puts the leftmost pixel in the lowest bit: x = 10 sets bit 2 of byte
            // 1.
            mask[y * rowBytes + x / 8] = static_cast<char>(mask[y * rowBytes + x / 8] | (1 << (x % 8)));
            if (luminance < alpha / 2)
                shape[y * rowBytes + x / 8] = static_cast<char>(shape[y * rowBytes + x / 8] | (1 << (x % 8)));
        }
    }
    Cursor made = None;
    // Id 0 keeps None, which makes the window use its parent's cursor.
    if (cursor.id != 0) {
        Pixmap shapeMap = XCreateBitmapFromData(display_, window_, shape, side, side);
        Pixmap maskMap = XCreateBitmapFromData(display_, window_, mask, side, side);
        XColor black{}, white{};
        white.red = white.green = white.blue = 0xFFFF;
        made = XCreatePixmapCursor(display_, shapeMap, maskMap, &black, &white, static_cast<unsigned>(cursor.hotspotX),
                                   static_cast<unsigned>(cursor.hotspotY));
        XFreePixmap(display_, shapeMap);
        XFreePixmap(display_, maskMap);
    }
    XDefineCursor(display_, window_, made);
    // The old cursor is freed after the window has switched to the new one.
    if (cursor_ != 0) XFreeCursor(display_, cursor_);
    cursor_ = made;
    XFlush(display_);
}

OCX11Window::EventStatus OCX11Window::NextEvent(OrvantaHostEvent& event, int timeoutMs) {
    for (;;) {
        // The queue is emptied before waiting, because Xlib may already have read events from the
        // socket, and poll would not report those.
        while (XPending(display_) > 0) {
            XEvent xEvent;
            XNextEvent(display_, &xEvent);
            switch (xEvent.type) {
                case Expose:
                    // The rectangle takes top, left, bottom, right: an expose at x 10, y 20, 30
                    // wide and 40 high becomes 20, 10, 60, 40.
                    Present(OURect<short>(static_cast<short>(xEvent.xexpose.y), static_cast<short>(xEvent.xexpose.x),
                                          static_cast<short>(xEvent.xexpose.y + xEvent.xexpose.height),
                                          static_cast<short>(xEvent.xexpose.x + xEvent.xexpose.width)));
                    break;
                case MapNotify:
                    mapped_ = true;
                    break;
                case UnmapNotify:
                    mapped_ = false;
                    break;
                case ClientMessage:
                    if (static_cast<unsigned long>(xEvent.xclient.data.l[0]) == deleteAtom_) return EventStatus::closed;
                    break;
                default:
                    if (TranslateEvent(&xEvent, event)) return EventStatus::event;
                    break;
            }
        }
        if (timeoutMs <= 0) return EventStatus::timeout;
        pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
        // A failed or interrupted poll is reported as a timeout too.
        if (poll(&descriptor, 1, timeoutMs) <= 0) return EventStatus::timeout;
        timeoutMs = 0;  // one wait: read what arrived, then hand back
    }
}

bool OCX11Window::TranslateEvent(void* raw, OrvantaHostEvent& event) {
    XEvent& xEvent = *static_cast<XEvent*>(raw);
    // Clears what an earlier event left behind, even when this one turns out to have no
    // translation.
    event = OrvantaHostEvent();
    switch (xEvent.type) {
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& button = xEvent.xbutton;
            event.x = button.x;
            event.y = button.y;
            event.modifiers = ModifiersOf(button.state);
            event.timeMs = static_cast<std::uint32_t>(button.time);
            // X reports wheel turns as buttons 4 and 5, with a press and a release per step. The
            // release is dropped so that a step counts once.
            if (button.button == Button4 || button.button == Button5) {
                if (xEvent.type == ButtonRelease) return false;
                event.kind = kOrvantaMouseWheel;
                event.wheelSteps = button.button == Button4 ? 1 : -1;
                return true;
            }
            if (button.button != Button1) return false;
            event.kind = xEvent.type == ButtonPress ? kOrvantaMouseDown : kOrvantaMouseUp;
            return true;
        }
        case MotionNotify: {
            // Only the latest position matters: skip motions already queued behind this one.
            while (XCheckTypedWindowEvent(display_, window_, MotionNotify, &xEvent)) {
            }
            // The loop above overwrites xEvent, so position, modifiers and time all come from the
            // newest motion.
            event.kind = kOrvantaMouseMove;
            event.x = xEvent.xmotion.x;
            event.y = xEvent.xmotion.y;
            event.modifiers = ModifiersOf(xEvent.xmotion.state);
            event.timeMs = static_cast<std::uint32_t>(xEvent.xmotion.time);
            return true;
        }
        case KeyPress: {
            KeySym sym = NoSymbol;
            char text[8];
            // The keysym takes Shift into account, so Shift with a gives A. The text buffer is not
            // used further.
            XLookupString(&xEvent.xkey, text, sizeof text, &sym, nullptr);
            event.kind = kOrvantaKeyDown;
            event.key = KeyOf(sym);
            event.x = xEvent.xkey.x;
            event.y = xEvent.xkey.y;
            event.modifiers = ModifiersOf(xEvent.xkey.state);
            event.timeMs = static_cast<std::uint32_t>(xEvent.xkey.time);
            return event.key != 0;
        }
        default:
            return false;
    }
}
