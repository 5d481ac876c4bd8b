// Drawing into one window's back buffer with cairo, clipped to the rectangles being repainted.
// The graphic manager makes one painter per drawing pass; controls draw through it.
#pragma once

#include "OURect.h"
#include "OrvantaImage.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
class OrvantaBufferedWindow;

struct OrvantaColour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

enum class OrvantaTextAlign { left, centre, right };

class OR_EXPORT OrvantaPainter {
public:
    // Draws into the window's back buffer, with editor coordinates moved by `origin` (the editor's
    // top-left corner in the window) and only inside `clip` (editor coordinates; empty: nothing).
    OrvantaPainter(OrvantaBufferedWindow& window, OCPoint2D<short> origin, const std::vector<OURect<short>>& clip);
    ~OrvantaPainter();
    OrvantaPainter(const OrvantaPainter&) = delete;
    OrvantaPainter& operator=(const OrvantaPainter&) = delete;

    bool IsUsable() const { return cr_ != nullptr; }

    // The image with its top-left corner at (x, y), blended over what is there.
    void DrawImage(const OrvantaImage& image, int x, int y);
    // The part `source` (image coordinates) of the image, drawn at (x, y).
    void DrawImagePart(const OrvantaImage& image, const OURect<short>& source, int x, int y);
    void FillRect(const OURect<short>& rect, OrvantaColour colour);
    // One line of text inside `box`, vertically centred, in the editor's font at `pixelSize`.
    void DrawText(const std::string& text, const OURect<short>& box, OrvantaColour colour, double pixelSize,
                  OrvantaTextAlign align, bool bold = false);

    cairo_t* Context() const { return cr_; }

private:
    cairo_t* cr_ = nullptr;
};
