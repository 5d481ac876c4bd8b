/*
 * Checks records that are filled from XML elements, along with the maps built from attributes. A
 * helper builds an information tree in memory, which the plug-in record reads, copies and writes
 * out again, reporting failure through its validity and error code. The map tests cover
 * replacement on assignment, repeated keys and the choice of attributes that become numeric IDs.
 * The final test covers the text form of an element's attributes.
 */
#include <string>

#include <gtest/gtest.h>

#include "CMapAttrib.h"
#include "COrvantaInfo.h"
#include "CXMLElement.h"
#include "OrvantaErrors.h"

namespace {

// The element tree of the plug-in information resource.
orXML::CXMLElement InfoTree() {
    orXML::CXMLElement root("PluginInfoDefault", "");
    // The surrounding spaces are deliberate input: the reading test expects the name without them.
    root.AddChild("FileName")->SetText(" PluginInfoDefault.xml ");
    orXML::CXMLElement* versions = root.AddChild("Versions");
    versions->AddChild("APIVersion")->SetText("3.14");
    versions->AddChild("InternalVersion")->SetText("9.11");
    root.AddChild("DynamicPluginLibName")->SetText("OrvantaLib 7.1.dll");
    root.AddChild("DynamicPluginLibRelativeLevel")->SetText("1");
    orXML::CXMLElement* company = root.AddChild("CompanyInfo");
    // Order matters, because the tests address the resulting list by index.
    for (const char* text : {"www.example.com", "+1 555 0100", "+1 555 0101"})
        company->AddChild("string")->SetText(text);
    return root;
}

TEST(PluginInfo, ReadsTheInformationResource) {
    const orXML::CXMLElement tree = InfoTree();
    COrvantaInfo info;
    // A new record is not valid until a tree has been read successfully.
    EXPECT_FALSE(info.IsValid());
    info.ReadFromXML(&tree);
    EXPECT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetVersion(), 3.14);
    EXPECT_EQ(info.GetInternalVersion(), 9.11);
    EXPECT_EQ(info.GetRelativeLevel(), 1);
    EXPECT_STREQ(info.GetText(COrvantaInfo::eFileName).c_str(), "PluginInfoDefault.xml");
    EXPECT_STREQ(info.GetText(COrvantaInfo::eLibraryName).c_str(), "OrvantaLib 7.1.dll");
    ASSERT_EQ(info.GetTextList().size(), 3u);
    EXPECT_STREQ(info.GetTextList()[2].c_str(), "+1 555 0101");
}

TEST(PluginInfo, RefusesAnotherTreeOrBadNumbers) {
    COrvantaInfo info;
    info.ReadFromXML(nullptr);
    EXPECT_EQ(info.GetError(), kOrvantaXMLUnexpected);
    orXML::CXMLElement tree = InfoTree();
    // The text begins with a digit but is not a number as a whole. The version has to stay 0
    // instead of becoming 3.
    tree.FindChild("Versions")->FindChild("APIVersion")->SetText("3.x");
    COrvantaInfo bad;
    bad.ReadFromXML(&tree);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(bad.GetError(), kOrvantaBadDefinition);
    EXPECT_EQ(bad.GetVersion(), 0.0);
}

TEST(PluginInfo, CopiesOwnTheirTextsAndSelfAssignmentKeepsEverything) {
    const orXML::CXMLElement tree = InfoTree();
    COrvantaInfo source;
    source.ReadFromXML(&tree);
    COrvantaInfo copy(source);
    COrvantaInfo assigned;
    assigned = source;
    // Reading null sets an error code but leaves the texts in place, so the source's list can
    // still be compared below.
    source.ReadFromXML(nullptr);  // changes the source's code only
    for (const COrvantaInfo* c : {&copy, &assigned}) {
        EXPECT_TRUE(c->IsValid());
        ASSERT_EQ(c->GetTextList().size(), 3u);
        // Compares addresses, not characters: equal pointers would mean that the copy shares the
        // source's storage.
        EXPECT_NE(c->GetTextList()[0].c_str(), source.GetTextList()[0].c_str());
        EXPECT_STREQ(c->GetTextList()[0].c_str(), "www.example.com");
    }
    COrvantaInfo& self = copy;
    // Self-assignment must not release texts that it is about to copy.
    copy = self;
    EXPECT_STREQ(copy.GetText(COrvantaInfo::eLibraryName).c_str(), "OrvantaLib 7.1.dll");
    EXPECT_EQ(copy.GetTextList().size(), 3u);
    EXPECT_EQ(copy.GetVersion(), 3.14);
}

TEST(PluginInfo, DeletingThroughEitherBaseDestroysTheWholeRecord) {
    const orXML::CXMLElement tree = InfoTree();
    COrvantaInfo* first = new COrvantaInfo;
    first->ReadFromXML(&tree);
    COrvantaInfo* second = new COrvantaInfo(*first);
    // The two bases lie at different places in the object, so each delete relies on a virtual
    // destructor to reach the complete record. Two records are needed because an object can be
    // deleted only once.
    delete static_cast<CXMLable*>(first);
    delete static_cast<OUValidatable*>(second);  // ASan reports a partial destruction
}

TEST(PluginInfo, WritesATreeItReadsBack) {
    const orXML::CXMLElement tree = InfoTree();
    COrvantaInfo source;
    source.ReadFromXML(&tree);
    EXPECT_EQ(source.WriteToXML(nullptr), nullptr);
    // Starts without a name or children, so what is read back below was put there by the write.
    orXML::CXMLElement written;
    EXPECT_EQ(source.WriteToXML(&written), &written);
    // The number has to return to its short text, without extra digits from the binary fraction.
    EXPECT_EQ(written.FindChild("Versions")->FindChild("APIVersion")->GetText(), "3.14");
    COrvantaInfo reread;
    reread.ReadFromXML(&written);
    EXPECT_TRUE(reread.IsValid());
    EXPECT_EQ(reread.GetVersion(), 3.14);
    EXPECT_EQ(reread.GetTextList().size(), 3u);
}

TEST(MapAttrib, AssignmentLeavesExactlyTheSourceEntries) {
    orXML::CMapAttrib two;
    two.MapName() = "two";
    two.Entries()[OCFixedString<63>("a")] = 1;
    two.Entries()[OCFixedString<63>("b")] = 2;
    orXML::CMapAttrib five;
    // The key "a" is in both maps with different values. After the assignment it must hold 1, not
    // 9, and the four other keys must be gone.
    for (const char* key : {"a", "c", "d", "e", "f"}) five.Entries()[OCFixedString<63>(key)] = 9;
    five = two;
    EXPECT_STREQ(five.MapName().c_str(), "two");
    ASSERT_EQ(five.Entries().size(), 2u);
    EXPECT_EQ(five.Entries().at(OCFixedString<63>("a")), 1);
    orXML::CMapAttrib& self = five;
    five = self;
    EXPECT_EQ(five.Entries().size(), 2u);
    const orXML::CMapAttrib copy(two);
    EXPECT_STREQ(copy.MapName().c_str(), "two");
    EXPECT_EQ(copy.Entries().size(), 2u);
}

TEST(MapAttrib, MultiMapKeepsEveryEntryOfARepeatedKey) {
    orXML::CMultiMapAttrib source;
    source.Entries().insert({OCFixedString<63>("k"), 1});
    // The same key with another value; a plain map would refuse this insertion and keep only 1.
    source.Entries().insert({OCFixedString<63>("k"), 2});
    source.Entries().insert({OCFixedString<63>("m"), 3});
    const orXML::CMultiMapAttrib copy(source);
    EXPECT_EQ(copy.Entries().count(OCFixedString<63>("k")), 2u);
    orXML::CMultiMapAttrib assigned;
    assigned = source;
    EXPECT_EQ(assigned.Entries().size(), 3u);
}

TEST(MapAttrib, IDsComeFromTheNumericAttributesOfAnElement) {
    const orXML::CMapIDs none;
    EXPECT_TRUE(none.Entries().empty());
    EXPECT_TRUE(none.MapName().empty());
    orXML::CXMLElement element("PageIDs", "");
    element.SetAttribute("Gain", "12");
    element.SetAttribute("Knee", "-3");
    // This attribute and the next yield no entry: one is not a number, and 99999999999 exceeds the
    // 32-bit maximum of 2147483647. Four attributes therefore give two IDs, and the oversized one
    // is left out instead of being clamped.
    element.SetAttribute("Label", "text");
    element.SetAttribute("Big", "99999999999");
    orXML::CMapIDs ids(&element);
    EXPECT_STREQ(ids.MapName().c_str(), "PageIDs");
    ASSERT_EQ(ids.Entries().size(), 2u);
    EXPECT_EQ(ids.Entries().at(OCFixedString<63>("Knee")), -3);
    orXML::CMapIDs copy(ids);
    orXML::CMapIDs assigned;
    assigned = ids;
    EXPECT_EQ(copy.Entries().size(), 2u);
    EXPECT_EQ(assigned.Entries().at(OCFixedString<63>("Gain")), 12);
}

TEST(XMLElement, AttribStringReplacesTheWholeTarget) {
    orXML::CXMLElement element("E", "");
    element.SetAttribute("ID", "0");
    // Filled with 1000 characters so that leftover text would show if the call appended or
    // overwrote only the beginning.
    std::string out(1000, 'x');
    element.GetAttribString(out);
    EXPECT_EQ(out, "ID=\"0\"");
    orXML::CXMLElement bare("E", "");
    bare.GetAttribString(out);
    EXPECT_EQ(out, "");
}

}  // namespace
