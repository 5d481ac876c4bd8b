/*
 * Draws the editor's mouse cursors with cairo and encodes them as Windows cursor resource bytes.
 * CursorBytes takes one entry of the EditorCursors table, has Pixels turn its shape into palette
 * indices, and packs these into a colour image and a mask. In Pixels the path helpers add their
 * shapes to one cairo path, which is filled once; outline and interior are then derived from the
 * coverage. CursorGroupBytes draws nothing and writes only the directory entry that refers to the
 * cursor by its id.
 */
#include "CursorArt.h"

#include "Canvas.h"

#include <cstring>

namespace art {
namespace {

constexpr int kSize = 32;

// The standard 16-colour palette, as RGB.
constexpr std::uint8_t kPalette16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
constexpr int kBlack16 = 0;
constexpr int kWhite16 = 15;

// Appends one closed subpath and leaves filling to the caller, so several shapes can share a path.
// count must be at least 1.
void Polygon(cairo_t* cr, const double (*points)[2], int count, double dx, double dy) {
    cairo_move_to(cr, points[0][0] + dx, points[0][1] + dy);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i][0] + dx, points[i][1] + dy);
    cairo_close_path(cr);
}

// The pointer, tip at (0, 0).
void ArrowPath(cairo_t* cr, double x, double y) {
    static const double kArrow[][2] = {{0, 0}, {0, 16}, {4, 12}, {7, 18.5}, {9.5, 17.5}, {6.5, 11}, {12, 11}};
    Polygon(cr, kArrow, 7, x, y);
}

void DoubleArrowPath(cairo_t* cr, double cx, double cy, bool vertical) {
    // Along x from -7 to +7, heads 4 deep and 7 wide, shaft 3 wide.
    static const double kShape[][2] = {{-7.5, 0}, {-3.5, -4}, {-3.5, -1.5}, {3.5, -1.5}, {3.5, -4},
                                       {7.5, 0},  {3.5, 4},   {3.5, 1.5},   {-3.5, 1.5}, {-3.5, 4}};
    cairo_move_to(cr, 0, 0);
    for (int i = 0; i < 10; ++i) {
        // Swapping x and y turns the horizontal shape into the vertical one. Centred at (23.5,
        // 26.5), the horizontal one spans x 16 to 31 and y 22.5 to 30.5, inside the 32-pixel
        // image.
        const double px = vertical ? kShape[i][1] : kShape[i][0];
        const double py = vertical ? kShape[i][0] : kShape[i][1];
        if (i == 0) {
            cairo_move_to(cr, cx + px, cy + py);
        } else {
            cairo_line_to(cr, cx + px, cy + py);
        }
    }
    cairo_close_path(cr);
}

// The hand, index fingertip at (x, y).
void HandPath(cairo_t* cr, double x, double y) {
    // There is little slack at the top left: with the hotspot at (10, 1) the index finger starts
    // at y = 0 and the thumb reaches x = 1.
    RoundedRect(cr, x - 2.5, y - 1.0, 6, 16.5, 2.5);    // index finger
    RoundedRect(cr, x + 2.5, y + 7.5, 5, 9, 2.0);       // middle finger
    RoundedRect(cr, x + 6.5, y + 8.5, 5, 8, 2.0);       // ring finger
    RoundedRect(cr, x + 10.5, y + 9.5, 4.5, 7, 2.0);    // little finger
    RoundedRect(cr, x - 2.5, y + 12.5, 17.5, 12, 4.0);  // palm
    static const double kThumb[][2] = {{0, 0}, {-5, -4}, {-7.5, -2.5}, {-2, 5}};
    Polygon(cr, kThumb, 4, x - 1.5, y + 14.5);
}

// The cursor's pixels: -1 transparent, else a palette index. The shape is filled without
// antialiasing; pixels whose four neighbours are all inside are the fill, the others the outline.
std::vector<int> Pixels(const CursorResource& cursor, int fill, int outline) {
    Canvas canvas(kSize, kSize);
    cairo_t* cr = canvas.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Fingers and palm overlap, and an even-odd fill would leave holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const double hx = cursor.hotspotX;
    const double hy = cursor.hotspotY;
    switch (cursor.shape) {
        case CursorShape::kArrow:
            ArrowPath(cr, hx, hy);
            break;
        case CursorShape::kHorizontalResize:
            ArrowPath(cr, hx, hy);
            DoubleArrowPath(cr, 23.5, 26.5, false);
            break;
        case CursorShape::kVerticalResize:
            ArrowPath(cr, hx, hy);
            DoubleArrowPath(cr, 24.5, 22.5, true);
            break;
        case CursorShape::kPointingHand:
            HandPath(cr, hx, hy);
            break;
    }
    SetColour(cr, 0, 0, 0);
    cairo_fill(cr);
    // Cairo may hold back drawing until the flush, so the pixel memory is read only afterwards.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    auto inside = [&](int x, int y) {
        // Neighbours off the image count as empty, so a shape touching the border still gets its
        // outline there.
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
        std::uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + x * 4, 4);
        // The shape is black, so only alpha, the top byte of the native 32-bit word, tells it from
        // an empty pixel. This relies on a canvas that starts transparent.
        return (pixel >> 24) != 0;
    };
    std::vector<int> pixels(kSize * kSize, -1);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!inside(x, y)) continue;
            const bool interior = inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1);
            pixels[y * kSize + x] = interior ? fill : outline;
        }
    }
    return pixels;
}

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

// The low word and its low byte go first, so 40 becomes the bytes 28 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. Entries
// are positional: 1230 is a group id, 4 its cursor id, 1 the bits per pixel and (10, 1) the
// hotspot.
const std::vector<CursorResource>& EditorCursors() {
    static const std::vector<CursorResource> cursors = {
        {1228, 2, 4, 6, 7, CursorShape::kHorizontalResize},
        {1229, 1, 4, 6, 7, CursorShape::kVerticalResize},
        {1230, 4, 1, 10, 1, CursorShape::kPointingHand},
        {1231, 3, 4, 6, 7, CursorShape::kArrow},
    };
    return cursors;
}

std::vector<std::uint8_t> CursorBytes(const CursorResource& cursor) {
    const int bits = cursor.bitsPerPixel;
    const int colours = bits == 4 ? 16 : 2;
    const std::vector<int> pixels = Pixels(cursor, bits == 4 ? kWhite16 : 1, bits == 4 ? kBlack16 : 0);
    const int colourRowBytes = kSize * bits / 8;  // 32 pixels: already a multiple of four bytes
    const int maskRowBytes = kSize / 8;
    std::vector<std::uint8_t> out;
    Put16(out, static_cast<unsigned>(cursor.hotspotX));
    Put16(out, static_cast<unsigned>(cursor.hotspotY));
    Put32(out, 40);         // header size
    Put32(out, kSize);      // width
    Put32(out, 2 * kSize);  // height of the colour image and the mask together
    Put16(out, 1);          // planes
    Put16(out, static_cast<unsigned>(bits));
    Put32(out, 0);  // no compression
    // With 4 bits this is (16 + 4) * 32 = 640 bytes, with 1 bit (4 + 4) * 32 = 256; header and
    // palette are not counted.
    Put32(out, static_cast<std::uint32_t>((colourRowBytes + maskRowBytes) * kSize));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);  // all palette entries
    Put32(out, 0);
    for (int i = 0; i < colours; ++i) {
        const std::uint8_t* rgb = bits == 4 ? kPalette16[i] : kPalette16[i == 0 ? kBlack16 : kWhite16];
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }
    for (int y = kSize - 1; y >= 0; --y) {  // colour image, bottom row first
        for (int byte = 0; byte < colourRowBytes; ++byte) {
            unsigned value = 0;
            const int perByte = 8 / bits;
            for (int k = 0; k < perByte; ++k) {
                const int index = pixels[y * kSize + byte * perByte + k];
                // The leftmost pixel ends up in the highest bits: outline 0 followed by fill 15
                // gives 0x0F. Transparent pixels take index 0, black in both palettes, because the
                // colour is XORed onto the screen where the mask is 1, and another value would
                // disturb it.
                value = (value << bits) | static_cast<unsigned>(index < 0 ? 0 : index);
            }
            out.push_back(static_cast<std::uint8_t>(value));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {  // AND mask: 1 where the screen shows through
        for (int byte = 0; byte < maskRowBytes; ++byte) {
            unsigned value = 0;
            for (int k = 0; k < 8; ++k) value = (value << 1) | (pixels[y * kSize + byte * 8 + k] < 0 ? 1u : 0u);
            out.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return out;
}

std::vector<std::uint8_t> CursorGroupBytes(const CursorResource& cursor, std::uint32_t cursorSize) {
    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 2);  // cursors
    Put16(out, 1);  // one entry
    Put16(out, kSize);
    Put16(out, 2 * kSize);  // as the DIB header counts it
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(cursor.bitsPerPixel));
    // The length of the whole cursor resource, hotspot words included, which is the size of what
    // CursorBytes returns.
    Put32(out, cursorSize);
    // Ties this entry to the cursor resource; groupId is written by neither encoder.
    Put16(out, static_cast<unsigned>(cursor.cursorId));
    return out;
}

}  // namespace art
