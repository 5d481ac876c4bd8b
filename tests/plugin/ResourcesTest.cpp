// The definition and host-facing resources as files: their byte form and their element trees.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads in binary mode so that CR LF pairs arrive unchanged on each platform. A file that can't be
// opened gives an empty string, not an error, so a caller that needs the file has to check for
// that.
std::string ReadResource(const std::string& name) {
    std::ifstream file(std::string(DYNARA_RESOURCE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A parse error fails the test but doesn't stop it; the caller still gets whatever was parsed. The
// default options turn CR LF into LF and drop comments, declarations and blank-only text, so tests
// of the byte form work on the raw text instead.
pugi::xml_document Parse(const std::string& text) {
    pugi::xml_document document;
    // load_buffer copies the text, which lets the returned document outlive a temporary passed in
    // by the caller.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), pugi::parse_default);
    EXPECT_TRUE(result) << result.description();
    return document;
}

// Splits at runs of blanks, tabs and line ends alike, so the result says nothing about the layout.
// Text with nothing but white space gives an empty list.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    return std::vector<std::string>(std::istream_iterator<std::string>(in), std::istream_iterator<std::string>());
}

// A path starting with // searches the whole document whichever node is passed; a path without a
// leading slash starts at the node itself. The tests below use both kinds.
size_t Count(const pugi::xml_node& root, const char* xpath) { return root.select_nodes(xpath).size(); }

const char* const kAllResources[] = {"XPRM_1000.xml", "XPST_1000.xml", "XINF_1000.xml", "XCLI_1000.xml",
                                     "XCLI_1001.xml", "XALG_1001.xml", "XDAE_1000.xml", "XPGT_3950.xml",
                                     "DNS3_1000.xml", "XGUI_1000.xml"};

TEST(Resources, AsciiWithCrLfLineEndsOnly) {
    for (const char* name : kAllResources) {
        SCOPED_TRACE(name);
        const std::string text = ReadResource(name);
        // Without this stop a missing file would pass, since the loop below would have no bytes to
        // look at.
        ASSERT_FALSE(text.empty());
        for (size_t i = 0; i < text.size(); ++i) {
            // Where char is signed, a byte from 0x80 up would be negative and slip under the
            // limit, hence the unsigned value.
            const auto c = static_cast<unsigned char>(text[i]);
            ASSERT_LT(c, 0x80) << "at " << i;
            // This check and the next one look in opposite directions, so CR and LF can occur only
            // as a pair. The index tests keep a lone LF at the first byte or a lone CR at the last
            // from reading outside the text.
            if (c == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            if (c == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
            }
        }
        Parse(text);
    }
}

// Compares raw text because the parser drops the declaration and hides differences such as single
// or double quotes around its values.
TEST(Resources, DeclarationsAsEachFileForm) {
    struct Form {
        const char* name;
        const char* start;
    };
    const Form forms[] = {
        {"XPRM_1000.xml", "<Parameter_List version=\"1\">"},
        {"XPST_1000.xml", "<PresetXMLTree version=\"2\">\r\n\t<Preset "},
        {"XINF_1000.xml", "<?xml version=\"1.0\" standalone=\"yes\"?>"},
        {"XCLI_1000.xml", "<?xml version=\"1.0\" standalone=\"yes\"?>"},
        {"XCLI_1001.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"},
        {"XALG_1001.xml", "<?xml version=\"1.0\" standalone=\"yes\"?>"},
        {"XDAE_1000.xml", "<DAEFlags>"},
        {"XPGT_3950.xml", "<?xml version='1.0' encoding='US-ASCII' standalone='yes'?>"},
        {"DNS3_1000.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"XGUI_1000.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<GUITree version=\"4\">\r\n"},
    };
    for (const Form& f : forms) {
        // Searching backwards from position 0 can match only at the start of the file, so the
        // result is 0 or npos and the rest of the text isn't scanned.
        EXPECT_EQ(ReadResource(f.name).rfind(f.start, 0), 0u) << f.name;
    }
}

// ---- XPST 1000: the factory presets ----

TEST(FactoryPresets, FileForm) {
    const std::string text = ReadResource("XPST_1000.xml");
    EXPECT_EQ(text.size(), 8990u);
    const std::string last = "\r\n</PresetXMLTree>";
    EXPECT_EQ(text.compare(text.size() - last.size(), last.size(), last), 0) << "no line end after the root";
    // First-edition presets are indented with tabs, the second edition's with two blanks per level.
    const size_t secondEdition = text.find("<Preset Name=\"Full Reset\" GenericType=\"RI2_\">");
    // The generic type is part of the search text because both editions have a preset named Full
    // Reset; the name alone would find the first edition's.
    ASSERT_NE(secondEdition, std::string::npos);
    // The four characters before the tag are the line end and one level of two blanks.
    EXPECT_EQ(text.substr(secondEdition - 4, 4), "\r\n  ");
    // The first line in the whole file that starts with two blanks has to be the one found above,
    // which shows that no earlier line is indented that way.
    EXPECT_EQ(text.find("\r\n  ", 0), text.find("\r\n  ", secondEdition - 4));
    EXPECT_EQ(text.find('\t', secondEdition), std::string::npos);
}

// What one preset must hold. The flag readOnly also decides the expected Setup attribute, and
// valueCount is 26 for a list that ends before PARAM_RLS_TYPE or 27 for one that includes it.
struct PresetExpectation {
    const char* name;
    const char* genericType;
    const char* pluginName;
    const char* version;  // null: no element
    bool readOnly;
    size_t valueCount;
};

TEST(FactoryPresets, HeadersAndValueLists) {
    // The rows stand in file order, and the checks below use their position as well as their
    // content, so a preset can't be moved here without changing those checks.
    const PresetExpectation presets[] = {
        {"Full Reset", "ONDY", "Dynara", nullptr, true, 26},
        {"PA Default", "ONDY", "Dynara", "6.1.0a04       ", false, 27},
        {"General Instrument", "ONDY", "Dynara", nullptr, true, 26},
        {"Low Level Enhancer", "ONDY", "Dynara", nullptr, true, 26},
        {"Hard Leveler", "ONDY", "Dynara", nullptr, true, 26},
        {"Medium Leveler", "ONDY", "Dynara", nullptr, true, 26},
        {"Vocal Absolute Level", "ONDY", "Dynara", nullptr, true, 26},
        {"Set and Forget With Gate", "ONDY", "Dynara", nullptr, true, 26},
        {"Set and Forget With Out Gate", "ONDY", "Dynara", nullptr, true, 26},
        {"Set and Forgive", "ONDY", "Dynara", nullptr, true, 26},
        {"AM Compression", "ONDY", "Dynara", nullptr, true, 26},
        {"TV Compression", "ONDY", "Dynara", nullptr, true, 26},
        {"Full Reset", "RI2_", "RI2", "1.0", false, 27},
        {"Loud", "RI2_", "RI2", "1.0", false, 27},
        {"Louder", "RI2_", "RI2", "1.0", false, 27},
        {"Very Loud!!!", "RI2_", "RI2", "1.0", false, 27},
        {"Push Up", "RI2_", "RI2", "1.0", false, 27},
        {"Extreme Pull Up", "RI2_", "RI2", "1.0", false, 27},
        {"Squeeze", "RI2_", "RI2", "1.0", false, 27},
        {"Squash", "RI2_", "RI2", "1.0", false, 27},
        {"Good Leakage ", "RI2_", "RI2", "1.0", false, 27},
        {"Broadcast Wizard", "RI2_", "RI2", "1.0", false, 27},
    };
    const std::string text = ReadResource("XPST_1000.xml");
    pugi::xml_document document;
    // Line end conversion is switched off because the layout checks below look for CR LF inside
    // the value lists; with the default options they would find a bare LF.
    ASSERT_TRUE(document.load_buffer(text.data(), text.size(),
                                     (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol));
    const pugi::xml_node root = document.child("PresetXMLTree");
    EXPECT_STREQ(root.attribute("version").value(), "2");
    size_t n = 0;
    for (const pugi::xml_node& preset : root.children("Preset")) {
        // An additional preset stops the test here, before it could index past the table. A
        // missing one is caught by the count after the loop.
        ASSERT_LT(n, std::size(presets));
        // From here on n is one-based: 1 to 12 are the ONDY presets and 13 to 22 the RI2_ ones.
        // The trace shows this number too.
        const PresetExpectation& e = presets[n++];
        SCOPED_TRACE(n);
        EXPECT_STREQ(preset.attribute("Name").value(), e.name);
        EXPECT_STREQ(preset.attribute("GenericType").value(), e.genericType);
        const pugi::xml_node header = preset.child("PresetHeader");
        EXPECT_STREQ(header.child_value("PluginName"), e.pluginName);
        // child_value gives an empty string for an absent element as well as for an empty one, so
        // presence is compared separately.
        EXPECT_EQ(header.child("PluginVersion").empty(), e.version == nullptr);
        if (e.version != nullptr) {
            EXPECT_STREQ(header.child_value("PluginVersion"), e.version);
        }
        EXPECT_STREQ(header.child_value("ReadOnly"), e.readOnly ? "true" : "false");
        const pugi::xml_node data = preset.child("PresetData");
        EXPECT_STREQ(data.attribute("Setup").value(), e.readOnly ? "" : "CURRENT");
        const pugi::xml_node parameters = data.child("Parameters");
        EXPECT_STREQ(parameters.attribute("Type").value(), "RealWorld");

        const std::string list = parameters.child_value();
        const std::vector<std::string> values = Tokens(list);
        // The count has to match before the loop, whose index rules hold only for a list without
        // gaps.
        ASSERT_EQ(values.size(), e.valueCount);
        for (size_t i = 0; i < values.size(); ++i) {
            // These are the same indices that the parameter list marks as NotSavable: the meters
            // and the attenuation values. Changing one set means changing the other.
            const bool notSavable = (i >= 3 && i <= 6) || i == 15 || i == 24 || i == 25;
            // The comparison works both ways: a star must stand at each of these indices and
            // nowhere else.
            EXPECT_EQ(values[i] == "*", notSavable) << "value " << i;
        }
        // Three lines: indices 0-9, 10-18 and the rest.
        std::vector<std::string> lines;
        std::istringstream in(list);
        for (std::string line; std::getline(in, line, '\n');) {
            // Lists that open or close with a line end yield pieces without values, which are left
            // out. A kept line still ends in CR, which Tokens treats as white space.
            if (!Tokens(line).empty()) lines.push_back(line);
        }
        // Ten and nine values on the first two lines leave seven for the third in a list of 26, or
        // eight in one of 27.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(Tokens(lines[0]).size(), 10u);
        EXPECT_EQ(Tokens(lines[1]).size(), 9u);
        // Presets after the twelfth put the list on lines of its own: a line end and eight blanks
        // before the first value, a line end and six blanks after the last.
        if (n > 12) {
            EXPECT_EQ(list.rfind("\r\n        ", 0), 0u);
            EXPECT_EQ(list.substr(list.size() - 8), "\r\n      ");
        } else {
            EXPECT_NE(list[0], ' ');
            // Of the first twelve, only PA Default (2) and TV Compression (12) have a blank after
            // the last value.
            EXPECT_EQ(list.back() == ' ', n == 2 || n == 12);
        }
    }
    EXPECT_EQ(n, std::size(presets));
}

// Some presets store a time one representable double away from the round decimal. The tests
// compare with EXPECT_EQ because EXPECT_DOUBLE_EQ accepts values four steps apart and would take
// both neighbours as equal.
TEST(FactoryPresets, NeighbouringDoublesOfTheLevelerTimes) {
    const std::string text = ReadResource("XPST_1000.xml");
    pugi::xml_document document = Parse(text);
    const double above714 = std::nextafter(71.4, 100.0);
    const double below6118 = std::nextafter(611.8, 0.0);
    int n = 0;
    for (const pugi::xml_node& preset : document.child("PresetXMLTree").children("Preset")) {
        ++n;
        const std::vector<std::string> values = Tokens(preset.child("PresetData").child_value("Parameters"));
        // Positions 10, 11 and 13 are the envelope attack, envelope release and gain release
        // entries, PARAM_LEVELER_E_ATT, PARAM_LEVELER_E_REL and PARAM_LEVELER_G_REL.
        const double attack = std::strtod(values[10].c_str(), nullptr);
        const double release = std::strtod(values[11].c_str(), nullptr);
        // All RI2_ presets have the neighbouring values except number 20, Squash, which has the
        // plain ones like the first twelve.
        const bool neighbours = n >= 13 && n != 20;
        EXPECT_EQ(attack, neighbours ? above714 : 71.4) << n;
        EXPECT_EQ(release, neighbours ? below6118 : 611.8) << n;
        EXPECT_EQ(std::strtod(values[13].c_str(), nullptr), 2164.7) << n;
    }
}

// ---- XPRM 1000: the parameter list ----

TEST(ParameterList, NamesInIndexOrderWithTheirSpecialCases) {
    // The position in this list is the index of a value in the preset lists, so the order matters
    // as much as the names.
    const char* const names[] = {
        "PARAM_COMP_THRESH",   "PARAM_GATE_THRESH",   "PARAM_GATE_RELEASE",   "PARAM_OUT_VU_L",
        "PARAM_OUT_VU_R",      "PARAM_ENERGY",        "PARAM_ATTN",           "PARAM_OUTPUT_GAIN",
        "PARAM_LOW_THRESH",    "PARAM_LOW_GAIN",      "PARAM_LEVELER_E_ATT",  "PARAM_LEVELER_E_REL",
        "PARAM_LEVELER_G_ATT", "PARAM_LEVELER_G_REL", "PARAM_LEVELER_THRESH", "PARAM_LEVELER_ATTN",
        "PARAM_KNEE",          "PARAM_PREL",          "PARAM_MUTE",           "PARAM_ONDYN",
        "PARAM_LEVELER_ON",    "PARAM_COMPRESSOR_ON", "PARAM_GATE_ON",        "PARAM_LOWTHRESH_ON",
        "PARAM_LL_VU",         "PARAM_HL_VU",         "PARAM_RLS_TYPE"};
    pugi::xml_document document = Parse(ReadResource("XPRM_1000.xml"));
    const pugi::xml_node root = document.child("Parameter_List");
    EXPECT_STREQ(root.attribute("version").value(), "1");
    std::vector<pugi::xml_node> params;
    for (const pugi::xml_node& p : root.children("Parameter")) params.push_back(p);
    // The checks below index up to 26 directly, so a wrong count has to stop the test.
    ASSERT_EQ(params.size(), 27u);
    for (size_t i = 0; i < params.size(); ++i) {
        EXPECT_STREQ(params[i].attribute("Name").value(), names[i]) << i;
    }
    // The output meters start at -60 dB in the second edition.
    for (int i : {3, 4}) {
        // A Scale can hold several Minimum elements told apart by SubComp. The lookup compares the
        // whole attribute text, so the order of the two codes counts.
        EXPECT_STREQ(params[i].child("Scale").find_child_by_attribute("Minimum", "SubComp", "ONDS,ONDM").child_value(),
                     "-96");
        EXPECT_STREQ(params[i].child("Scale").find_child_by_attribute("Minimum", "SubComp", "RI2S,RI2M").child_value(),
                     "-60");
    }
    for (int i : {1, 6, 8, 9}) EXPECT_TRUE(params[i].child("ResetValue").empty()) << i;
    // Indices 6 and 15 are absent here although the next check finds them NotSavable too; the two
    // properties don't always go together.
    for (int i : {3, 4, 5, 24, 25}) EXPECT_TRUE(params[i].child("InitialValue").empty()) << i;
    for (int i : {3, 4, 5, 6, 15, 24, 25}) EXPECT_FALSE(params[i].child("Flags").child("NotSavable").empty()) << i;
    // The compressor, gate and low threshold switches name the leveler switch as their parent.
    for (int i : {21, 22, 23}) EXPECT_STREQ(params[i].attribute("Parent").value(), "PARAM_LEVELER_ON") << i;
    // PARAM_GATE_ON has no child elements at all; what it states is in its attributes.
    EXPECT_TRUE(params[22].first_child().empty());
    // The codes stand in the reverse of the order used by the meter scales above, and the
    // comparison is by text.
    EXPECT_STREQ(params[21].child("InitialValue").attribute("SubComp").value(), "RI2M,RI2S");
    EXPECT_STREQ(params[19].child("Label").child_value(), params[7].child("Label").child_value());
    EXPECT_STREQ(params[26].child("Label").child_value(), "Knee");
    EXPECT_STREQ(params[26].child_value("DisplayFunction"), "DisplayRLSType");
    EXPECT_STREQ(params[19].child("Scale").child_value("Maximum"), "+20");
    // Every power-law scale has a reference value of the sign of its range.
    for (const pugi::xml_node& p : params) {
        const pugi::xml_node scale = p.child("Scale");
        if (std::string(scale.child_value("ScaleType")) != "DynaraScale") continue;
        const double var = std::atof(scale.child_value("Var"));
        const double maximum = std::atof(scale.child_value("Maximum"));
        // The scale law raises value / Var to a fractional power, which is not a number for a
        // negative quotient. A range up to 0 therefore needs -96 and the range up to 48 needs 96;
        // a missing Var reads as 0 and fails both.
        EXPECT_TRUE((maximum <= 0 && var == -96) || (maximum == 48 && var == 96)) << p.attribute("Name").value();
    }
}

// ---- XPGT 3950, XDAE 1000, DNS3 1000, XALG 1001 ----

TEST(HostResources, PageTableCounts) {
    pugi::xml_document document = Parse(ReadResource("XPGT_3950.xml"));
    const pugi::xml_node root = document.child("PageTables");
    EXPECT_EQ(Count(root, "//Plugin"), 8u);
    EXPECT_EQ(Count(root, "//PTLayout"), 3u);
    EXPECT_EQ(Count(root, "//PageTable"), 27u);
    EXPECT_EQ(Count(root, "//Ctrl"), 15u);
    EXPECT_EQ(Count(root, "//PluginID"), 8u);
    EXPECT_EQ(Count(root, "//CtrlID"), 6u);
    EXPECT_EQ(Count(root, "//PTLayout[@name='PageTable 1']/PageTable[@type='FrTL']/Page/ID"), 21u);
    EXPECT_EQ(Count(root, "//PTLayout[@name='PageTable 2']/PageTable[@type='FrTL']/Page/ID"), 19u);
    EXPECT_EQ(Count(root, "//PTLayout[@name='PageTable 3']/PageTable[@type='DgCP']/Page/ID"), 18u);
    EXPECT_EQ(Count(root, "//PTLayout[@name='PageTable 3']/PageTable[@type='DgGT']/Page/ID"), 19u);
    EXPECT_EQ(Count(root, "//PTLayout[@name='PageTable 1']/PageTable[@type='PgTL']/Page"), 12u);
    // select_node takes the first match. No match gives an empty node whose text is an empty
    // string, so the comparison fails without a crash.
    EXPECT_STREQ(root.select_node("//PluginID[@plugID='ONDS']/MenuStr").node().child_value(),
                 "TDM:  Dynara, 2 in X 2 out");
    EXPECT_STREQ(root.select_node("//Plugin[@plugID='ONDM']/Desc").node().child_value(),
                 "Dynara 1 -> 1 by Orvanta Audio");
    // Each closing tag is followed by a comment repeating its start tag's attributes.
    EXPECT_NE(ReadResource("XPGT_3950.xml").find("</PageTables><!-- vers='0.0.0.4' -->"), std::string::npos);
}

TEST(HostResources, ProToolsVst3AndAlgorithmRecords) {
    pugi::xml_document dae = Parse(ReadResource("XDAE_1000.xml"));
    // The single quotes belong to the attribute value. The backslashes keep two question marks and
    // the quote after them from being read as a trigraph.
    const pugi::xml_node any = dae.child("DAEFlags").find_child_by_attribute("SubComponent", "Type", "'?\?\?\?'");
    std::string category = any.child_value("DAECategory");
    // Trims blanks at both ends. For text that is blank or empty the first call clears it and the
    // second wraps npos + 1 to 0, so both stay valid.
    category.erase(0, category.find_first_not_of(' '));
    category.erase(category.find_last_not_of(' ') + 1);
    EXPECT_EQ(category, "ePlugInCategory_Dynamics");
    // This relative path counts only children of the element found above, while the absolute path
    // after it counts the SubComponent elements under the root.
    EXPECT_EQ(Count(any, "DAERefuseFlag[@SampleRate='44100']"), 4u);
    EXPECT_EQ(Count(dae, "/DAEFlags/SubComponent"), 5u);

    pugi::xml_document vst = Parse(ReadResource("DNS3_1000.xml"));
    EXPECT_STREQ(vst.select_node("//VST3Category[@level='1']").node().child_value(), "Dynamics");

    pugi::xml_document alg = Parse(ReadResource("XALG_1001.xml"));
    std::vector<pugi::xml_node> records;
    for (const pugi::xml_node& r : alg.child("cALGORITHMs").children("cALGORITHM")) records.push_back(r);
    ASSERT_EQ(records.size(), 3u);
    // The first record names no sub-component, in contrast to the third, which is limited to RI2S
    // and RI2M.
    EXPECT_TRUE(records[0].attribute("SubComp").empty());
    EXPECT_STREQ(records[0].child_value("UndoLevel"), "32");
    EXPECT_STREQ(records[1].child_value("AlgType"), "'ONDY'");
    EXPECT_STREQ(records[2].attribute("SubComp").value(), "RI2S,RI2M");
    EXPECT_STREQ(records[2].child_value("PluginName"), "RI2");
}

TEST(HostResources, PluginInformation) {
    // Walks the children in document order, so a swapped pair fails even when each element is
    // present.
    pugi::xml_document info = Parse(ReadResource("XINF_1000.xml"));
    const pugi::xml_node root = info.child("PluginInfoDefault");
    const char* const order[] = {"FileName", "Versions", "DynamicPluginLibName", "DynamicPluginLibRelativeLevel",
                                 "CompanyInfo"};
    size_t i = 0;
    for (const pugi::xml_node& child : root.children()) {
        // Stops at a child beyond the expected five before the index could leave the array.
        ASSERT_LT(i, std::size(order));
        EXPECT_STREQ(child.name(), order[i++]);
    }
    EXPECT_STREQ(root.child("Versions").child_value("APIVersion"), "3.14");
    EXPECT_STREQ(root.child_value("DynamicPluginLibName"), "OrvantaLib 7.1.dll");
    EXPECT_EQ(Count(root, "CompanyInfo/string"), 3u);
}

}  // namespace
