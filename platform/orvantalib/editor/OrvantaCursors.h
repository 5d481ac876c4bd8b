// The mouse cursors an editor shows, by the IDs of their cursor groups in the plug-in's
// resources. A control names the one it wants under the mouse (cControl_X::GetCursorID); the
// plain arrow shows everywhere else.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kOrvantaArrowCursor = 1231;
inline constexpr std::int32_t kOrvantaVerticalDragCursor = 1229;    // an arrow with a vertical two-headed arrow
inline constexpr std::int32_t kOrvantaHandCursor = 1230;            // the pointing hand, over buttons
inline constexpr std::int32_t kOrvantaHorizontalDragCursor = 1228;  // an arrow with a horizontal two-headed arrow
