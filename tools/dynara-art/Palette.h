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
inline constexpr Colour kScaleText{178, 184, 194};
inline constexpr Colour kTick{112, 118, 128};
inline constexpr Colour kGroove{12, 13, 15};
inline constexpr Colour kWell{10, 11, 13};
inline constexpr Colour kWindow{18, 20, 23};
inline constexpr Colour kWindowEdge{62, 67, 76};
inline constexpr Colour kAccentSelected{104, 160, 240};
inline constexpr Colour kAccentActive{244, 150, 60};
inline constexpr Colour kAccentAutomated{92, 200, 110};

// The texts the editor writes over the art, in the colours the layout gives them (ForeColor).
inline constexpr Colour kLayoutToolText{124, 124, 124};
inline constexpr Colour kLayoutValueText{172, 172, 172};

// A tool-bar button's face in one state: its fill from top to bottom, its rim and its symbol.
// The faces that carry the layout's grey texts are dark enough for those to read.
struct ButtonFace {
    Colour top;
    Colour bottom;
    Colour rim;
    Colour symbol;
};

inline constexpr ButtonFace kButtonIdle{{16, 17, 20}, {11, 12, 14}, {62, 67, 76}, {188, 194, 204}};
inline constexpr ButtonFace kButtonSelected{{11, 17, 30}, {8, 12, 22}, {96, 146, 220}, {236, 240, 248}};
inline constexpr ButtonFace kButtonDisabled{{24, 26, 30}, {21, 23, 27}, {34, 36, 41}, {70, 74, 82}};

}  // namespace art
