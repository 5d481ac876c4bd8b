/*
 * Turns cursor resources into 32 x 32 ARGB pixels. CursorIDOfGroup reads which cursor a group
 * names, and the caller fetches that resource and passes it to DecodeCursor. Both check sizes and
 * header fields before they write a result, so a refused resource leaves the output as it was.
 */
#include "OrvantaCursorDecoder.h"

namespace orvanta {
namespace {

constexpr int kSide = 32;
constexpr std::size_t kInfoHeaderBytes = 40;

// Values are stored low byte first: the bytes 0x34 0x12 give 0x1234. Word32 widens each byte
// before shifting so that the top byte cannot run into the sign bit of an int.
std::uint32_t Word16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t Word32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Bitmap rows are padded to whole 32-bit words. At 32 pixels that gives 4 bytes for 1 bit, 16 for
// 4 bits and 32 for 8 bits per pixel.
std::size_t RowBytes(int bitsPerPixel) { return static_cast<std::size_t>((kSide * bitsPerPixel + 31) / 32 * 4); }

}  // namespace

bool CursorIDOfGroup(const void* bytes, std::size_t size, std::int32_t& cursorID) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Six bytes of group header and one 14-byte entry are the least that can be read. The first
    // entry decides; further ones are not looked at. Its height is 64 because it counts the mask
    // as well, and its last word is the cursor's ID.
    if (p == nullptr || size < 6 + 14) return false;
    if (Word16(p) != 0 || Word16(p + 2) != 2 || Word16(p + 4) < 1) return false;
    const unsigned char* entry = p + 6;
    if (Word16(entry) != kSide || Word16(entry + 2) != 2 * kSide) return false;
    cursorID = static_cast<std::int32_t>(Word16(entry + 12));
    return true;
}

bool DecodeCursor(const void* bytes, std::size_t size, OrvantaCursorImage& cursor) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (p == nullptr || size < 4 + kInfoHeaderBytes) return false;
    const unsigned char* info = p + 4;
    const int bits = static_cast<int>(Word16(info + 14));
    if (Word32(info) != kInfoHeaderBytes || Word32(info + 4) != kSide || Word32(info + 8) != 2 * kSide ||
        Word32(info + 16) != 0 || (bits != 1 && bits != 4 && bits != 8))
        return false;
    // A count of 0 stands for a full palette, and a count too large for the depth is cut to it: at
    // 4 bits both give 16 entries.
    std::size_t colours = Word32(info + 32);
    if (colours == 0 || colours > (1u << bits)) colours = std::size_t{1} << bits;
    const unsigned char* palette = info + kInfoHeaderBytes;
    const unsigned char* image = palette + 4 * colours;
    const unsigned char* mask = image + RowBytes(bits) * kSide;
    // Palette, colour rows and mask rows must all fit. A 1-bit cursor with 2 colours needs 4 + 40
    // + 8 + 128 + 128 = 308 bytes. The loops below rely on this check.
    if (mask + RowBytes(1) * kSide > p + size) return false;

    cursor.hotspotX = static_cast<int>(Word16(p));
    cursor.hotspotY = static_cast<int>(Word16(p + 2));
    for (int row = 0; row < kSide; ++row) {
        const int y = kSide - 1 - row;  // bottom-up
        const unsigned char* imageRow = image + RowBytes(bits) * static_cast<std::size_t>(row);
        const unsigned char* maskRow = mask + RowBytes(1) * static_cast<std::size_t>(row);
        for (int x = 0; x < kSide; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. A set mask bit
            // makes the pixel transparent whatever its colour index.
            const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            std::size_t index = 0;
            if (bits == 8) index = imageRow[x];
            if (bits == 4) index = (imageRow[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            if (bits == 1) index = (imageRow[x / 8] >> (7 - x % 8)) & 1;
            // A palette may be shorter than the depth allows, so an index past its end falls back
            // to entry 0 instead of reading image bytes as a colour.
            if (index >= colours) index = 0;
            const unsigned char* colour = palette + 4 * index;  // blue, green, red, reserved
            cursor.pixels[y * kSide + x] = transparent ? 0u
                                                       : 0xFF000000u | (std::uint32_t{colour[2]} << 16) |
                                                             (std::uint32_t{colour[1]} << 8) | colour[0];
        }
    }
    return true;
}

}  // namespace orvanta
