// What the art needs from the editor layout and the parameter list: for one sub-component, the
// rectangles, images and text windows of its controls, and the scales of their parameters. The
// pictures are drawn from these, so art and layout cannot drift apart.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace art {

struct Rect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct Scale {
    double minimum = 0.0;
    double maximum = 0.0;
    double var = 0.0;
};

// What the parameter list says of a parameter that the art draws a scale for.
struct Parameter {
    Scale scale;
    double restState = 0.0;  // the state of its reset value, else of its initial value: where a meter rests
    bool holdsPeak = false;  // its value text is a held peak ("DisplayVuHold"): a level meter's
};

// What a meter shows, and so how it lights: a reduction rests at the top of its scale (nothing
// reduced) and lights downwards from there; a level and a lift rest at the bottom and light
// upwards; a level holds its peak.
enum class MeterKind { kLevel, kLift, kReduction };

MeterKind KindOf(const Parameter& parameter);

struct MeterLayout {
    std::string name;
    Rect rect;
    int background = 0;
    int foreground = 0;
    std::string param;
    Rect valueRect;
    int erase = 0;
};

struct LampLayout {
    std::string name;
    Rect rect;
    std::vector<int> images;  // by image index: off, on
};

struct SliderLayout {
    std::string name;
    Rect rect;
    int shadow = 0;
    Rect textRelative;        // the value window, relative to the thumb's top-left corner
    std::vector<int> states;  // Idle, Automated, Selected, Active
    std::string param;
    int erase = 0;
};

struct ToolLayout {
    std::string type;
    Rect rect;
    std::vector<std::pair<std::string, int>> images;  // state and ResID
    std::vector<std::string> texts;
    bool hasTextWindow = false;
    std::string fontName;
    double fontSize = 0.0;
    bool fontBold = false;
};

struct EditorLayout {
    std::string subComponent;
    Rect view;
    int base = 0;
    int about = 0;
    std::vector<std::string> drawingOrder;
    std::vector<MeterLayout> meters;
    std::vector<LampLayout> lamps;
    std::vector<SliderLayout> sliders;
    std::vector<ToolLayout> tools;

    const MeterLayout& Meter(const std::string& name) const;
    const SliderLayout& Slider(const std::string& name) const;
};

// Reads the layout for one sub-component ("RI2S", "RI2M"). Throws std::runtime_error saying what
// is missing or malformed.
EditorLayout ReadEditorLayout(const std::string& path, const std::string& subComponent);

// The parameters of the parameter list that have a scale of decibels, for one sub-component, by
// name.
std::map<std::string, Parameter> ReadParameters(const std::string& path, const std::string& subComponent);

}  // namespace art
