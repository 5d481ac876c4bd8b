// Reading parameter lists: Parent and SubComp rules on a small list, and refusal of lists the
// framework cannot use.
#include "CXMLElement.h"
#include "OrvantaErrors.h"
#include "OrvantaParameterList.h"
#include "OrvantaScales.h"
#include "OrvantaXMLDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads a list as sub-component RI2M with the framework's own scales and display functions and no
// product additions. A text that does not parse returns the parser's code before params or error
// is touched.
long Read(const std::string& text, std::vector<sCONTROL_PARAM>& params, std::string* error = nullptr) {
    orXML::CXMLElement root;
    if (const long parsed = orXML::ReadDocument(text.data(), text.size(), root); parsed != 0) return parsed;
    cALGORITHM::ScaleFunctionsMap scales;
    cALGORITHM::DisplayFunctionsMap displays;
    orvanta::AddFrameworkScales(scales);
    orvanta::AddFrameworkDisplayFunctions(displays);
    return orvanta::ReadParameterList(root, OUFourCC("RI2M"), scales, displays, params, error);
}

// Supplies the root element the reader requires, so each test writes parameters alone.
std::string List(const std::string& body) {
    return "<Parameter_List version=\"1\">\r\n" + body + "</Parameter_List>\r\n";
}

// A complete parameter that serves as the parent in these tests: a child that names ON can leave
// out its scale, flags and label.
const char* const kSwitch =
    "<Parameter Name=\"ON\"><Scale><Minimum>0</Minimum><Maximum>1</Maximum><Resolution>2</Resolution>"
    "<ScaleType>toggle</ScaleType></Scale><Flags><NotSavable/></Flags>"
    "<InitialValue Type=\"RealWorld\">0</InitialValue><Label>Sw</Label><DisplayFunction>DisplayFloat0</DisplayFunction>"
    "</Parameter>\r\n";

// The list is read as RI2M, so an element with a SubComp attribute counts only if that list
// includes RI2M.
TEST(ParameterList, ParentAndSubCompDecideWhatEachParameterGets) {
    std::vector<sCONTROL_PARAM> params;
    const std::string text =
        List(std::string(kSwitch) +
             "<Parameter Name=\"CHILD\" Parent=\"ON\">"
             "<InitialValue Type=\"RealWorld\" SubComp=\"RI2S,RI2M\">1</InitialValue></Parameter>\r\n"
             "<Parameter Name=\"OTHER\" Parent=\"ON\">"
             "<InitialValue Type=\"RealWorld\" SubComp=\"ONDS\">1</InitialValue></Parameter>\r\n"
             "<Parameter Name=\"LEVEL\"><Scale><Minimum SubComp=\"RI2S,RI2M\">-60</Minimum>"
             "<Minimum SubComp=\"ONDS,ONDM\">-96</Minimum><Maximum>+20</Maximum><Resolution>0.5</Resolution>"
             "<ScaleType> linear </ScaleType></Scale><ResetValue Type=\"state\">500</ResetValue></Parameter>\r\n");
    ASSERT_EQ(Read(text, params), 0);
    ASSERT_EQ(params.size(), 4u);
    // CHILD takes its range from ON and its initial value from its own element, which names RI2M.
    // A real-world 1 on the range 0 to 1 is state 1000.
    EXPECT_EQ(params[1].value[2], 1.0);
    EXPECT_EQ(params[1].value[0], 1000.0);
    EXPECT_STREQ(params[1].label.c_str(), "Sw");
    EXPECT_TRUE(params[1].flags.Test(eParamFlagNotSavable));
    EXPECT_STREQ(params[1].parentName.c_str(), "ON");
    // The value in OTHER is meant for ONDS alone, so it is passed over and the parent's 0 remains.
    EXPECT_EQ(params[2].value[2], 0.0);
    // Of the two minimums the one listing RI2M applies. The plus sign in "+20" and the blanks
    // around "linear" are accepted as well.
    EXPECT_EQ(params[3].scaleInfo.minimum, -60.0);
    EXPECT_EQ(params[3].scaleInfo.maximum, 20.0);
    // State 500 is halfway along the range: -60 + 80 * 0.5 = -20.
    EXPECT_EQ(params[3].value[3], -20.0);  // the reset value, as there is no initial one
    // Both ends count as states: 80 / 0.5 steps make 160, plus one.
    EXPECT_EQ(params[3].numStates, 161);
}

TEST(ParameterList, ListsTheFrameworkCannotUseAreRefusedWhole) {
    // The Scale element is left open on purpose, so that each case can add its own scale type and
    // then close it.
    const std::string scale = "<Scale><Minimum>1</Minimum><Maximum>10</Maximum><Resolution>1</Resolution>";
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"unknown scale type",
         "<Parameter Name=\"A\">" + scale + "<ScaleType>DynaraScale</ScaleType></Scale></Parameter>"},
        {"no scale type", "<Parameter Name=\"A\"/>"},
        {"number that does not read",
         "<Parameter Name=\"A\"><Scale><Minimum>-4x</Minimum><ScaleType>linear</ScaleType></Scale></Parameter>"},
        {"unknown display function",
         "<Parameter Name=\"A\">" + scale +
             "<ScaleType>linear</ScaleType></Scale><DisplayFunction>Nope</DisplayFunction></Parameter>"},
        {"unknown parent", "<Parameter Name=\"A\" Parent=\"B\"/>"},
        {"no name", "<Parameter>" + scale + "<ScaleType>linear</ScaleType></Scale></Parameter>"},
        {"logarithmic from zero",
         "<Parameter "
         "Name=\"A\"><Scale><Minimum>0</Minimum><Maximum>10</Maximum><ScaleType>logarithmic</ScaleType></Scale></"
         "Parameter>"},
        {"unknown value type",
         "<Parameter Name=\"A\">" + scale +
             "<ScaleType>linear</ScaleType></Scale><InitialValue Type=\"db\">1</InitialValue></Parameter>"},
        {"unknown flag",
         "<Parameter Name=\"A\">" + scale + "<ScaleType>linear</ScaleType></Scale><Flags><Odd/></Flags></Parameter>"},
    };
    // A valid switch comes before each bad parameter, so the refusal happens with one parameter
    // already read. The vector starts with two entries and must still have two afterwards, which
    // shows that nothing read before the error reaches the caller.
    for (const auto& c : cases) {
        std::vector<sCONTROL_PARAM> params(2);
        std::string error;
        EXPECT_EQ(Read(List(std::string(kSwitch) + c.body), params, &error), kOrvantaBadDefinition) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(params.size(), 2u) << c.what;
    }
    std::vector<sCONTROL_PARAM> params;
    // These two fail at different stages: the first is well-formed but has the wrong root, while
    // the second never closes its root and stops in the XML parser.
    EXPECT_EQ(Read("<Parameters/>", params), kOrvantaXMLUnexpected);
    EXPECT_EQ(Read("<Parameter_List>", params), kOrvantaXMLMalformed);
}

TEST(FrameworkScales, RoundToTheResolutionAndClampStates) {
    sSCALE_INFO scale;
    scale.minimum = 10.0;
    scale.maximum = 250.0;
    scale.resolution = 0.1;
    // This must stay the reciprocal of the resolution, since both describe the same step.
    scale.invResolution = 10.0;
    cALGORITHM::ScaleFunctionsMap scales;
    orvanta::AddFrameworkScales(scales);
    const sUserScaleFunctions linear = scales.at(OCFixedString<127>("linear"));
    // Unrounded this is 10 + 240 * 0.333 = 89.92, which goes to the nearest tenth. The next two
    // states lie outside 0 to 1000 and give the ends of the range.
    EXPECT_DOUBLE_EQ(linear.stateToRealWorld(333.0, &scale), 89.9);
    EXPECT_DOUBLE_EQ(linear.stateToRealWorld(-50.0, &scale), 10.0);
    EXPECT_DOUBLE_EQ(linear.stateToRealWorld(2000.0, &scale), 250.0);
    // (490 - 10) / 240 * 1000 = 2000, so a caller that needs a state within 0 to 1000 has to limit
    // it itself.
    EXPECT_DOUBLE_EQ(linear.realWorldToState(490.0, &scale), 2000.0);  // not clamped
    const sUserScaleFunctions log = scales.at(OCFixedString<127>("logarithmic"));
    // A negative value has no logarithm, so it maps to the lowest state instead of giving NaN.
    EXPECT_EQ(log.realWorldToState(-1.0, &scale), 0.0);
    cALGORITHM::DisplayFunctionsMap displays;
    orvanta::AddFrameworkDisplayFunctions(displays);
    OCFixedString<31> text;
    displays.at(OCFixedString<127>("DisplayVuHold"))(0.0, -144.0, text);
    EXPECT_STREQ(text.c_str(), "-inf");
    // Cleared so that the second text is compared on its own and not behind the "-inf".
    text.clear();
    // To one decimal -0.04 would print as "-0.0"; the display must drop the sign of a zero.
    displays.at(OCFixedString<127>("DisplayFloat1"))(0.0, -0.04, text);
    EXPECT_STREQ(text.c_str(), "0.0");
}

}  // namespace
