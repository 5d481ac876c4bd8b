/*
 * Covers presets and the data sets they hold, mainly who owns what after a copy. A preset deletes
 * its data sets, and a data set owns its plug-in specific records through raw pointers, so the
 * tests destroy or change one side and then inspect the other. A data set also points back to its
 * preset without owning it. The table-driven part starts from two equal data sets, changes one
 * field and checks whether the comparison notices.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CPresetInfo.h"
#include "sPresetData.h"

namespace {

// The record is allocated with new because the data set that receives the pointer takes ownership
// of it. A caller that does not hand it over has to delete it.
sPluginSpecific* Specific(const char* name, const char* value) {
    auto* record = new sPluginSpecific;
    OCFixedStringPair<63, 127> pair;
    pair.first = name;
    pair.second = value;
    record->GetDescriptorMap().push_back(pair);
    return record;
}

// The returned pointer refers to text inside the record and is valid only while that record lives
// unchanged. The record must have at least one pair, since at() throws on an empty map.
const char* FirstName(const sPluginSpecific* record) { return record->GetDescriptorMap().at(0).first.c_str(); }

TEST(PresetInfo, TextSettersCutAtTheFieldCapacity) {
    CPresetInfo preset;
    // 20 characters are given and 15 remain.
    preset.SetPresetVersion("01234567890123456789");
    EXPECT_STREQ(preset.GetPresetVersion().c_str(), "012345678901234");
    // Null is accepted and empties the field.
    preset.SetPresetVersion(nullptr);
    EXPECT_TRUE(preset.GetPresetVersion().empty());

    // Longer than the 511, 63 and 127 characters that the fields below can hold, so one text tests
    // each cut.
    const std::string longText(600, 'm');
    preset.SetShellMessage(longText.c_str());
    EXPECT_EQ(preset.GetShellMessage().size(), 511);
    preset.SetPluginVersion(longText.c_str());
    EXPECT_EQ(preset.GetPluginVersion().size(), 63);
    preset.SetInfoString(longText.c_str());
    EXPECT_EQ(preset.GetInfoString().size(), 127);
    preset.SetActiveSetup("setA");
    EXPECT_STREQ(preset.GetActiveSetup().c_str(), "setA");
    // The text is cut twice: from 600 to 255 characters by the temporary string, then to 127 by
    // the field.
    preset.SetPresetName(OCFixedString<255>(longText.c_str()));
    EXPECT_EQ(preset.GetPresetName().size(), 127);
}

TEST(PresetInfo, FlagsAreBitNumbersChangedOneAtATime) {
    CPresetInfo preset;
    preset.SetFlag(ePresetModified, true);
    preset.SetFlag(ePresetFromFile, true);
    EXPECT_TRUE(preset.GetFlag(ePresetModified));
    EXPECT_TRUE(preset.GetFlag(ePresetFromFile));
    EXPECT_FALSE(preset.GetFlag(ePresetFactory));
    // Clearing one flag must not disturb the other, which the next two checks confirm.
    preset.SetFlag(ePresetModified, false);
    EXPECT_FALSE(preset.GetFlag(ePresetModified));
    EXPECT_TRUE(preset.GetFlag(ePresetFromFile));
    // The cast reaches the top bit of a 32-bit word, and the flag set earlier has to survive.
    preset.SetFlag(static_cast<EPresetInfoFlags>(31), true);
    EXPECT_TRUE(preset.GetFlag(static_cast<EPresetInfoFlags>(31)));
    EXPECT_TRUE(preset.GetFlag(ePresetFromFile));
}

TEST(PresetInfo, CopiesOwnCopiesOfTheirDataSets) {
    auto preset = std::make_unique<CPresetInfo>();
    preset->SetGenericType(OUFourCC("RI2_"));
    preset->SetResID(1000);
    // The data set is given its preset as owner, then handed to that same preset, which deletes it
    // later. It must not be deleted here.
    auto* data = new sPresetData(preset.get());
    data->realWorldValues = {-12.0, 3.5};
    preset->SetPresetData(data);
    CPresetInfo copy(*preset);
    // The original goes before the copy is inspected, so a shared data set would now be a dangling
    // pointer.
    preset.reset();  // deletes the original's data set
    ASSERT_EQ(copy.GetPresetDataVec()->size(), 1u);
    const sPresetData* copied = copy.GetPresetDataVec()->at(0);
    // Copying a preset redirects the owner of the copied data set to the new preset. Copying a
    // data set by itself keeps the old owner, as a later test shows.
    EXPECT_EQ(copied->owner, &copy);
    EXPECT_EQ(copied->realWorldValues[1], 3.5);
    EXPECT_EQ(copy.GetGenericType(), OUFourCC("RI2_"));
    EXPECT_EQ(copy.GetResID(), 1000);
}

class PresetData : public testing::Test {
protected:
    // Serves only as an address for the data sets to point back to. They are not added to it, so
    // it does not delete them as well.
    CPresetInfo owner;
};

TEST_F(PresetData, ConstructionGivesTheDocumentedStartValues) {
    const sPresetData data(&owner);
    EXPECT_EQ(data.headerValue1, -1);
    EXPECT_EQ(data.headerValue2, -1);
    EXPECT_EQ(data.GetNumPluginSpecific(), 0ul);
    EXPECT_EQ(data.GetNumParametersData(), 0ul);
    EXPECT_STREQ(data.pluginSpecificXML.GetName().c_str(), "PluginSpecificXMLData");
    EXPECT_EQ(data.pluginSpecificXML.GetText(), "");
    EXPECT_EQ(data.owner, &owner);
}

TEST_F(PresetData, CopyOwnsNewRecordsAndSharesTheOwner) {
    sPresetData source(&owner);
    source.pluginSpecific = {Specific("a", "1"), Specific("b", "2")};
    source.dataText = "set one";
    source.realWorldValues = {1.0, 2.0};
    source.pluginSpecificXML.AddChild("Child")->SetText("x");
    {
        // The copy lives only within this inner block, so its destructor runs before the source's
        // records are read again below.
        const sPresetData copy(source);
        ASSERT_EQ(copy.GetNumPluginSpecific(), 2ul);
        // The pointers must differ; with a shared record, both data sets would delete the same
        // object.
        EXPECT_NE(copy.pluginSpecific[0], source.pluginSpecific[0]);
        EXPECT_STREQ(FirstName(copy.pluginSpecific[1]), "b");
        EXPECT_STREQ(copy.dataText.c_str(), "set one");
        EXPECT_EQ(copy.owner, &owner);
        EXPECT_TRUE(sPresetData::IsSameData(copy, source));
    }
    // The copy's destruction left the source's records alone.
    EXPECT_STREQ(FirstName(source.pluginSpecific[0]), "a");
    EXPECT_STREQ(FirstName(source.pluginSpecific[1]), "b");
}

TEST_F(PresetData, AssignmentReplacesTheRecordsWithCopies) {
    sPresetData target(&owner);
    // Three records are replaced by one, so the assignment has to release the old ones as well as
    // shorten the list.
    target.pluginSpecific = {Specific("x", "1"), Specific("y", "2"), Specific("z", "3")};
    sPresetData source(nullptr);
    source.pluginSpecific = {Specific("only", "1")};
    source.headerValue1 = 4;
    target = source;
    ASSERT_EQ(target.GetNumPluginSpecific(), 1ul);
    EXPECT_NE(target.pluginSpecific[0], source.pluginSpecific[0]);
    EXPECT_STREQ(FirstName(target.pluginSpecific[0]), "only");
    EXPECT_EQ(target.headerValue1, 4);
    // The owner is copied along with the other fields, even when it is null.
    EXPECT_EQ(target.owner, nullptr);

    // Remembers the address, because self-assignment must keep the very same record. Deleting the
    // records first and copying afterwards would read freed memory.
    sPluginSpecific* const kept = target.pluginSpecific[0];
    sPresetData& self = target;
    target = self;
    ASSERT_EQ(target.GetNumPluginSpecific(), 1ul);
    EXPECT_EQ(target.pluginSpecific[0], kept);
}

TEST_F(PresetData, NullRecordsCopyAsNullAndAreSkippedWhenReleased) {
    sPresetData source(&owner);
    // Nulls stand before and after a real record, so copying and releasing have to continue past
    // them and keep the positions.
    source.pluginSpecific = {nullptr, Specific("a", "1"), nullptr};
    const sPresetData copy(source);
    ASSERT_EQ(copy.GetNumPluginSpecific(), 3ul);
    EXPECT_EQ(copy.pluginSpecific[0], nullptr);
    EXPECT_STREQ(FirstName(copy.pluginSpecific[1]), "a");
    EXPECT_EQ(copy.pluginSpecific[2], nullptr);

    sPresetData assigned(&owner);
    assigned = source;
    EXPECT_EQ(assigned.pluginSpecific[0], nullptr);
    // Two nulls at the same position count as equal.
    EXPECT_TRUE(sPresetData::IsSameData(assigned, source));

    source.ClearPluginSpecific();
    EXPECT_EQ(source.GetNumPluginSpecific(), 0ul);
}

TEST_F(PresetData, NullRecordEqualsOnlyNull) {
    sPresetData a(&owner);
    sPresetData b(&owner);
    a.pluginSpecific = {nullptr};
    b.pluginSpecific = {Specific("a", "1")};
    // Both orders are tried because the null may be on either side, and neither order may
    // dereference it.
    EXPECT_FALSE(sPresetData::IsSameData(a, b));
    EXPECT_FALSE(sPresetData::IsSameData(b, a));
    b.ClearPluginSpecific();
    b.pluginSpecific = {nullptr};
    EXPECT_TRUE(sPresetData::IsSameData(a, b));
}

struct SameDataCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*change)(sPresetData&);
    bool same;
};

class PresetSameData : public testing::TestWithParam<SameDataCase> {};

TEST_P(PresetSameData, ComparesTheDocumentedFieldsOnly) {
    sPresetData base(nullptr);
    base.realWorldValues.assign(26, 1.5);
    base.pluginSpecific = {Specific("a", "1")};
    base.pluginSpecificXML.SetAttribute("k", "v");
    // Starts as a full copy, so the change applied next is the only difference between the two.
    sPresetData other(base);
    GetParam().change(other);
    EXPECT_EQ(sPresetData::IsSameData(base, other), GetParam().same) << GetParam().name;
    // The comparison has to give the same answer in both directions.
    EXPECT_EQ(sPresetData::IsSameData(other, base), GetParam().same) << GetParam().name;
}

// The number values and the records follow different rules. A 27th value after the 26 common ones
// is ignored, while an additional record makes the sets differ. Index 25 is the last of the common
// values, so the comparison must reach it. A NaN must count as a difference too, which a check of
// the form "distance greater than a limit" would miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetSameData,
    testing::Values(
        SameDataCase{"identical", [](sPresetData&) {}, true},
        SameDataCase{"one more value", [](sPresetData& d) { d.realWorldValues.push_back(9.0); }, true},
        SameDataCase{"value differs", [](sPresetData& d) { d.realWorldValues[25] = 2.0; }, false},
        SameDataCase{"NaN value", [](sPresetData& d) { d.realWorldValues[0] = NAN; }, false},
        SameDataCase{"header 1", [](sPresetData& d) { d.headerValue1 = 0; }, false},
        SameDataCase{"header 2", [](sPresetData& d) { d.headerValue2 = 0; }, false},
        SameDataCase{"one more record", [](sPresetData& d) { d.pluginSpecific.push_back(Specific("a", "1")); }, false},
        SameDataCase{"record differs", [](sPresetData& d) { d.pluginSpecific[0]->GetDescriptorMap()[0].second = "2"; },
                     false},
        SameDataCase{"XML text", [](sPresetData& d) { d.pluginSpecificXML.SetText("t"); }, false},
        SameDataCase{"XML flag", [](sPresetData& d) { d.pluginSpecificXML.SetFlag(1); }, false},
        SameDataCase{"XML attribute", [](sPresetData& d) { d.pluginSpecificXML.SetAttribute("k", "w"); }, false},
        SameDataCase{"XML child", [](sPresetData& d) { d.pluginSpecificXML.AddChild("c"); }, false},
        SameDataCase{"untested fields",
                     [](sPresetData& d) {
                         d.numParametersData = 27;
                         d.wordValues = {1};
                         d.recordValues.resize(2);
                         d.controlData.resize(1);
                         d.dataText = "other";
                         d.extraValue = 5;
                         // The address is not a real object; it shows that neither the comparison
                         // nor the destructor follows the owner pointer.
                         d.owner = reinterpret_cast<CPresetInfo*>(0x10);
                     },
                     true}));

TEST(PresetSameData, NestedXMLChildrenAreCompared) {
    sPresetData a(nullptr);
    // The text sits two levels down. After the change the outer children still agree in their own
    // name and text, so only a comparison that descends can find the difference.
    a.pluginSpecificXML.AddChild("Outer")->AddChild("Inner")->SetText("1");
    sPresetData b(a);
    EXPECT_TRUE(sPresetData::IsSameData(a, b));
    b.pluginSpecificXML.GetChild(0)->GetChild(0)->SetText("2");
    EXPECT_FALSE(sPresetData::IsSameData(a, b));
}

TEST(PresetControlData, CopiesTakeNameAndValues) {
    sPresetControlData source;
    EXPECT_TRUE(source.controlName.empty());
    source.controlName = "Threshold";
    source.controlValue1 = 1;
    source.controlValue2 = -2;
    source.controlValue3 = 3;
    const sPresetControlData copy(source);
    sPresetControlData assigned;
    assigned = source;
    // One address is const and the other is not; the cast gives both the same type, which the
    // braced list needs.
    for (const sPresetControlData* c : {&copy, static_cast<const sPresetControlData*>(&assigned)}) {
        EXPECT_STREQ(c->controlName.c_str(), "Threshold");
        EXPECT_EQ(c->controlValue1, 1);
        EXPECT_EQ(c->controlValue2, -2);
        EXPECT_EQ(c->controlValue3, 3);
    }
}

}  // namespace
