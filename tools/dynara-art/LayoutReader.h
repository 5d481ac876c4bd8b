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

// The scale of every parameter of the parameter list for one sub-component, by name.
std::map<std::string, Scale> ReadParameterScales(const std::string& path, const std::string& subComponent);

}  // namespace art
