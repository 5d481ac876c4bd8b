// The editor's mouse cursors in the standard cursor and cursor-group resource forms: a cursor is
// its hotspot (two 16-bit words) and a DIB (header with the height doubled, palette, colour
// image, AND mask, rows bottom-up); a group is the 6-byte header and one 14-byte entry.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

enum class CursorShape { kHorizontalResize, kVerticalResize, kPointingHand, kArrow };

struct CursorResource {
    int groupId;
    int cursorId;
    int bitsPerPixel;  // 4 (the standard 16 colours) or 1 (black and white)
    int hotspotX;
    int hotspotY;
    CursorShape shape;
};

// The four cursors the editor ships.
const std::vector<CursorResource>& EditorCursors();

std::vector<std::uint8_t> CursorBytes(const CursorResource& cursor);
std::vector<std::uint8_t> CursorGroupBytes(const CursorResource& cursor, std::uint32_t cursorSize);

}  // namespace art
