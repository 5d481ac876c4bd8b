// The editor layout as the editor reads it: XGUI 1000 from the plug-in library, through
// OrvantaLib's XML reader, per sub-component.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EditorResources.h"
#include "OrvantaXMLDocument.h"
#include "PluginHost.h"

namespace {

using dynara_test::Attribute;
using dynara_test::ChildrenFor;
using dynara_test::ControllersFor;
using dynara_test::LayoutRect;
using dynara_test::OnlyChild;
using dynara_test::RectOf;
using orXML::CXMLElement;

class EditorLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.ok());
        root = dynara_test::ReadEmbeddedLayout(resources);
        ASSERT_STREQ(root.GetName().c_str(), "GUITree");
    }

    // The only controller of that name for the sub-component.
    const CXMLElement& Controller(const std::string& name, const std::string& sub) {
        // Static, so the reference stays valid after the return. On a wrong count the test is
        // marked as failed and goes on with this empty element instead of stopping.
        static const CXMLElement kEmpty;
        const auto found = ControllersFor(root, name, sub);
        EXPECT_EQ(found.size(), 1u) << name << " for " << sub;
        return found.size() == 1 ? *found.front() : kEmpty;
    }

    dynara_test::PluginResources resources;
    CXMLElement root;
};

// ASCII, CR LF and the declaration are checked with the other resource files; here the rest of
// the text form, on the bytes the editor reads.
TEST_F(EditorLayout, EmbeddedTextKeepsItsForm) {
    const std::string text = resources.Get(OUFourCC("XGUI"), 1000);
    // The declaration and one blank line. The scan below starts right behind this text, so another
    // beginning ends the test.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
    ASSERT_EQ(text.compare(0, head.size(), head), 0);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find("<!--"), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // Every element line is indented two blanks per level, its attributes in ascending byte order.
    size_t depth = 0;
    size_t at = head.size();
    int lines = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        ++lines;
        SCOPED_TRACE(line);
        const size_t indent = line.find_first_not_of(' ');
        ASSERT_NE(indent, std::string::npos);
        ASSERT_EQ(line[indent], '<');
        // A closing tag stands level with the tag it closes, so it lowers the depth before the
        // indent is compared. An opening tag raises the depth only afterwards, for the lines that
        // follow it.
        const bool closes = line.compare(indent, 2, "</") == 0;
        if (closes) {
            // The depth is unsigned: without this stop, one closing tag too many would wrap it
            // round to a huge number.
            ASSERT_GT(depth, 0u);
            --depth;
        }
        EXPECT_EQ(indent, 2 * depth);
        const size_t tagEnd = line.find('>', indent);
        ASSERT_NE(tagEnd, std::string::npos);
        const bool empty = line[tagEnd - 1] == '/';
        // An element with its text and closing tag on the same line goes on after its first >, so
        // it does not count as open and leaves the depth alone.
        const bool opens = !closes && !empty && tagEnd + 1 == line.size();
        if (opens) ++depth;
        // The attribute names of the tag, in order.
        std::vector<std::string> names;
        const std::string tag = line.substr(indent, tagEnd - indent);
        for (size_t eq = tag.find('='); eq != std::string::npos; eq = tag.find('=', eq + 1)) {
            // The name lies between the = and the blank before it. The search then moves on to the
            // closing quote of the value, so an = inside a value is not taken for another
            // attribute. From ResID="5501" Type="Idle" come ResID and Type.
            const size_t blank = tag.rfind(' ', eq);
            names.push_back(tag.substr(blank + 1, eq - blank - 1));
            eq = tag.find('"', tag.find('"', eq) + 1);
        }
        // Strictly less, so a name given twice fails as well. In byte order capitals come before
        // small letters. A tag with fewer than two attributes has nothing to compare.
        for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
    }
    EXPECT_EQ(depth, 0u);
    // Shows that the scan went through a whole layout and not just a few lines.
    EXPECT_GT(lines, 300);
}

TEST_F(EditorLayout, ViewPicturesAndDrawingOrderPerSubComponent) {
    struct Expected {
        const char* sub;
        int base;
        std::vector<std::string> order;
    };
    const Expected editors[] = {
        {"RI2S",
         14903,
         {"LLVU", "HLVU", "Out VU Left", "Out VU Right", "Clip Left", "Clip Right", "Low Level", "High Level",
          "Output Gain"}},
        {"RI2M", 14904, {"LLVU", "HLVU", "Out VU Left", "Clip Mono", "Low Level", "High Level", "Output Gain"}},
    };
    for (const Expected& e : editors) {
        SCOPED_TRACE(e.sub);
        // Top, left, bottom, right: the view is 361 wide and 336 high.
        EXPECT_EQ(RectOf(OnlyChild(*root.FindChild("ViewRect_List"), "Rect", e.sub)), (LayoutRect{0, 0, 336, 361}));
        std::map<std::string, std::string> pictures;
        for (const CXMLElement* image : ChildrenFor(*root.FindChild("Pict_List"), "Image", e.sub)) {
            pictures[Attribute(*image, "Type")] = Attribute(*image, "ResID");
        }
        EXPECT_EQ(pictures, (std::map<std::string, std::string>{{"About", "14899"}, {"Base", std::to_string(e.base)}}));
        // Kept as a list and not as a set, because the sequence itself is compared.
        std::vector<std::string> order;
        const CXMLElement& drawing = OnlyChild(*root.FindChild("ControlOrder_List"), "ControlOrder", e.sub);
        for (const CXMLElement* control : ChildrenFor(drawing, "Control", e.sub))
            order.push_back(Attribute(*control, "Name"));
        EXPECT_EQ(order, e.order);
        // Each control of the order has one controller for the editor, and no other applies.
        size_t controllers = 0;
        for (const CXMLElement* c : ChildrenFor(*root.FindChild("Control_List"), "cCONTROLLER", e.sub)) {
            ++controllers;
            EXPECT_NE(std::find(order.begin(), order.end(), Attribute(*c, "Name")), order.end())
                << Attribute(*c, "Name");
        }
        EXPECT_EQ(controllers, order.size());
        // Completes the one-to-one match. Two controllers of one name with another name left out
        // would keep the counts equal, and every controller would still be found in the order;
        // asking for exactly one controller per name catches that.
        for (const std::string& name : order) Controller(name, e.sub);
    }
    // One name with two places: both rectangles are 11 wide and 187 high, but the meter begins at
    // 271 in one editor and at 253 in the other.
    EXPECT_EQ(RectOf(OnlyChild(Controller("Out VU Left", "RI2M"), "ControlRect", "RI2M")),
              (LayoutRect{70, 271, 257, 282}));
    EXPECT_EQ(RectOf(OnlyChild(Controller("Out VU Left", "RI2S"), "ControlRect", "RI2S")),
              (LayoutRect{70, 253, 257, 264}));
}

TEST_F(EditorLayout, OutputGainVariantsPerSubComponent) {
    // The sliders differ in width as their thumbs do: 316 - 257 = 59 for images 5501 to 5504, 328
    // - 273 = 55 for 5541 to 5544. Both are 185 high.
    struct Variant {
        const char* sub;
        LayoutRect rect;
        int firstState;
        int shadow;
        int erase;
    };
    const Variant variants[] = {{"RI2S", {60, 257, 245, 316}, 5501, 5505, 5506},
                                {"RI2M", {60, 273, 245, 328}, 5541, 5545, 5546}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.sub);
        const CXMLElement& slider = Controller("Output Gain", v.sub);
        const CXMLElement& klass = OnlyChild(slider, "Class", v.sub);
        EXPECT_EQ(Attribute(klass, "Type"), "Slider");
        EXPECT_EQ(Attribute(*klass.FindChild("Image"), "ResID"), std::to_string(v.shadow));
        // The same in both editors, since it is counted from the thumb and not from the view.
        EXPECT_EQ(RectOf(*klass.FindChild("TextWindowRelativeToThumb")), (LayoutRect{4, 10, 18, 49}));
        EXPECT_EQ(RectOf(OnlyChild(slider, "ControlRect", v.sub)), v.rect);
        const CXMLElement* selection = OnlyChild(slider, "ImageList", v.sub).FindChild("Selection");
        ASSERT_NE(selection, nullptr);
        const char* const states[] = {"Idle", "Automated", "Selected", "Active"};
        ASSERT_EQ(selection->GetNumChildren(), 4u);
        for (unsigned long i = 0; i < 4; ++i) {
            EXPECT_EQ(Attribute(*selection->GetChild(i), "Type"), states[i]);
            // The image IDs follow the order of the states, so Active is 5501 + 3 = 5504 in one
            // editor and 5541 + 3 = 5544 in the other.
            EXPECT_EQ(Attribute(*selection->GetChild(i), "ResID"), std::to_string(v.firstState + static_cast<int>(i)));
        }
        const CXMLElement& param = OnlyChild(*slider.FindChild("ParameterList"), "Param", v.sub);
        EXPECT_EQ(Attribute(param, "Name"), "PARAM_OUTPUT_GAIN");
        std::vector<std::string> registers;
        for (const CXMLElement* r : ChildrenFor(param, "RegisterType", v.sub)) registers.push_back(r->GetText());
        EXPECT_EQ(registers, (std::vector<std::string>{"MouseVertical", "OptionReset"}));
        EXPECT_EQ(Attribute(*param.FindChild("TextWin")->FindChild("Image"), "ResID"), std::to_string(v.erase));
    }
}

TEST_F(EditorLayout, ToolBarButtonsTextsAndRectangles) {
    struct Button {
        const char* type;
        LayoutRect rect;
        std::vector<std::string> texts;
    };
    // The rows keep the order of the layout, since the loop pairs them with its elements by
    // position.
    const Button buttons[] = {
        {"Switch", {2, 63, 16, 204}, {"Setup A", "Setup B"}},
        {"Copy", {2, 206, 16, 243}, {"A   B", "B   A"}},
        {"Load", {2, 245, 16, 282}, {"Load"}},
        {"Save", {2, 284, 16, 321}, {"Save"}},
        {"About", {2, 342, 16, 358}, {}},
        {"Undo", {2, 3, 16, 31}, {}},
        {"Redo", {2, 33, 16, 61}, {}},
        {"Help", {2, 323, 15, 339}, {}},
    };
    const CXMLElement* list = root.FindChild("ToolBarControl_List");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetNumChildren(), std::size(buttons));
    for (unsigned long i = 0; i < list->GetNumChildren(); ++i) {
        const CXMLElement& button = *list->GetChild(i);
        const Button& b = buttons[i];
        SCOPED_TRACE(b.type);
        // The attribute is written type here, with a small letter, where images and classes have
        // Type.
        EXPECT_EQ(Attribute(button, "type"), b.type);
        for (const char* sub : {"RI2S", "RI2M"}) EXPECT_EQ(RectOf(OnlyChild(button, "ControlRect", sub)), b.rect);
        std::vector<std::string> texts;
        for (unsigned long k = 0; k < button.GetNumChildren(); ++k) {
            if (std::string(button.GetChild(k)->GetName().c_str()) == "TextString")
                texts.push_back(button.GetChild(k)->GetText());
        }
        EXPECT_EQ(texts, b.texts);
        // A button has a text window exactly when it has texts: Copy has two texts and a window,
        // Undo has neither.
        EXPECT_EQ(button.FindChild("TextWin") != nullptr, !b.texts.empty());
    }
}

TEST_F(EditorLayout, ParametersAreNamedAsInTheParameterList) {
    const std::string list = resources.Get(OUFourCC("XPRM"), 1000);
    CXMLElement parameters;
    ASSERT_EQ(orXML::ReadDocument(list.data(), list.size(), parameters), 0);
    std::map<std::string, unsigned long> indexOf;
    for (unsigned long i = 0; i < parameters.GetNumChildren(); ++i) {
        // A parameter's number is its place in the list, counted from 0.
        indexOf[Attribute(*parameters.GetChild(i), "Name")] = i;
    }
    const std::map<std::string, unsigned long> expected = {
        {"PARAM_COMP_THRESH", 0}, {"PARAM_OUT_VU_L", 3}, {"PARAM_OUT_VU_R", 4}, {"PARAM_OUTPUT_GAIN", 7},
        {"PARAM_LOW_GAIN", 9},    {"PARAM_LL_VU", 24},   {"PARAM_HL_VU", 25}};
    size_t params = 0;
    const CXMLElement* controls = root.FindChild("Control_List");
    // Takes the controllers of both editors without a filter, so a parameter can come up more than
    // once: twelve elements for the seven names above.
    for (unsigned long c = 0; c < controls->GetNumChildren(); ++c) {
        const CXMLElement* parameterList = controls->GetChild(c)->FindChild("ParameterList");
        ASSERT_NE(parameterList, nullptr);
        for (unsigned long p = 0; p < parameterList->GetNumChildren(); ++p) {
            const CXMLElement& param = *parameterList->GetChild(p);
            const std::string name = Attribute(param, "Name");
            ++params;
            SCOPED_TRACE(name);
            ASSERT_EQ(expected.count(name), 1u);
            // Has to come before indexOf[name], which would add a missing name with index 0, and 0
            // is the right answer for PARAM_COMP_THRESH.
            ASSERT_EQ(indexOf.count(name), 1u);
            EXPECT_EQ(indexOf[name], expected.at(name));
            EXPECT_EQ(Attribute(param, "UpdateGraphics"), "true");
        }
    }
    // Without this count, a layout with no Param elements would pass.
    EXPECT_EQ(params, 12u);
}

}  // namespace
