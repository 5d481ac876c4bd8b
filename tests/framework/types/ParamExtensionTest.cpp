/*
 * Checks who owns the data behind a parameter extension, and how registration data keeps and
 * answers for its fields. Extensions share a raw data pointer and leave deletion to the caller,
 * which a count of live objects makes visible. Registration data combines an image rectangle,
 * window pointers, a value range and a word of type bits. Copies must carry all of these, and type
 * queries read the bits together with the caller's key modifiers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OCParamExtension.h"
#include "OCParamRegistrationData.h"

namespace {

// Counts live data objects, so that a test sees whether an extension deleted one.
class CountedData : public OCParamExtension::Data {
public:
    CountedData() { ++alive; }
    // Copies have to be counted as well, since their destructor lowers the count too. Otherwise a
    // clone would take the count down without having raised it.
    CountedData(const CountedData& other) : Data(other) { ++alive; }
    ~CountedData() override { --alive; }
    // Returns a new object that the caller must delete.
    Data* Clone() const override { return new CountedData(*this); }
    // Shared by all instances and never reset, so a test that leaves an object alive would upset
    // the counts of later ones.
    static int alive;
};
int CountedData::alive = 0;

// Overrides the type name alone, which leaves the base's own CreateData in place for the test of
// that default.
class PlainExtension : public OCParamExtension {
public:
    const char* GetExtensionType() const override { return "Plain"; }
};

TEST(ParamExtension, CopiesShareTheDataAndNeverDeleteIt) {
    CountedData* data = new CountedData;
    {
        PlainExtension first;
        EXPECT_EQ(first.GetDataPtr(), nullptr);
        first.SetDataPtr(data);
        PlainExtension second(first);
        PlainExtension third;
        third = first;
        EXPECT_EQ(second.GetDataPtr(), data);
        EXPECT_EQ(third.GetDataPtr(), data);
    }
    // Three extensions holding the pointer have just been destroyed and the object is still there.
    // Had one of them deleted it, the count would be lower and the delete below would free it
    // twice.
    EXPECT_EQ(CountedData::alive, 1);
    delete data;
    EXPECT_EQ(CountedData::alive, 0);
}

TEST(ParamExtension, PlainExtensionCreatesNoData) {
    const PlainExtension extension;
    EXPECT_EQ(extension.CreateData(), nullptr);
}

TEST(RegistrationData, ImageWindowOnlyForANonEmptyRectangle) {
    OCParamRegistrationData registration;
    EXPECT_FALSE(registration.HasImageWin());  // zero rectangle
    // Left and right are both 5, so the width is zero although the height is 10. The next
    // rectangle has the opposite fault: width 20 and height zero.
    registration.SetImageRect(OURect<short>(0, 5, 10, 5));
    EXPECT_FALSE(registration.HasImageWin());
    registration.SetImageRect(OURect<short>(10, 0, 10, 20));
    EXPECT_FALSE(registration.HasImageWin());
    registration.SetImageRect(OURect<short>(2, 63, 16, 204));
    EXPECT_TRUE(registration.HasImageWin());
    EXPECT_EQ(registration.GetImageRect(), OURect<short>(2, 63, 16, 204));
}

TEST(RegistrationData, CopyAndAssignmentTakeEveryField) {
    // Made-up addresses that are compared and not followed, so no real algorithm or text objects
    // are needed. They differ from one another, so a copy that mixed up two of the pointers would
    // fail.
    auto* alg = reinterpret_cast<cALGORITHM*>(0x1000);
    auto* label = reinterpret_cast<OCStaticText*>(0x2000);
    auto* units = reinterpret_cast<OCStaticText*>(0x3000);
    auto* value = reinterpret_cast<OCStaticText*>(0x4000);
    OCParamRegistrationData source(alg, 7);
    source.SetFixedState(250.0);
    source.SetRegisteredToUpdateController(true);
    source.SetLabelWin(label);
    source.SetUnitsWin(units);
    source.SetValueWin(value);
    source.SetValueRange(-1.0, 2.0);
    source.SetRegisterFlags(0x5);
    // GetRegisterInfo gives access to the stored record, so these writes change the source itself.
    source.GetRegisterInfo().word2 = 9;
    source.GetRegisterInfo().byte4 = 3;
    source.SetBitmapWin(OURect<short>(1, 2, 3, 4));

    const OCParamRegistrationData copy(source);
    OCParamRegistrationData assigned;
    assigned = source;
    // The cast gives both list entries the same pointer-to-const type, without which the loop's
    // list type could not be deduced.
    for (const OCParamRegistrationData* r : {&copy, static_cast<const OCParamRegistrationData*>(&assigned)}) {
        EXPECT_EQ(r->GetAlgorithm(), alg);
        EXPECT_EQ(r->GetParamID(), 7ul);
        EXPECT_EQ(r->GetFixedState(), 250.0);
        EXPECT_TRUE(r->IsRegisteredToUpdateController());
        EXPECT_EQ(r->GetLabelWin(), label);
        EXPECT_EQ(r->GetUnitsWin(), units);
        EXPECT_EQ(r->GetValueWin(), value);
        EXPECT_EQ(r->GetMinValue(), -1.0);
        EXPECT_EQ(r->GetMaxValue(), 2.0);
        EXPECT_EQ(r->GetImageRect(), OURect<short>(1, 2, 3, 4));
        // Compared with the source and not with 0x5, so the check holds whatever SetBitmapWin did
        // to the flags after they were set.
        EXPECT_EQ(r->GetRegisterFlags(), source.GetRegisterFlags());
        // GetRegisterInfo cannot be called on a const object, so the const is cast away. The test
        // just reads through it.
        EXPECT_EQ(const_cast<OCParamRegistrationData*>(r)->GetRegisterInfo().word2, 9ul);
        EXPECT_EQ(const_cast<OCParamRegistrationData*>(r)->GetRegisterInfo().byte4, 3);
    }
}

// The key-modifier flags are only read: OptionReset needs the option key, the other types
// ignore the flags; unknown types are never registered.
TEST(RegistrationData, TypeQueriesFollowTheRegistrationBitsAndReadTheModifiers) {
    OCParamRegistrationData registration;
    // A type's number is its bit position in the flag word. Two types are registered here, and the
    // rest stay off.
    registration.SetRegisterFlags((1ul << eRegisterMouseVertical) | (1ul << eRegisterOptionReset));
    bool none[8] = {};
    // Index 2 is the option key, the one modifier that OptionReset looks at.
    bool option[8] = {false, false, true, false, false, false, false, false};
    const bool optionBefore[8] = {false, false, true, false, false, false, false, false};
    struct Case {
        ERegisterType type;
        bool* modifiers;
        bool registered;
    };
    // A null modifier array is allowed: it counts as no key held, so OptionReset fails while
    // MouseVertical still succeeds. Types 40 and -1 must be refused by a range check before they
    // serve as a shift count, because shifting by a negative number is undefined.
    for (const Case& c : {Case{eRegisterMouseVertical, nullptr, true}, Case{eRegisterMouseVertical, option, true},
                          Case{eRegisterOptionReset, none, false}, Case{eRegisterOptionReset, nullptr, false},
                          Case{eRegisterOptionReset, option, true}, Case{eRegisterMouseDown, option, false},
                          Case{eRegisterImage, none, false}, Case{static_cast<ERegisterType>(40), option, false},
                          Case{static_cast<ERegisterType>(-1), option, false}}) {
        // Adds the type number to a failure message, since all the cases share one EXPECT line.
        SCOPED_TRACE(static_cast<long>(c.type));
        EXPECT_EQ(registration.IsRegisteredToType(c.type, c.modifiers), c.registered);
    }
    EXPECT_TRUE(std::equal(option, option + 8, optionBefore));
    EXPECT_TRUE(std::none_of(none, none + 8, [](bool b) { return b; }));
    // The image type was refused in the loop above. Setting a bitmap window with a non-empty
    // rectangle is enough to register it, without another call to SetRegisterFlags.
    registration.SetBitmapWin(OURect<short>(0, 0, 8, 8));
    EXPECT_TRUE(registration.IsRegisteredToType(eRegisterImage, none));
}

}  // namespace
