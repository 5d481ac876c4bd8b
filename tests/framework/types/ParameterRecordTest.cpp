/*
 * Exercises a parameter record whose scale runs from -48 to 0 and whose conversions and display
 * text come from three callbacks. A setup's state sits in the value array at the setup's index and
 * its real-world value two slots further on, so the tests write those slots directly, call an
 * update method and compare the slots or the result. The forward conversion counts its calls in a
 * shared counter, which the fixture resets, so a test can tell a recomputed value from a kept one.
 * The last two tests turn to the scale record and the bit vector alone.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "sCONTROL_PARAM.h"

namespace {

// The callbacks receive only a number and the scale, so the count has to live outside the fixture.
int stateToRealWorldCalls = 0;

// A linear scale from minimum (state 0) to maximum (state 1000).
double LinearStateToRealWorld(double state, sSCALE_INFO* scale) {
    ++stateToRealWorldCalls;
    // With the fixture's scale, state 500 gives -48 + 0.5 * 48 = -24 and state 750 gives -12.
    return scale->minimum + state / 1000.0 * (scale->maximum - scale->minimum);
}
double LinearRealWorldToState(double realWorld, sSCALE_INFO* scale) {
    // The scale's two ends must differ, since their distance is the divisor.
    return (realWorld - scale->minimum) / (scale->maximum - scale->minimum) * 1000.0;
}
// Appends "<state>|<realWorld>" so that a test sees what it was given and what stood before.
void AppendValues(double state, double realWorld, OCFixedStringBase& text) {
    text << static_cast<long>(state) << "|" << static_cast<long>(realWorld);
}

class ParameterRecord : public testing::Test {
protected:
    void SetUp() override {
        stateToRealWorldCalls = 0;
        param.scaleInfo.minimum = -48.0;
        param.scaleInfo.maximum = 0.0;
        param.stateToRealWorldFn = LinearStateToRealWorld;
        param.realWorldToStateFn = LinearRealWorldToState;
        param.displayFunction = AppendValues;
    }
    sCONTROL_PARAM param;
};

TEST_F(ParameterRecord, RealWorldThatStillMapsOntoTheStateIsKept) {
    // The stored -24 converts back to state 500, so the pair already agrees and the forward
    // function is not called.
    param.value[eSetupB] = 500.0;
    param.value[eSetupB + 2] = -24.0;
    EXPECT_EQ(param.UpdateRealWorldFromState(eSetupB), -24.0);
    EXPECT_EQ(stateToRealWorldCalls, 0);

    param.value[eSetupB] = 750.0;  // no longer matches
    EXPECT_EQ(param.UpdateRealWorldFromState(eSetupB), -12.0);
    EXPECT_EQ(stateToRealWorldCalls, 1);
    EXPECT_EQ(param.value[eSetupA + 2], 0.0);  // the other setup is untouched

    param.value[eSetupA] = NAN;  // a NaN never matches: recomputed (to NaN)
    EXPECT_TRUE(std::isnan(param.UpdateRealWorldFromState(eSetupA)));
}

TEST_F(ParameterRecord, StateFromRealWorldIsNeitherClampedNorRounded) {
    // (-60 + 48) / 48 * 1000 is exactly -250, so the comparison needs no tolerance.
    param.value[eSetupA + 2] = -60.0;  // below the scale's minimum
    EXPECT_EQ(param.UpdateStateFromRealWorld(eSetupA), -250.0);
    EXPECT_EQ(param.value[eSetupA], -250.0);
    EXPECT_EQ(param.RealWorldToState(-60.0), -250.0);
}

TEST_F(ParameterRecord, MissingFunctionsLeaveValuesAlone) {
    // This record has no callbacks. Conversions then return 0 whatever the state, and the update
    // methods return what is already stored.
    sCONTROL_PARAM bare;
    bare.value[eSetupA] = 300.0;
    bare.value[eSetupA + 2] = -7.5;
    EXPECT_EQ(bare.StateToRealWorld(0.0), 0.0);
    EXPECT_EQ(bare.StateToRealWorld(1000.0), 0.0);
    EXPECT_EQ(bare.UpdateStateFromRealWorld(eSetupA), 300.0);
    EXPECT_EQ(bare.UpdateRealWorldFromState(eSetupA), -7.5);
    bare.valueString = "kept";
    bare.UpdateValueString(eSetupA);
    OCFixedString<15> text("untouched");
    bare.TranslateValueString(500.0, text);
    EXPECT_STREQ(bare.valueString.c_str(), "kept");
    EXPECT_STREQ(text.c_str(), "untouched");
}

TEST_F(ParameterRecord, SetRealWorldAndUpdateAlwaysMarksTheParameter) {
    param.SetRealWorldAndUpdate(-12.0, eSetupA);
    EXPECT_EQ(param.value[eSetupA], 750.0);
    EXPECT_EQ(param.updateFlag, 3);
    // Cleared by hand so that the second call has to set the mark again, although it brings the
    // same value.
    param.updateFlag = 0;
    param.SetRealWorldAndUpdate(-12.0, eSetupA);  // unchanged value
    EXPECT_EQ(param.updateFlag, 3);
}

TEST_F(ParameterRecord, ValueStringIsClearedUnlessFlagBit8IsSet) {
    param.value[eSetupA] = 250.0;
    param.value[eSetupA + 2] = -36.0;
    param.valueString = "old ";
    param.UpdateValueString(eSetupA);
    EXPECT_STREQ(param.valueString.c_str(), "250|-36");

    // 0x100 has only bit 8 set. The display callback appends in both cases; the bit decides
    // whether the old text is removed first.
    param.flags.SetWord(0x100);
    param.valueString = "old ";
    param.UpdateValueString(eSetupA);
    EXPECT_STREQ(param.valueString.c_str(), "old 250|-36");
}

TEST_F(ParameterRecord, TranslateValueStringHandsStateAndItsRealWorldValue) {
    OCFixedString<31> text("x");
    param.TranslateValueString(500.0, text);
    EXPECT_STREQ(text.c_str(), "x500|-24");  // the member itself does not clear
}

TEST_F(ParameterRecord, GetValueStringCutsAtTheTargetCapacity) {
    param.valueString = "0123456789abcdefghij";
    // The source has 20 characters and the target room for 15, so the last five are dropped.
    OCFixedString<15> shortTarget("previous");
    param.GetValueString(shortTarget);
    EXPECT_STREQ(shortTarget.c_str(), "0123456789abcde");
    // Source and target are the same string here, which must come through unchanged.
    param.GetValueString(param.valueString);
    EXPECT_STREQ(param.valueString.c_str(), "0123456789abcdefghij");
}

TEST_F(ParameterRecord, SetupsOutsideAAndBReachNothing) {
    // Guard values around the per-setup arrays show any stray read or write.
    param.value[0] = 100.0;
    param.value[1] = 200.0;
    param.value[2] = -1.0;
    param.value[3] = -2.0;
    param.disabledMode[0] = 5;
    param.disabledMode[1] = 6;
    param.valueString = "text";
    // 2 and -1 would land inside the array if used as plain indexes: setup 2 would take value[2],
    // setup A's real-world value, as its state, and setup -1 would take value[1] as its real-world
    // value.
    for (long raw : {-1L, 2L, 3L, 1000L}) {
        const auto setup = static_cast<EPluginSetup>(raw);
        EXPECT_EQ(param.GetDisabledMode(setup), 0);
        EXPECT_EQ(param.UpdateRealWorldFromState(setup), 0.0);
        EXPECT_EQ(param.UpdateStateFromRealWorld(setup), 0.0);
        param.SetRealWorldAndUpdate(-30.0, setup);
        param.UpdateValueString(setup);
    }
    EXPECT_EQ(param.value[0], 100.0);
    EXPECT_EQ(param.value[1], 200.0);
    EXPECT_EQ(param.value[2], -1.0);
    EXPECT_EQ(param.value[3], -2.0);
    // A refused setup does not mark the parameter for update either.
    EXPECT_EQ(param.updateFlag, 0);
    EXPECT_STREQ(param.valueString.c_str(), "text");
    EXPECT_EQ(param.GetDisabledMode(eSetupB), 6);
}

TEST_F(ParameterRecord, AccessorsReadTheFields) {
    param.numStates = 1001;
    param.stateStep = 0.1;
    param.currentImage = 1;
    param.scaleType = "DynaraScale";
    param.type = eParamTypeRealWorld;
    param.flags.SetWord(0x102);
    EXPECT_EQ(param.GetNumStates(), 1001);
    EXPECT_EQ(param.GetStateStep(), 0.1);
    EXPECT_EQ(param.GetCurrentImageIndex(), 1);
    param.SetCurrentImage(0);
    EXPECT_EQ(param.currentImage, 0);
    EXPECT_STREQ(param.GetScaleType().c_str(), "DynaraScale");
    EXPECT_EQ(param.GetType(), eParamTypeRealWorld);
    EXPECT_EQ(param.GetFlags().Word(), 0x102ul);
    EXPECT_TRUE(param.GetFlags().Test(eParamFlagNotSavable));
}

TEST(ScaleInfo, CopiesOwnTheirVectors) {
    sSCALE_INFO source;
    source.minimum = -96.0;
    source.invResolution = 10.0;
    source.auxValues1 = {1.0, 2.0};
    source.auxValues2 = {3.0};
    sSCALE_INFO copy(source);
    sSCALE_INFO assigned;
    assigned = source;
    source.auxValues1[0] = 99.0;
    EXPECT_EQ(copy.auxValues1[0], 1.0);
    EXPECT_EQ(assigned.auxValues1[0], 1.0);
    EXPECT_EQ(assigned.auxValues2, std::vector<double>{3.0});
    EXPECT_EQ(assigned.minimum, -96.0);
    EXPECT_EQ(copy.invResolution, 10.0);
    sSCALE_INFO& self = assigned;
    // Self-assignment must not empty the vectors before they are copied.
    assigned = self;
    EXPECT_EQ(assigned.auxValues1.size(), 2u);
}

TEST(BitVector, BitNumbersOutsideTheWordAddressNothing) {
    TBitVector<unsigned long> bits;
    bits.Set(31);
    // A bit number reduced modulo 32 would set bit 0 here and bit 8 for 1000; the word below shows
    // neither.
    bits.Set(32);
    bits.Set(1000);
    EXPECT_EQ(bits.Word(), 0x80000000ul);
    EXPECT_TRUE(bits.Test(31));
    EXPECT_FALSE(bits.Test(32));
    bits.Clear(31);
    EXPECT_EQ(bits.Word(), 0ul);
}

}  // namespace
