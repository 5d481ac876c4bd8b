/*
 * Turns the XML tree of an editor layout into plain structures: sections, controls, tool buttons,
 * text styles and rectangles. Each reader walks the direct children of one element, picks those it
 * knows by name and passes nested ones to a smaller reader; unknown elements are skipped. No
 * reader reports failure except ReadLayoutRect, so an absent element leaves the caller's initial
 * value in place. Lists are appended to rather than replaced, so a structure should be fresh when
 * it is passed in. `SubComp` lists are not looked at here, so a tree has to go through
 * FilterForSubComponent beforehand if they are to count.
 */
#include "OrvantaLayoutReader.h"

#include "OrvantaXMLValues.h"

#include <algorithm>
#include <cstring>

namespace orvanta {
namespace {

// The match is exact, including upper and lower case.
bool IsNamed(const orXML::CXMLElement& element, const char* name) {
    return std::strcmp(element.GetName().c_str(), name) == 0;
}

const std::string* Attribute(const orXML::CXMLElement& element, const char* name) {
    return element.FindAttribute(name);
}

// Changes `value` only on success. The range is tested before the cast, so "40000" is refused
// instead of wrapping to -25536.
bool ReadShort(const std::string* text, short& value) {
    long number = 0;
    if (text == nullptr || !orXML::ParseLong(*text, number) || number < -32768 || number > 32767) return false;
    value = static_cast<short>(number);
    return true;
}

// A missing, malformed or out-of-range `ResID` gives -1, and callers store that too, replacing an
// id read earlier.
short ImageID(const orXML::CXMLElement& image) {
    short id = -1;
    return ReadShort(Attribute(image, "ResID"), id) ? id : static_cast<short>(-1);
}

// A missing `Type` reads as an empty string, so callers can compare without a null test.
std::string TypeOf(const orXML::CXMLElement& element) {
    const std::string* type = Attribute(element, "Type");
    return type != nullptr ? *type : std::string();
}

// Visits direct children in document order, so where a reader assigns a single value, the last
// matching child decides it.
template <class Visit>
void ForChildren(const orXML::CXMLElement& element, Visit visit) {
    for (unsigned long i = 0; i < element.GetNumChildren(); ++i) visit(*element.GetChild(i));
}

// A missing or unreadable part counts as 0 and others are clamped: "300" gives 255 and "-5" gives
// 0.
unsigned char ColourPart(const orXML::CXMLElement& colour, const char* name) {
    long value = 0;
    const std::string* text = Attribute(colour, name);
    if (text == nullptr || !orXML::ParseLong(*text, value)) return 0;
    return static_cast<unsigned char>(std::clamp(value, 0L, 255L));
}

void ReadTextStyle(const orXML::CXMLElement& textWin, LayoutTextStyle& style) {
    ForChildren(textWin, [&](const orXML::CXMLElement& child) {
        if (IsNamed(child, "Font")) {
            double size = 0.0;
            const std::string* sizeText = Attribute(child, "Size");
            // A size outside 4 to 96, such as "120", is ignored and the style keeps the size it
            // had.
            if (sizeText != nullptr && orXML::ParseDouble(*sizeText, size) && size >= 4.0 && size <= 96.0)
                style.pixelSize = size;
            const std::string* styleText = Attribute(child, "Style");
            // Assigned for every `Font`, so one without a `Style` turns bold off again.
            style.bold = styleText != nullptr && *styleText == "Bold";
        } else if (IsNamed(child, "ForeColor")) {
            // All three parts are replaced together; a `ForeColor` with just `red` set gets 0 for
            // green and blue.
            style.colour = {ColourPart(child, "red"), ColourPart(child, "green"), ColourPart(child, "blue")};
        }
    });
}

// The `Image` children of a `Selection`, by their state names.
template <std::size_t N>
void ReadSelection(const orXML::CXMLElement& selection, short (&images)[N], const char* const (&states)[N]) {
    // The position of a name in `states` is the index written in `images`, and N ties the two
    // arrays to the same length. A state without an `Image` keeps its previous id, and an unknown
    // `Type` is ignored.
    ForChildren(selection, [&](const orXML::CXMLElement& image) {
        if (!IsNamed(image, "Image")) return;
        const std::string type = TypeOf(image);
        for (std::size_t s = 0; s < N; ++s)
            if (type == states[s]) images[s] = ImageID(image);
    });
}

// The order fixes the meaning of the indexes in `stateImages`: an image of type "Selected" lands
// in stateImages[2]. Reordering the names means changing the code that reads those arrays; the
// same holds for the button states below.
constexpr const char* kControlStates[4] = {"Idle", "Automated", "Selected", "Active"};
constexpr const char* kButtonStates[3] = {"Idle", "Selected", "Disabled"};

void ReadParam(const orXML::CXMLElement& element, LayoutParam& param) {
    if (const std::string* name = Attribute(element, "Name")) param.name = *name;
    if (const std::string* update = Attribute(element, "UpdateGraphics"))
        orXML::ParseBool(*update, param.updateGraphics);
    ForChildren(element, [&](const orXML::CXMLElement& child) {
        if (IsNamed(child, "RegisterType")) {
            param.registerTypes.emplace_back(orXML::Trimmed(child.GetText()));
        } else if (IsNamed(child, "TextWin")) {
            param.hasTextWin = true;
            ReadTextStyle(child, param.textStyle);
            ForChildren(child, [&](const orXML::CXMLElement& part) {
                if (IsNamed(part, "PositionRect")) ReadLayoutRect(part, param.positionRect);
                if (IsNamed(part, "Image") && TypeOf(part) == "EraseBitmap") param.eraseImage = ImageID(part);
            });
        } else if (IsNamed(child, "BitmapWin")) {
            ForChildren(child, [&](const orXML::CXMLElement& list) {
                if (!IsNamed(list, "ImageList")) return;
                ForChildren(list, [&](const orXML::CXMLElement& image) {
                    // An unreadable id is still pushed, as -1, so the pictures after it keep their
                    // index: ids 10, bad, 12 give {10, -1, 12}.
                    if (IsNamed(image, "Image")) param.bitmapImages.push_back(ImageID(image));
                });
            });
        }
    });
}

}  // namespace

bool LayoutControl::HasFlag(const char* flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// All four edges are read into a local first, so `rect` is either replaced whole or left
// untouched, never mixed from old and new edges.
bool ReadLayoutRect(const orXML::CXMLElement& element, OURect<short>& rect) {
    OURect<short> read;
    if (!ReadShort(Attribute(element, "top"), read.top) || !ReadShort(Attribute(element, "left"), read.left) ||
        !ReadShort(Attribute(element, "bottom"), read.bottom) || !ReadShort(Attribute(element, "right"), read.right))
        return false;
    rect = read;
    return true;
}

void ReadLayoutControl(const orXML::CXMLElement& controller, LayoutControl& control) {
    if (const std::string* name = Attribute(controller, "Name")) control.name = *name;
    ForChildren(controller, [&](const orXML::CXMLElement& child) {
        if (IsNamed(child, "Class")) {
            control.classType = TypeOf(child);
            ForChildren(child, [&](const orXML::CXMLElement& part) {
                if (IsNamed(part, "Image") && TypeOf(part) == "Shadow") control.shadowImage = ImageID(part);
                if (IsNamed(part, "TextWindowRelativeToThumb")) ReadLayoutRect(part, control.textRelativeToThumb);
            });
        } else if (IsNamed(child, "MaxSelection")) {
            orXML::ParseLong(child.GetText(), control.maxSelection);
        } else if (IsNamed(child, "Direction")) {
            control.direction = std::string(orXML::Trimmed(child.GetText()));
        } else if (IsNamed(child, "NameList")) {
            ForChildren(child, [&](const orXML::CXMLElement& name) {
                if (IsNamed(name, "Name")) control.shortNames.emplace_back(orXML::Trimmed(name.GetText()));
            });
        } else if (IsNamed(child, "ControlRect")) {
            ReadLayoutRect(child, control.rect);
        } else if (IsNamed(child, "Flags")) {
            // The flag is the element's name; its text and attributes are not read.
            ForChildren(child,
                        [&](const orXML::CXMLElement& flag) { control.flags.emplace_back(flag.GetName().c_str()); });
        } else if (IsNamed(child, "ImageList")) {
            ForChildren(child, [&](const orXML::CXMLElement& part) {
                if (IsNamed(part, "Selection")) ReadSelection(part, control.stateImages, kControlStates);
                // A `Selection` has been handled by now and also leaves here, so it cannot reach
                // the background case below.
                if (!IsNamed(part, "Image")) return;
                // Every `Image` not typed "ForeGround" counts as the background, including one
                // with no `Type`.
                if (TypeOf(part) == "ForeGround")
                    control.foregroundImage = ImageID(part);
                else
                    control.backgroundImage = ImageID(part);
            });
        } else if (IsNamed(child, "ParameterList")) {
            ForChildren(child, [&](const orXML::CXMLElement& element) {
                if (!IsNamed(element, "Param")) return;
                // A new object for each `Param`, so lists and ids from the one before do not carry
                // over.
                LayoutParam param;
                ReadParam(element, param);
                control.params.push_back(std::move(param));
            });
        }
    });
}

void ReadLayoutToolButton(const orXML::CXMLElement& button, LayoutToolButton& out) {
    // This attribute is spelled in lower case, unlike the `Type` that TypeOf reads.
    if (const std::string* type = Attribute(button, "type")) out.type = *type;
    ForChildren(button, [&](const orXML::CXMLElement& child) {
        if (IsNamed(child, "TextWin")) {
            out.hasTextWin = true;
            ReadTextStyle(child, out.textStyle);
        } else if (IsNamed(child, "ImageList")) {
            ForChildren(child, [&](const orXML::CXMLElement& part) {
                if (IsNamed(part, "Selection")) ReadSelection(part, out.images, kButtonStates);
            });
        } else if (IsNamed(child, "ControlRect")) {
            ReadLayoutRect(child, out.rect);
        } else if (IsNamed(child, "TextString")) {
            out.texts.push_back(child.GetText());  // kept as written: "A   B" has inner blanks
        }
    });
}

void ReadLayoutEditor(const orXML::CXMLElement& root, LayoutEditor& editor) {
    // Collects names in document order and skips elements without a `Name`. Names are not checked
    // against existing controls, and duplicates are kept.
    auto names = [](const orXML::CXMLElement& list, std::vector<std::string>& out) {
        ForChildren(list, [&](const orXML::CXMLElement& control) {
            if (const std::string* name = Attribute(control, "Name")) out.push_back(*name);
        });
    };
    ForChildren(root, [&](const orXML::CXMLElement& section) {
        if (IsNamed(section, "ViewRect_List")) {
            ForChildren(section, [&](const orXML::CXMLElement& rect) {
                // With several `Rect` elements the last readable one wins; a later unreadable one
                // does not erase it.
                if (IsNamed(rect, "Rect")) ReadLayoutRect(rect, editor.viewRect);
            });
        } else if (IsNamed(section, "Pict_List")) {
            ForChildren(section, [&](const orXML::CXMLElement& image) {
                // Only the `Type` is tested here, not the element's name.
                if (TypeOf(image) == "About") editor.aboutImage = ImageID(image);
                if (TypeOf(image) == "Base") editor.baseImage = ImageID(image);
            });
        } else if (IsNamed(section, "ToolBarControl_List")) {
            ForChildren(section, [&](const orXML::CXMLElement& button) {
                if (!IsNamed(button, "ToolButton")) return;
                LayoutToolButton read;
                ReadLayoutToolButton(button, read);
                editor.toolButtons.push_back(std::move(read));
            });
        } else if (IsNamed(section, "TabOrder_List")) {
            // Several orders in one list are joined end to end: one naming A and B followed by one
            // naming C gives A, B, C.
            ForChildren(section, [&](const orXML::CXMLElement& order) { names(order, editor.tabOrder); });
        } else if (IsNamed(section, "ControlOrder_List")) {
            ForChildren(section, [&](const orXML::CXMLElement& order) { names(order, editor.drawingOrder); });
        }
    });
}

}  // namespace orvanta
