/*
 * Reads the editor layout and the parameter list with pugixml and turns what applies to one
 * sub-component into plain structs for drawing. Both readers pick nodes through Applies and Child,
 * which honour the SubComp lists. Numbers and children that are required throw std::runtime_error
 * naming the place, while absent text attributes simply read as empty strings. Meters and sliders
 * keep just the name of their parameter, which is the key into the map that ReadParameters builds.
 * KindOf then works from the rest state and peak flag stored there.
 */
#include "LayoutReader.h"

#include "ScaleMarks.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

// A node without a SubComp list applies to every sub-component, while an empty list applies to
// none. Codes are compared exactly, without trimming, so the lists must have no spaces after the
// commas.
bool Applies(const pugi::xml_node& node, const std::string& sub) {
    const pugi::xml_attribute list = node.attribute("SubComp");
    if (!list) return true;
    std::stringstream codes(list.value());
    for (std::string code; std::getline(codes, code, ',');) {
        if (code == sub) return true;
    }
    return false;
}

// The one child of that name that applies to the sub-component.
pugi::xml_node Child(const pugi::xml_node& node, const char* name, const std::string& sub, const std::string& where) {
    // The first match in document order wins and later ones are ignored. A null parent has no
    // children, so a missing list also ends in the exception below.
    for (const pugi::xml_node& child : node.children(name)) {
        if (Applies(child, sub)) return child;
    }
    throw std::runtime_error("the layout has no " + std::string(name) + " in " + where + " for " + sub);
}

// Reads a required whole number in decimal. The place is passed in only for the error message.
int Number(const pugi::xml_node& node, const char* attribute, const std::string& where) {
    const pugi::xml_attribute value = node.attribute(attribute);
    char* end = nullptr;
    const long n = value ? std::strtol(value.value(), &end, 10) : 0;
    // Three cases are refused: no attribute, no digits at all (strtol leaves end at the start),
    // and trailing characters, as in "12px", where end stops at the p.
    if (!value || end == value.value() || *end != '\0') {
        throw std::runtime_error("the layout's " + std::string(node.name()) + " in " + where + " has no number " +
                                 attribute);
    }
    return static_cast<int>(n);
}

// The values follow the member order of Rect: top, left, bottom, right. A null node throws through
// Number, so callers need not check for one.
Rect ReadRect(const pugi::xml_node& node, const std::string& where) {
    return Rect{Number(node, "top", where), Number(node, "left", where), Number(node, "bottom", where),
                Number(node, "right", where)};
}

// Finds the first image whose Type matches exactly and returns its ResID.
int ImageOfType(const pugi::xml_node& list, const char* type, const std::string& where) {
    for (const pugi::xml_node& image : list.children("Image")) {
        if (std::string(image.attribute("Type").value()) == type) return Number(image, "ResID", where);
    }
    throw std::runtime_error("the layout has no image of type '" + std::string(type) + "' in " + where);
}

}  // namespace

// The reference points into the meters vector, so it holds only while the layout lives and that
// vector is not changed.
const MeterLayout& EditorLayout::Meter(const std::string& name) const {
    for (const MeterLayout& m : meters) {
        if (m.name == name) return m;
    }
    throw std::runtime_error("the layout has no meter '" + name + "' for " + subComponent);
}

// The same lookup for sliders, with the same limit on how long the reference holds.
const SliderLayout& EditorLayout::Slider(const std::string& name) const {
    for (const SliderLayout& s : sliders) {
        if (s.name == name) return s;
    }
    throw std::runtime_error("the layout has no slider '" + name + "' for " + subComponent);
}

EditorLayout ReadEditorLayout(const std::string& path, const std::string& sub) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) throw std::runtime_error("cannot read the layout " + path + ": " + parsed.description());
    const pugi::xml_node root = document.child("GUITree");
    // Checked here because pugixml answers a lookup on a missing node with another null node, and
    // the error would otherwise surface later under a misleading name.
    if (!root) throw std::runtime_error("the layout " + path + " has no GUITree root");

    EditorLayout layout;
    layout.subComponent = sub;
    layout.view = ReadRect(Child(root.child("ViewRect_List"), "Rect", sub, "ViewRect_List"), "ViewRect_List");
    // Both pictures are optional here: a missing one leaves its number at 0, and if a type occurs
    // twice the last one counts.
    for (const pugi::xml_node& image : root.child("Pict_List").children("Image")) {
        if (!Applies(image, sub)) continue;
        const std::string type = image.attribute("Type").value();
        if (type == "Base") layout.base = Number(image, "ResID", "Pict_List");
        if (type == "About") layout.about = Number(image, "ResID", "Pict_List");
    }
    for (const pugi::xml_node& control :
         Child(root.child("ControlOrder_List"), "ControlOrder", sub, "ControlOrder_List").children("Control")) {
        // The names are kept in document order, which is the drawing order itself.
        layout.drawingOrder.push_back(control.attribute("Name").value());
    }
    // The buttons themselves are not filtered by sub-component, so each one needs a ControlRect
    // and an ImageList that apply to sub, or the read fails.
    for (const pugi::xml_node& button : root.child("ToolBarControl_List").children("ToolButton")) {
        ToolLayout tool;
        tool.type = button.attribute("type").value();
        const std::string where = "ToolButton " + tool.type;
        tool.rect = ReadRect(Child(button, "ControlRect", sub, where), where);
        for (const pugi::xml_node& image :
             Child(button, "ImageList", sub, where).child("Selection").children("Image")) {
            tool.images.emplace_back(image.attribute("Type").value(), Number(image, "ResID", where));
        }
        for (const pugi::xml_node& text : button.children("TextString")) tool.texts.push_back(text.child_value());
        // The text window is optional, but once it is present its font must give a size.
        if (const pugi::xml_node window = button.child("TextWin")) {
            tool.hasTextWindow = true;
            const pugi::xml_node font = window.child("Font");
            tool.fontName = font.attribute("Name").value();
            tool.fontSize = Number(font, "Size", where);
            // Any style other than exactly "Bold" counts as not bold.
            tool.fontBold = std::string(font.attribute("Style").value()) == "Bold";
        }
        layout.tools.push_back(tool);
    }
    for (const pugi::xml_node& control : root.child("Control_List").children("cCONTROLLER")) {
        if (!Applies(control, sub)) continue;
        const std::string name = control.attribute("Name").value();
        const std::string where = "control " + name;
        const pugi::xml_node klass = Child(control, "Class", sub, where);
        const std::string type = klass.attribute("Type").value();
        const Rect rect = ReadRect(Child(control, "ControlRect", sub, where), where);
        const pugi::xml_node param = Child(control.child("ParameterList"), "Param", sub, where);
        // The class type decides which struct the control becomes. Anything but "VU" and "Toggle"
        // is read as a slider, and so throws if it lacks a slider's parts, such as the shadow
        // image.
        if (type == "VU") {
            MeterLayout meter;
            meter.name = name;
            meter.rect = rect;
            const pugi::xml_node images = Child(control, "ImageList", sub, where);
            for (const pugi::xml_node& image : images.children("Image")) {
                // The mere presence of a Type attribute marks the foreground image, whatever its
                // value; the background image has none.
                if (image.attribute("Type")) {
                    meter.foreground = Number(image, "ResID", where);
                } else {
                    meter.background = Number(image, "ResID", where);
                }
            }
            meter.param = param.attribute("Name").value();
            const pugi::xml_node window = param.child("TextWin");
            // PositionRect is taken directly, without a SubComp check. If it is missing, ReadRect
            // throws.
            meter.valueRect = ReadRect(window.child("PositionRect"), where);
            meter.erase = ImageOfType(window, "EraseBitmap", where);
            layout.meters.push_back(meter);
        } else if (type == "Toggle") {
            LampLayout lamp;
            lamp.name = name;
            lamp.rect = rect;
            for (const pugi::xml_node& image : param.child("BitmapWin").child("ImageList").children("Image")) {
                // Document order becomes the image index, so the off image has to come before the
                // on image.
                lamp.images.push_back(Number(image, "ResID", where));
            }
            layout.lamps.push_back(lamp);
        } else {
            SliderLayout slider;
            slider.name = name;
            slider.rect = rect;
            slider.shadow = ImageOfType(klass, "Shadow", where);
            slider.textRelative = ReadRect(klass.child("TextWindowRelativeToThumb"), where);
            for (const pugi::xml_node& image :
                 Child(control, "ImageList", sub, where).child("Selection").children("Image")) {
                // These too are stored by position, so their order in the layout must match the
                // order of the states.
                slider.states.push_back(Number(image, "ResID", where));
            }
            slider.param = param.attribute("Name").value();
            slider.erase = ImageOfType(param.child("TextWin"), "EraseBitmap", where);
            layout.sliders.push_back(slider);
        }
    }
    return layout;
}

// The rest state is tested before the peak flag, so a parameter resting at 1000 is a reduction
// even if it holds its peak. One resting at 0 is a level with the flag and a lift without it.
MeterKind KindOf(const Parameter& parameter) {
    if (parameter.restState >= 500.0) return MeterKind::kReduction;
    return parameter.holdsPeak ? MeterKind::kLevel : MeterKind::kLift;
}

std::map<std::string, Parameter> ReadParameters(const std::string& path, const std::string& sub) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) throw std::runtime_error("cannot read the parameter list " + path + ": " + parsed.description());
    std::map<std::string, Parameter> parameters;
    // A document without a Parameter_List gives an empty map rather than an error.
    for (const pugi::xml_node& node : document.child("Parameter_List").children("Parameter")) {
        const std::string name = node.attribute("Name").value();
        const pugi::xml_node scale = node.child("Scale");
        // Parameters with other scale types are left out, so ParameterOf throws if a control asks
        // for one.
        if (std::string(scale.child_value("ScaleType")) != "DynaraScale") continue;
        const std::string where = "parameter " + name;
        Parameter parameter;
        // The scale is filled in through this reference first, because StateOf further down needs
        // it complete.
        Scale& s = parameter.scale;
        s.minimum = std::atof(Child(scale, "Minimum", sub, where).child_value());
        s.maximum = std::atof(Child(scale, "Maximum", sub, where).child_value());
        // Var may be absent and then reads as 0, unlike the two limits above, which Child insists
        // on.
        s.var = std::atof(scale.child_value("Var"));
        // The reset value, else the initial value, as a state or a real-world value by its type.
        pugi::xml_node rest;
        for (const char* kind : {"ResetValue", "InitialValue"}) {
            for (const pugi::xml_node& value : node.children(kind)) {
                // Once a value is found it is kept, so a ResetValue that applies beats any
                // InitialValue.
                if (!rest && Applies(value, sub)) rest = value;
            }
        }
        // With neither value the rest state stays 0, and KindOf will not take the parameter for a
        // reduction.
        if (rest) {
            const double value = std::atof(rest.child_value());
            const bool state = std::string(rest.attribute("Type").value()) == "state";
            // A value of type "state" is already on the 0 to 1000 range and is kept as it is; any
            // other is converted through the scale.
            parameter.restState = state ? value : StateOf(s, value);
        }
        parameter.holdsPeak = std::string(node.child_value("DisplayFunction")) == "DisplayVuHold";
        // If a name occurs twice, the later parameter replaces the earlier one.
        parameters[name] = parameter;
    }
    return parameters;
}

}  // namespace art
