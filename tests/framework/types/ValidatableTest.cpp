/*
 * Checks how OUValidatable decides validity, what the defaults of CXMLable do and how the numbers
 * of OCVersion are reached. IsValid() runs the IsValidSelf() hook and also looks at the stored
 * error code, so a record is valid when the hook agrees and the code is zero. HookedRecord makes
 * both halves configurable and counts its hook calls, which lets the tests tell a refusal from a
 * reported code.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "CXMLElement.h"
#include "CXMLable.h"
#include "OCVersion.h"
#include "OUValidatable.h"

namespace {

// A record whose hook refuses, or reports a code of its own, as configured.
class HookedRecord : public OUValidatable {
public:
    explicit HookedRecord(bool agree, long codeFromHook = 0) : agrees(agree), hookCode(codeFromHook) {}

protected:
    bool IsValidSelf() const override {
        ++calls;
        // SetError() can be called from a const hook, so validation itself may leave a code
        // behind. A hookCode of zero leaves the stored code alone.
        if (hookCode != 0) SetError(hookCode);
        return agrees;
    }

public:
    bool agrees;
    long hookCode;
    mutable int calls = 0;
};

TEST(Validatable, DefaultIsValidWithCodeZero) {
    const OUValidatable v;
    // Starts at 99, so the zero read back must have been written by IsValid().
    long code = 99;
    EXPECT_TRUE(v.IsValid());
    EXPECT_TRUE(v.IsValid(code));
    EXPECT_EQ(code, 0);
}

TEST(Validatable, ErrorSetOnAConstRecordMakesItInvalid) {
    const OUValidatable v;
    v.SetError(-1);
    long code = 0;
    EXPECT_FALSE(v.IsValid());
    EXPECT_EQ(v.GetError(), -1);
    EXPECT_FALSE(v.IsValid(code));
    EXPECT_EQ(code, -1);
    ASSERT_NE(v.ErrorName(), nullptr);
    EXPECT_GT(std::strlen(v.ErrorName()), 0u);
}

TEST(Validatable, HookRunsFirstAndCanRefuseOrReport) {
    const HookedRecord refusing(false);
    EXPECT_FALSE(refusing.IsValid());
    EXPECT_EQ(refusing.calls, 1);

    // This hook agrees but stores -42, and the record is invalid all the same.
    const HookedRecord reporting(true, -42);
    long before = 7;
    EXPECT_FALSE(reporting.IsValid(before));
    EXPECT_EQ(before, 0);  // the code as it stood before the hook ran
    EXPECT_EQ(reporting.GetError(), -42);
}

TEST(Validatable, CopiesTakeOnlyTheCodeNeverTheHook) {
    HookedRecord target(false);
    const OUValidatable failing(-5);
    // Assigning through the base moves the code -5 over, while the target keeps its type and its
    // hook settings.
    static_cast<OUValidatable&>(target) = failing;
    EXPECT_EQ(target.GetError(), -5);
    target.SetError(0);
    EXPECT_FALSE(target.IsValid());  // still its own refusing hook
    EXPECT_EQ(target.calls, 1);

    // The copy is a plain OUValidatable, so the refusing hook of the temporary is gone and the
    // default one agrees.
    const OUValidatable copied(static_cast<const OUValidatable&>(HookedRecord(false)));
    EXPECT_TRUE(copied.IsValid());
}

TEST(XMLable, DefaultsReadNothingAndHandBackTheElement) {
    const CXMLable xmlable;
    EXPECT_EQ(xmlable.WriteToXML(nullptr), nullptr);
    orXML::CXMLElement element("Root", "text");
    EXPECT_EQ(xmlable.WriteToXML(&element), &element);
    EXPECT_EQ(element.GetText(), "text");
    EXPECT_EQ(element.GetNumChildren(), 0ul);
    CXMLable reader;
    // Returning normally is the whole check here, for an element and for null.
    reader.ReadFromXML(&element);
    reader.ReadFromXML(nullptr);
}

TEST(Version, NumbersAreWritableThroughTheirReferences) {
    const OCVersion zero;
    EXPECT_EQ(zero.Major() + zero.Minor() + zero.Revision() + zero.InternalStage(), 0ul);
    OCVersion v(1, 2, 3, 4);
    const OCVersion& view = v;
    EXPECT_EQ(view.Major(), 1ul);
    EXPECT_EQ(view.Minor(), 2ul);
    EXPECT_EQ(view.Revision(), 3ul);
    EXPECT_EQ(view.InternalStage(), 4ul);
    v.Major() = 7;
    v.Minor() = 8;
    v.Revision() = 9;
    v.InternalStage() = 10;
    EXPECT_EQ(view.Major(), 7ul);
    EXPECT_EQ(view.Minor(), 8ul);
    EXPECT_EQ(view.Revision(), 9ul);
    EXPECT_EQ(view.InternalStage(), 10ul);
}

}  // namespace
