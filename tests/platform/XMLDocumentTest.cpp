// XML documents: reading the forms the definition resources use, refusing malformed text, and
// writing trees back.
#include "CXMLElement.h"
#include "OrvantaErrors.h"
#include "OrvantaXMLDocument.h"
#include "OrvantaXMLValues.h"
#include "ReadFromXML_OURect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using orXML::CXMLElement;

// Exercises the XML reader and writer, the element tree between them, and the parsers that turn
// texts and attributes into numbers, codes, lists and rectangles. Read() hands a string to the
// parser by pointer and length, so the text needs no terminator. Documents are built in memory,
// except in the last test, which walks the resource folder. Refusals are checked for two things:
// the right code, and a target that keeps its former contents.
long Read(const std::string& text, CXMLElement& root) { return orXML::ReadDocument(text.data(), text.size(), root); }

TEST(XMLDocument, ReadsCRLFCommentsQuotedCodesAndBlankedTexts) {
    const std::string text =
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
        "<!-- leading comment -->\r\n"
        "<ComponentDefinitions>\r\n"
        "\t<SubComponent>\r\n"
        "\t\t<SubComponentType Name=\"RI2\"> 'RI2S' </SubComponentType>\r\n"
        "\t\t<!-- <States>99</States> -->\r\n"
        "\t\t<States> 22 </States>\r\n"
        "\t\t<cyclic/>\r\n"
        "\t</SubComponent>\r\n"
        "</ComponentDefinitions>\r\n";
    CXMLElement root;
    ASSERT_EQ(Read(text, root), 0);
    EXPECT_STREQ(root.GetName().c_str(), "ComponentDefinitions");
    ASSERT_EQ(root.GetNumChildren(), 1u);
    const CXMLElement* sub = root.GetChild(0);
    ASSERT_EQ(sub->GetNumChildren(), 3u);  // the commented-out element is not there
    const CXMLElement* type = sub->FindChild("SubComponentType");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindAttribute("Name"), nullptr);
    EXPECT_EQ(*type->FindAttribute("Name"), "RI2");
    EXPECT_EQ(type->GetText(), " 'RI2S' ");  // kept as written; readers trim
    OCFourCC code = 0;
    EXPECT_TRUE(orXML::ParseFourCC(type->GetText(), code));
    EXPECT_EQ(code, OUFourCC("RI2S"));
    long states = 0;
    // The tree keeps the blanks around 22, so the parser has to skip them.
    EXPECT_TRUE(orXML::ParseLong(sub->FindChild("States")->GetText(), states));
    EXPECT_EQ(states, 22);
    EXPECT_EQ(sub->FindChild("cyclic")->GetText(), "");
}

TEST(XMLDocument, RefusesMalformedTextAndLeavesTheTreeAlone) {
    // Nests one element more than the limit. The text is well formed, which is why it is refused
    // as unexpected and not as malformed.
    const std::string deep = [] {
        std::string open, close;
        for (int i = 0; i < orXML::kMaxDocumentDepth + 1; ++i) open += "<a>", close += "</a>";
        return open + close;
    }();
    // The binary text is given with its length of 5, since a plain literal would end at its
    // leading zero byte and become the empty case.
    const struct {
        const char* what;
        std::string text;
        long code;
    } cases[] = {
        {"empty", "", kOrvantaXMLMalformed},
        {"only a comment", "<!-- x -->", kOrvantaXMLMalformed},
        {"unclosed", "<a><b></b>", kOrvantaXMLMalformed},
        {"mismatched", "<a></b>", kOrvantaXMLMalformed},
        {"cut in a tag", "<a", kOrvantaXMLMalformed},
        {"bad attribute", "<a x=1/>", kOrvantaXMLMalformed},
        {"binary", std::string("\x00\xff\xfe<\x01", 5), kOrvantaXMLMalformed},
        {"too deep", deep, kOrvantaXMLUnexpected},
    };
    for (const auto& c : cases) {
        // Starts with a name and a text of its own, so a parser that filled the root before
        // finding the error would be caught.
        CXMLElement root("Untouched", "kept");
        std::string error;
        EXPECT_EQ(orXML::ReadDocument(c.text.data(), c.text.size(), root, &error), c.code) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_STREQ(root.GetName().c_str(), "Untouched") << c.what;
        EXPECT_EQ(root.GetText(), "kept") << c.what;
    }
    CXMLElement root;
    EXPECT_EQ(orXML::ReadDocument(nullptr, 10, root), kOrvantaXMLMalformed);
}

TEST(XMLDocument, WritesCRLFAndReadsBackTheSameTree) {
    CXMLElement root("PresetXMLTree", "");
    root.SetAttribute("version", "2");
    CXMLElement* preset = root.AddChild("Preset");
    preset->SetAttribute("Name", "Good Leakage ");
    preset->SetAttribute("GenericType", "RI2_");
    // The trailing blanks are part of the value and must survive the round trip. The markup
    // characters in the next text have to be escaped on writing and restored on reading.
    preset->AddChild("PluginVersion")->SetText("6.1.0a04       ");
    preset->AddChild("Parameters")->SetText("0 -96 * 1.5 <&>");
    std::string written;
    orXML::WriteDocument(root, written, orXML::EDeclaration::eStandalone);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(written.rfind("<?xml", 0), 0u);
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i] == '\n') {
            ASSERT_TRUE(i > 0 && written[i - 1] == '\r') << "bare LF at byte " << i;
        }
    CXMLElement back;
    ASSERT_EQ(Read(written, back), 0);
    std::string a, b;
    ASSERT_EQ(back.GetNumChildren(), 1u);
    root.GetChild(0)->GetAttribString(a);
    back.GetChild(0)->GetAttribString(b);
    // The attributes are compared as one joined string, so their order has to survive as well.
    EXPECT_EQ(a, b);
    EXPECT_EQ(back.GetChild(0)->FindChild("PluginVersion")->GetText(), "6.1.0a04       ");
    EXPECT_EQ(back.GetChild(0)->FindChild("Parameters")->GetText(), "0 -96 * 1.5 <&>");
}

TEST(XMLDocument, ElementCopiesAreDeepAndSelfSafe) {
    CXMLElement root("root", "");
    root.AddChild("child")->AddChild("grandchild")->SetText("g");
    CXMLElement copy(root);
    root.GetChild(0)->GetChild(0)->SetText("changed");
    EXPECT_EQ(copy.GetChild(0)->GetChild(0)->GetText(), "g");
    // The source is owned by the target. Assignment has to take its copy before it lets go of the
    // old children, or it would read a destroyed element. Afterwards the former child is the root
    // and the grandchild its only child.
    copy = *copy.GetChild(0);  // assigning a descendant of itself
    EXPECT_STREQ(copy.GetName().c_str(), "child");
    EXPECT_EQ(copy.GetChild(0)->GetText(), "g");
    copy = copy;
    EXPECT_EQ(copy.GetNumChildren(), 1u);
}

TEST(XMLDocument, RemovingOneChildClosesTheGap) {
    CXMLElement root("root", "");
    for (const char* name : {"a", "b", "c"}) root.AddChild(name);
    root.RemoveChild(1);
    ASSERT_EQ(root.GetNumChildren(), 2u);
    EXPECT_STREQ(root.GetChild(1)->GetName().c_str(), "c");
    root.RemoveChild(2);  // past the end: nothing
    root.RemoveChild(0);
    // Indices shift down after each removal, so index 0 now names what was the last child, c.
    root.RemoveChild(0);
    EXPECT_EQ(root.GetNumChildren(), 0u);
}

// Each edge that holds a whole 16-bit number is read; the others stay and the result says so.
TEST(XMLValues, ReadsARectangleFromItsFourAttributes) {
    // The rectangle lists top, left, bottom, right. A null bottom means that the attribute is not
    // written at all.
    struct Case {
        const char* top;
        const char* bottom;
        long result;
        OURect<short> rect;
    };
    // 40000 does not fit a 16-bit short, whose largest value is 32767, so top stays at the 7 it
    // started with while the other three edges are still read. In the last case top is no number
    // and bottom is missing, so both stay 7.
    for (const Case& c : {Case{"2", "12", 0, {2, 3, 12, 23}}, Case{"-5", " 9 ", 0, {-5, 3, 9, 23}},
                          Case{"40000", "12", kOrvantaXMLUnexpected, {7, 3, 12, 23}},
                          Case{"x", nullptr, kOrvantaXMLUnexpected, {7, 3, 7, 23}}}) {
        CXMLElement e("ToggleRect", "");
        e.SetAttribute("top", c.top);
        if (c.bottom != nullptr) e.SetAttribute("bottom", c.bottom);
        e.SetAttribute("left", "3");
        e.SetAttribute("right", "23");
        OURect<short> rect(7, 7, 7, 7);
        EXPECT_EQ(orXML::ReadFromXML_OURect<short>(&e, rect), c.result) << c.top;
        EXPECT_EQ(rect, c.rect) << c.top;
    }
    OURect<short> untouched(1, 2, 3, 4);
    EXPECT_EQ(orXML::ReadFromXML_OURect<short>(nullptr, untouched), kOrvantaNullArgument);
    EXPECT_EQ(untouched, OURect<short>(1, 2, 3, 4));
}

TEST(XMLValues, ReadsTheFormsOfTheDefinitionData) {
    double d = 0;
    EXPECT_TRUE(orXML::ParseDouble(" +20 ", d));
    EXPECT_EQ(d, 20.0);
    EXPECT_TRUE(orXML::ParseDouble("\r\n 71.400000000000019895\r\n", d));
    EXPECT_EQ(d, 71.400000000000019895);
    EXPECT_TRUE(orXML::ParseDouble("-0.5", d));
    EXPECT_EQ(d, -0.5);
    // Several of these would pass strtod: it accepts nan, inf and hexadecimal, and stops quietly
    // at the x in 1.5x. The parser must take the whole text as a finite decimal number.
    for (const char* bad : {"", " ", "+", "++1", "1.5x", "nan", "inf", "1e999", "*", "0x10"})
        EXPECT_FALSE(orXML::ParseDouble(bad, d)) << bad;
    long l = 0;
    EXPECT_TRUE(orXML::ParseLong(" 192000 ", l));
    EXPECT_EQ(l, 192000);
    // 99999999999 is refused although a 64-bit long could hold it, so the accepted range is
    // narrower than the type.
    for (const char* bad : {"", "1.5", "99999999999", "ResBase"}) EXPECT_FALSE(orXML::ParseLong(bad, l)) << bad;
    OCFourCC code = 0;
    EXPECT_TRUE(orXML::ParseFourCC("YMEM", code));
    EXPECT_EQ(code, OUFourCC("YMEM"));
    // The backslashes keep two question marks and the closing quote from being read as a trigraph.
    EXPECT_TRUE(orXML::ParseFourCC("'?\?\?\?'", code));
    EXPECT_EQ(code, OUFourCC("?"
                             "???"));
    // A code needs exactly four characters, and an opening quote needs its closing one.
    for (const char* bad : {"", "'RI2'", "RI2SX", "'RI2S"}) EXPECT_FALSE(orXML::ParseFourCC(bad, code)) << bad;
    // Pieces are trimmed, and the empty one after the last comma is dropped.
    EXPECT_EQ(orXML::SplitList(" RI2S, RI2M ,", ','), (std::vector<std::string>{"RI2S", "RI2M"}));
    EXPECT_EQ(orXML::SplitList("\r\n 0 -96\r\n  * ", 0), (std::vector<std::string>{"0", "-96", "*"}));
}

TEST(XMLDocument, ReadsEveryShippedResource) {
    const std::filesystem::path folder = ORVANTA_RESOURCES_DIR;
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no resources folder yet";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") continue;
        // Binary mode hands the parser the bytes as stored, line ends included.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CXMLElement root;
        std::string error;
        // EXPECT lets the loop go on, so one run names every file that fails.
        EXPECT_EQ(orXML::ReadDocument(text.data(), text.size(), root, &error), 0) << entry.path() << ": " << error;
        ++count;
    }
    // A missing folder skips the test, but a folder without XML files fails it; otherwise the test
    // could pass without reading anything.
    EXPECT_GT(count, 0);
}

}  // namespace
