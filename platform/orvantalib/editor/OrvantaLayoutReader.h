// Reading the editor layout (XGUI) into plain descriptions. The editor first filters the layout
// for its sub-component (OrvantaLayoutFilter.h); these readers then see only what applies.
// Missing elements leave the defaults below (no image is ID -1, no rectangle is empty); the
// editor and its controls decide what a control without them can do.
#pragma once

#include "CXMLElement.h"
#include "OURect.h"
#include "OrvantaPainter.h"

#include <string>
#include <vector>

namespace orvanta {

// A text window's look: `Font` and `ForeColor` of a `TextWin`.
struct LayoutTextStyle {
    double pixelSize = 9.0;
    bool bold = false;
    OrvantaColour colour{172, 172, 172};
};

// One `Param` of a control.
struct LayoutParam {
    std::string name;                        // the parameter's name in the parameter list
    std::vector<std::string> registerTypes;  // "MouseDown", "MouseVertical", "OptionReset"
    bool updateGraphics = false;
    bool hasTextWin = false;  // `TextWin` `Type` "Value"
    LayoutTextStyle textStyle;
    OURect<short> positionRect;  // the text window's own rectangle; empty: the control's
    short eraseImage = -1;
    std::vector<short> bitmapImages;  // `BitmapWin`: the image per image index
};

// One `cCONTROLLER`.
struct LayoutControl {
    std::string name;
    std::string classType;  // "VU", "Toggle", "Slider" or another class name
    std::string direction;  // "vertical", "toggle"
    long maxSelection = 1;
    OURect<short> rect;
    std::vector<std::string> flags;       // names of the `Flags` children
    std::vector<std::string> shortNames;  // `NameList`
    short backgroundImage = -1;           // meters
    short foregroundImage = -1;
    short stateImages[4] = {-1, -1, -1, -1};  // Idle, Automated, Selected, Active
    short shadowImage = -1;                   // sliders
    OURect<short> textRelativeToThumb;
    std::vector<LayoutParam> params;

    bool HasFlag(const char* flag) const;
};

// One `ToolButton`.
struct LayoutToolButton {
    std::string type;  // "Switch", "Copy", "Load", ...
    OURect<short> rect;
    short images[3] = {-1, -1, -1};  // Idle, Selected, Disabled
    std::vector<std::string> texts;
    bool hasTextWin = false;
    LayoutTextStyle textStyle;
};

// The whole layout for one sub-component.
struct LayoutEditor {
    OURect<short> viewRect;
    short aboutImage = -1;
    short baseImage = -1;
    std::vector<LayoutToolButton> toolButtons;
    std::vector<std::string> tabOrder;
    std::vector<std::string> drawingOrder;
};

enum LayoutStateImage { kLayoutIdle = 0, kLayoutAutomated = 1, kLayoutSelected = 2, kLayoutActive = 3 };
enum LayoutButtonImage { kLayoutButtonIdle = 0, kLayoutButtonSelected = 1, kLayoutButtonDisabled = 2 };

// A rectangle from the "top", "left", "bottom" and "right" attributes; false (and `rect` kept)
// when one is missing or is not a 16-bit number.
bool ReadLayoutRect(const orXML::CXMLElement& element, OURect<short>& rect);

// Reads a filtered `cCONTROLLER` element.
void ReadLayoutControl(const orXML::CXMLElement& controller, LayoutControl& control);
// Reads a filtered `ToolButton` element.
void ReadLayoutToolButton(const orXML::CXMLElement& button, LayoutToolButton& out);
// Reads the editor-wide parts of a filtered `GUITree`: view rectangle, pictures, tool bar, orders.
void ReadLayoutEditor(const orXML::CXMLElement& root, LayoutEditor& editor);

}  // namespace orvanta
