// Mouse cursors from the standard cursor resources: a cursor group names its cursor; a cursor is
// the hotspot (x, y as 16-bit words) followed by a device-independent bitmap whose height counts
// the colour image and the AND mask, rows bottom-up.
#pragma once

#include "OrvantaBufferedWindow.h"

#include <cstddef>
#include <cstdint>

namespace orvanta {

// The cursor ID that a cursor-group resource names; false when the bytes are not a group of one
// or more 32 x 32 cursors.
bool CursorIDOfGroup(const void* bytes, std::size_t size, std::int32_t& cursorID);

// Decodes a 32 x 32 cursor of 1, 4 or 8 bits per pixel into `cursor` (its `id` is left alone);
// false when the bytes are not such a cursor.
bool DecodeCursor(const void* bytes, std::size_t size, OrvantaCursorImage& cursor);

}  // namespace orvanta
