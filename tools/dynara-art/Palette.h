// The colours of the editor's art, in one place so that the pictures stay one design.
#pragma once

namespace art {

struct Colour {
    int red;
    int green;
    int blue;
};

inline constexpr Colour kPanelTop{46, 50, 57};
inline constexpr Colour kPanelBottom{35, 38, 44};
inline constexpr Colour kToolStrip{24, 26, 30};
inline constexpr Colour kEdgeDark{16, 17, 20};
inline constexpr Colour kEdgeLight{64, 69, 78};
inline constexpr Colour kTitle{205, 210, 218};
inline constexpr Colour kScaleText{140, 147, 158};
inline constexpr Colour kTick{96, 102, 112};
inline constexpr Colour kGroove{12, 13, 15};
inline constexpr Colour kWell{10, 11, 13};
inline constexpr Colour kWindow{18, 20, 23};
inline constexpr Colour kWindowEdge{62, 67, 76};
inline constexpr Colour kAccentSelected{104, 160, 240};
inline constexpr Colour kAccentActive{244, 150, 60};
inline constexpr Colour kAccentAutomated{92, 200, 110};

}  // namespace art
