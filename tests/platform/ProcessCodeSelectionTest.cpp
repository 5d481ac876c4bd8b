// Choosing the process code from the shipped component descriptions for each sub-component and
// kind of host.
#include "CXMLElement.h"
#include "OrvantaErrors.h"
#include "OrvantaProcessCodeSelection.h"
#include "OrvantaXMLDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A missing file reads as empty text. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value, so the element is returned even after a failure, which is
// reported with the path.
orXML::CXMLElement ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    orXML::CXMLElement root;
    EXPECT_EQ(orXML::ReadDocument(text.data(), text.size(), root), 0) << path;
    return root;
}

// One row of the table below: what is asked for, then everything the chosen description must say.
// The rows are filled by position, so a new field has to be added at the same place in each of
// them.
struct Expected {
    // Four letters and the terminator, the array size OUFourCC takes.
    char subComponent[5];
    OCFourCC host;
    OCFourCC resType;
    short resID;
    EProcessorFamily family;
    const char* function;
    unsigned long inputs, outputs, maxRate;
    long states, coefs;
    std::vector<long> cycles;
    // The work pair describes external buffer 0 and the table pair external buffer 1.
    unsigned long workSize, workAccesses, tableSize, tableAccesses;
};

TEST(ProcessCodeSelection, ShippedDescriptionsGiveEachSubComponentAndHostItsCode) {
    const orXML::CXMLElement defaults = ReadFile(ORVANTA_RESOURCES_DIR "/XCLI_1000.xml");
    const orXML::CXMLElement product = ReadFile(ORVANTA_RESOURCES_DIR "/XCLI_1001.xml");
    // The rows cross two sub-components with two hosts. States and coefficients depend on the
    // sub-component alone, while the resource type, processor family, cycles and work buffer
    // change with the host: the native work size is four times the DSP one, 4 * 257 = 1028 and 4 *
    // 193 = 772.
    const Expected cases[] = {
        {"RI2S",
         orvanta::kHostRealTimeNative,
         0,
         22,
         eProcessorFamilyX86,
         "OndynSproc",
         2,
         2,
         192000,
         23,
         25,
         {0},
         1028,
         0,
         256,
         0},
        {"RI2M",
         orvanta::kHostRealTimeNative,
         0,
         11,
         eProcessorFamilyX86,
         "OndynMproc",
         1,
         1,
         192000,
         22,
         25,
         {0},
         772,
         0,
         256,
         0},
        {"RI2S",
         orvanta::kHostDSP,
         OUFourCC("os56"),
         22,
         eProcessorFamilyDSP56k,
         "OndynSproc",
         2,
         2,
         192000,
         23,
         25,
         {548, 308},
         257,
         22,
         256,
         2},
        {"RI2M",
         orvanta::kHostDSP,
         OUFourCC("os56"),
         11,
         eProcessorFamilyDSP56k,
         "",
         1,
         1,
         192000,
         22,
         25,
         {432, 291},
         193,
         19,
         256,
         2},
    };
    for (const Expected& e : cases) {
        // Names the row in every failure inside the loop, as the checks themselves do not say
        // which case they belong to.
        SCOPED_TRACE(std::string(e.subComponent) + (e.host == orvanta::kHostDSP ? " on a DSP host" : " natively"));
        orvanta::ProcessCodeSelection selection;
        // The product document is passed by pointer because it is optional, and so is the error
        // text. ASSERT ends the test here, since the checks below would otherwise read a selection
        // that was never made.
        ASSERT_EQ(orvanta::SelectProcessCode(defaults, &product, OUFourCC(e.subComponent), e.host, "Linux", 1000,
                                             selection, nullptr),
                  0);
        CProcCodeDesc& d = selection.descriptor;
        EXPECT_EQ(d.ResType_(), e.resType);
        EXPECT_EQ(d.ResID_(), e.resID);
        EXPECT_EQ(d.ProcessorFamily(), e.family);
        EXPECT_STREQ(d.GetProcessFuncName(), e.function);
        EXPECT_EQ(d.TotalInputs(), e.inputs);
        EXPECT_EQ(d.Outputs(), e.outputs);
        EXPECT_EQ(d.SideChainInputs(), 0u);
        EXPECT_EQ(d.GetMaxSampleRate(), e.maxRate);
        EXPECT_FALSE(d.HasMIDIInput());
        EXPECT_EQ(selection.states, e.states);
        EXPECT_EQ(selection.coefs, e.coefs);
        EXPECT_EQ(d.CyclesList(), e.cycles);
        // Must be an ASSERT: the lines below index both entries without a check.
        ASSERT_EQ(d.ExternBuffDescs().size(), 2u);
        EXPECT_EQ(d.ExternBuffDescs()[0].memSpace, OUFourCC("YMEM"));
        EXPECT_EQ(d.ExternBuffDescs()[0].theSize, e.workSize);
        EXPECT_EQ(d.ExternBuffDescs()[0].accessCount, e.workAccesses);
        // The work buffer wraps round and the table does not, so the order of the two buffers
        // matters as much as their sizes.
        EXPECT_TRUE(d.ExternBuffDescs()[0].cyclic);
        EXPECT_EQ(d.ExternBuffDescs()[1].memSpace, OUFourCC("LMEM"));
        EXPECT_EQ(d.ExternBuffDescs()[1].theSize, e.tableSize);
        EXPECT_EQ(d.ExternBuffDescs()[1].accessCount, e.tableAccesses);
        EXPECT_FALSE(d.ExternBuffDescs()[1].cyclic);
    }
}

// Having no match in the product document is not an error. The call succeeds with what the
// defaults say, so a caller must not take a result of 0 as proof that a product entry was found.
TEST(ProcessCodeSelection, WithoutAProductEntryOnlyTheDefaultsApply) {
    const orXML::CXMLElement defaults = ReadFile(ORVANTA_RESOURCES_DIR "/XCLI_1000.xml");
    const orXML::CXMLElement product = ReadFile(ORVANTA_RESOURCES_DIR "/XCLI_1001.xml");
    orvanta::ProcessCodeSelection selection;
    ASSERT_EQ(orvanta::SelectProcessCode(defaults, &product, OUFourCC("ONDS"), orvanta::kHostRealTimeNative, "Linux",
                                         1000, selection, nullptr),
              0);
    // With no ID from the product, the result is the base number passed in the call.
    EXPECT_EQ(selection.descriptor.ResID_(), 1000);  // "ResBase"
    EXPECT_EQ(selection.descriptor.ProcessorFamily(), eProcessorFamilyX86);
    EXPECT_STREQ(selection.descriptor.GetProcessFuncName(), "");
    EXPECT_EQ(selection.states, 0);
    // RI2S does have product entries, but for other kinds of host, so matching the sub-component
    // alone is not enough.
    ASSERT_EQ(orvanta::SelectProcessCode(defaults, &product, OUFourCC("RI2S"), orvanta::kHostOfflineNative, "Linux",
                                         1000, selection, nullptr),
              0);
    EXPECT_EQ(selection.coefs, 0);  // no product entry serves offline processing
}

// For texts written in a test. A text that does not parse is reported here, so a refusal seen
// later comes from the selection and not from the XML.
orXML::CXMLElement Parse(const std::string& text) {
    orXML::CXMLElement root;
    EXPECT_EQ(orXML::ReadDocument(text.data(), text.size(), root), 0);
    return root;
}

TEST(ProcessCodeSelection, RefusesDescriptionsItCannotRead) {
    // The shared start of the cases, with the root left open for each to finish. The sub-component
    // and host in it have to match the call below; otherwise description "d" would never be looked
    // up and its bad contents would go unnoticed.
    const std::string match =
        "<ComponentDefinitions><SubComponent><SubComponentType>'TEST'</SubComponentType>"
        "<ProcessCodeMatch><thng>'raPI'</thng><ProcessCodeDescriptionID>d</ProcessCodeDescriptionID></ProcessCodeMatch>"
        "</SubComponent>";
    // The first case names a description that is not there. The next three have one with a value
    // that cannot be used: a count that is no number, a negative size and an unknown family. The
    // last fails on the root element before any matching.
    const struct {
        const char* what;
        std::string text;
        long code;
    } cases[] = {
        {"missing description", match + "</ComponentDefinitions>", kOrvantaBadDefinition},
        {"bad count",
         match +
             "<ProcessCodeDescription ID='d'><States> many </States></ProcessCodeDescription></ComponentDefinitions>",
         kOrvantaBadDefinition},
        {"negative size",
         match +
             "<ProcessCodeDescription "
             "ID='d'><ExternalReq><theSize>-4</theSize></ExternalReq></ProcessCodeDescription></ComponentDefinitions>",
         kOrvantaBadDefinition},
        {"bad family",
         match + "<ProcessCodeDescription "
                 "ID='d'><ProcessorFamily>z80</ProcessorFamily></ProcessCodeDescription></ComponentDefinitions>",
         kOrvantaBadDefinition},
        {"wrong root", "<Other/>", kOrvantaXMLUnexpected},
    };
    for (const auto& c : cases) {
        const orXML::CXMLElement root = Parse(c.text);
        orvanta::ProcessCodeSelection selection;
        // A mark that must survive the call: a refused description leaves the caller's selection
        // as it was.
        selection.states = 77;
        std::string error;
        // The text stands in the place of the defaults and there is no product document, so a null
        // there is accepted.
        EXPECT_EQ(orvanta::SelectProcessCode(root, nullptr, OUFourCC("TEST"), orvanta::kHostRealTimeNative, "Linux", 0,
                                             selection, &error),
                  c.code)
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(selection.states, 77) << c.what;
    }
}

}  // namespace
