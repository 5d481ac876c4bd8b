/*
 * Checks the words that ComputeLevelerWords and ComputeDynamicsWords derive from settings at 48000
 * Hz against worked numbers. The tests for these start from one of two settings builders, change
 * the fields under study and read the words back by index, with Dynamics and Word wrapping the
 * call and the index shift for the dynamics half. Further tests call SplitGainMantissaShift
 * directly and have WriteDynaraWords lay words out in memory. No state is shared between the
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DynaraDynamicsCoefs.h"
#include "DynaraLevelerCoefs.h"
#include "NativeWordForms.h"
#include "SplitGainMantissaShift.h"

namespace {

using dynara_test::DbToGain;

// The settings of the worked example: 48000 Hz, second edition, every switch off.
DynaraLevelerSettings WorkedLeveler() {
    DynaraLevelerSettings s;
    s.envelopeAttackMs = 71.4;
    s.envelopeReleaseMs = 612.8;
    s.gainAttackMs = 100.0;
    s.gainReleaseMs = 2161.2;
    s.thresholdGain = DbToGain(-25.0);
    return s;
}

DynaraDynamicsSettings WorkedDynamics() {
    DynaraDynamicsSettings s;
    s.highThresholdGain = DbToGain(0.0);
    s.gateThresholdDb = -96.0;
    s.gateBottomDb = -96.0;
    // The threshold with its sign turned round: -96 dB goes with +96 dB. A test that moves
    // gateThresholdDb has to move this field too.
    s.gateOpenGain = DbToGain(96.0);
    s.gateReleaseMs = 130.0;
    s.lowThresholdGain = DbToGain(-30.0);
    s.lowGain = DbToGain(0.0);
    s.peakReleaseMs = 1807.0;
    s.outputGain = DbToGain(0.0);
    return s;
}

DynaraDynamicsResult Dynamics(const DynaraDynamicsSettings& s, bool native = true) {
    return ComputeDynamicsWords(s, ComputeDynaraBlockSizes(48000, 1), 48000, native, DynaraSetupRow{});
}

// Takes the word's own number, which counts from kDynaraDynamicsFirstWord and not from 0.
double Word(const DynaraDynamicsResult& r, int index) { return r.words[index - kDynaraDynamicsFirstWord].value; }

TEST(LevelerCoefficients, WorkedValuesAt48k) {
    const auto words = ComputeLevelerWords(WorkedLeveler(), 48000);
    // A time becomes exp(-1 / samples): 71.4 ms at 48000 Hz is 3427.2 samples, which gives
    // 0.99970826. With the leveler off, the threshold word is 1 and the gain release word is 0,
    // whatever the settings hold.
    const double expected[] = {0.9997082591844758, 0.9999660036240011, 1.0, 0.0, 0.9997916883664515};
    for (int i = 0; i < kDynaraLevelerWordCount; ++i) {
        EXPECT_EQ(words[i].form, DynaraWordForm::fraction) << i;
        EXPECT_DOUBLE_EQ(words[i].value, expected[i]) << i;
    }
}

TEST(LevelerCoefficients, ThresholdAndReleaseFollowTheSwitches) {
    DynaraLevelerSettings s = WorkedLeveler();
    s.levelerOn = true;
    auto words = ComputeLevelerWords(s, 48000);
    EXPECT_DOUBLE_EQ(words[2].value, 0.05623413251903491);
    EXPECT_DOUBLE_EQ(words[3].value, 0.9999903603401213);
    // Mute wins over the switch: the threshold word is 0 even with the leveler off, where it would
    // be 1.
    for (bool on : {false, true}) {
        s.levelerOn = on;
        s.mute = true;
        EXPECT_EQ(ComputeLevelerWords(s, 48000)[2].value, 0.0) << on;
    }
}

TEST(DynamicsCoefficients, WorkedValuesAt48kNativeAndSignalProcessor) {
    const DynaraDynamicsResult native = Dynamics(WorkedDynamics(), true);
    const DynaraDynamicsResult dsp = Dynamics(WorkedDynamics(), false);
    struct Expected {
        int word;
        bool integer;
        double native, dsp;
    };
    // Word 7 is exp(-1 / 6240) for 130 ms natively and 1 minus that in the other form. Word 14
    // counts the time to fall to a tenth, not to 1/e: 1807 ms is 86736 samples, so it is exp(-ln
    // 10 / 86736). Word 16 is 11 natively and 38, which is 27 + 11, otherwise.
    const Expected table[] = {
        {5, true, 193, 192},
        {6, false, 1, 1},
        {7, false, 0.9998397564300415, 0.00016024356995847366},
        {8, false, -0.5, -0.5},
        {9, false, 0.001953125, 0.001953125},
        {10, false, 0.03162277660168379, 0.03162277660168379},
        {11, false, 0, 0},
        {12, true, 6, 6},
        {13, false, 0.9995834201266397, 0.9995834201266397},
        {14, false, 0.9999734533004645, 0.9999734533004645},
        {15, true, 27, 27},
        {16, true, 11, 38},
        {17, true, 255 * 512, 255 * 512},
        {18, true, 27, 27},
        {19, false, 0.00048828125, 0.00048828125},
        {20, true, 64, 64},
        {21, false, 0.9980506822612085, 0.9980506822612085},
        {22, true, 10, 10},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.word);
        const DynaraWordForm form = e.integer ? DynaraWordForm::integer : DynaraWordForm::fraction;
        EXPECT_EQ(native.words[e.word - kDynaraDynamicsFirstWord].form, form);
        EXPECT_DOUBLE_EQ(Word(native, e.word), e.native);
        EXPECT_DOUBLE_EQ(Word(dsp, e.word), e.dsp);
    }
    EXPECT_EQ(native.row[2], 0.001953125);
    EXPECT_EQ(native.row[5], 512.0);
}

TEST(DynamicsCoefficients, GateScaleByThresholdAndSwitch) {
    struct GateCase {
        bool on;
        double thresholdDb, expected;
    };
    // With the gate on and the threshold above -96 dB, the scale is gateOpenGain / 65536: -40 dB
    // goes with a gain of 100, and 100 / 65536 = 0.00152587890625. Switched off it is -1. At -96
    // dB it is -0.5 with the switch either way.
    const GateCase cases[] = {
        {true, -40.0, 0.00152587890625},
        {true, -96.0, -0.5},
        {false, -40.0, -1.0},
        {false, -96.0, -0.5},
        {true, -120.0, -0.5},  // below the scale bottom as well
    };
    for (const GateCase& c : cases) {
        DynaraDynamicsSettings s = WorkedDynamics();
        s.gateOn = c.on;
        s.gateThresholdDb = c.thresholdDb;
        s.gateOpenGain = DbToGain(-c.thresholdDb);
        EXPECT_DOUBLE_EQ(Word(Dynamics(s), 8), c.expected) << c.on << " " << c.thresholdDb;
    }
}

TEST(DynamicsCoefficients, FirstEditionSwitchesOff) {
    DynaraDynamicsSettings s = WorkedDynamics();
    s.highThresholdGain = 1.0;  // the compressor switched off
    s.lowThresholdOn = false;
    s.loudRelease = false;
    // About 5.62 as a gain. At the 0 dB of the worked settings word 11 is 0 anyway, so the switch
    // could not be seen to act.
    s.lowGain = DbToGain(15.0);
    const DynaraDynamicsResult r = Dynamics(s);
    EXPECT_EQ(Word(r, 6), 1.0);
    EXPECT_EQ(r.row[2], 0.001953125);
    EXPECT_EQ(Word(r, 11), 0.0);
    EXPECT_EQ(Word(r, 17), 255.0);
    s.lowThresholdOn = true;
    EXPECT_GT(Word(Dynamics(s), 11), 0.0);
}

TEST(TimeConstants, ATimeBelowZeroIsTakenAsZero) {
    // A negative time would give a factor above 1, a filter that grows without end; 0 ms follows
    // at once (factor 0), and so does every time below it or not a number.
    for (const double ms : {0.0, -0.0, -1.0, -1e300, -HUGE_VAL, std::nan("")}) {
        DynaraLevelerSettings leveler = WorkedLeveler();
        // Needed for word 3, which is 0 with the leveler off whatever the time.
        leveler.levelerOn = true;
        // Negative zero has a case of its own because -1 / -0.0 is plus infinity, and so is its
        // exponential. A NaN fails every ordered comparison, so a plain test for "below zero"
        // would let it through.
        leveler.envelopeAttackMs = leveler.envelopeReleaseMs = leveler.gainAttackMs = leveler.gainReleaseMs = ms;
        const auto words = ComputeLevelerWords(leveler, 48000);
        for (int i : {0, 1, 3, 4}) EXPECT_EQ(words[i].value, 0.0) << ms << " word " << i;
        DynaraDynamicsSettings dynamics = WorkedDynamics();
        dynamics.gateReleaseMs = dynamics.peakReleaseMs = ms;
        const DynaraDynamicsResult native = Dynamics(dynamics);
        EXPECT_EQ(Word(native, 7), 0.0) << ms;
        EXPECT_EQ(Word(native, 14), 0.0) << ms;
        EXPECT_EQ(Word(Dynamics(dynamics, false), 7), 1.0) << ms;
    }
    // A time far beyond any setting holds the value (factor 1), still a number.
    DynaraLevelerSettings slow = WorkedLeveler();
    slow.envelopeAttackMs = 1e300;
    EXPECT_EQ(ComputeLevelerWords(slow, 48000)[0].value, 1.0);
}

TEST(DynamicsCoefficients, OutputGainSplitsIntoMantissaAndShift) {
    struct GainCase {
        double db, mantissa;
        long shift;
    };
    // 0 dB stands for 1022.0039, the 0.99805 * 2^10 of the worked table. At -48 dB this falls to
    // 4.06867 = 0.50858 * 2^3, at -6 dB to 512.215 = 0.50021 * 2^10.
    for (const GainCase& c : {GainCase{-48.0, 0.5085838504755166, 3}, GainCase{-6.0, 0.5002102604623068, 10}}) {
        DynaraDynamicsSettings s = WorkedDynamics();
        s.outputGain = DbToGain(c.db);
        const DynaraDynamicsResult r = Dynamics(s);
        EXPECT_DOUBLE_EQ(Word(r, 21), c.mantissa) << c.db;
        EXPECT_EQ(Word(r, 22), c.shift) << c.db;
    }
}

TEST(DynamicsCoefficients, ReservedRowEntriesKeepTheirValues) {
    DynaraSetupRow row{};
    row[6] = 7.0;
    row[7] = -3.0;
    const DynaraDynamicsResult r =
        ComputeDynamicsWords(WorkedDynamics(), ComputeDynaraBlockSizes(48000, 2), 48000, true, row);
    EXPECT_EQ(r.row[6], 7.0);
    EXPECT_EQ(r.row[7], -3.0);
}

TEST(SplitGainMantissaShift, Cases) {
    // The gain is halved until it is at most 1, and at least once; the shift counts the halvings.
    // So 3 goes to 1.5 and 0.75 with shift 2, while 0.25 still becomes 0.125 with shift 1. Up to
    // 2^30, mantissa * 2^shift gives the gain back.
    struct SplitCase {
        double x, mantissa;
        long shift;
    };
    // Beyond 2^30 the split is bounded (an infinite gain would halve for ever, and a shift of 31
    // reads as a negative gain); a gain that is not a number is silence.
    const SplitCase cases[] = {{3, 0.75, 2},
                               {2, 1, 1},
                               {1, 0.5, 1},
                               {0.25, 0.125, 1},
                               {0, 0, 1},
                               {-2, -1, 1},
                               {4.068670803804133, 0.5085838504755166, 3},
                               {1073741824.0, 1, 30},
                               {1073741825.0, 1, 30},
                               {1e300, 1, 30},
                               {INFINITY, 1, 30},
                               {NAN, 0, 1}};
    for (const SplitCase& c : cases) {
        double value = c.x;
        long shift = -7;
        SplitGainMantissaShift(value, shift);
        EXPECT_DOUBLE_EQ(value, c.mantissa) << c.x;
        EXPECT_EQ(shift, c.shift) << c.x;
    }
}

TEST(WordWriter, AdvancesByEachConvertersByteCount) {
    const DynaraWord words[] = {DynaraWord::Integer(-5), DynaraWord::Fraction(0.5), DynaraWord::DoubleFraction(2.25),
                                DynaraWord::Fraction(1.0)};
    // One cell more than the words fill: 4 + 4 + 8 + 4 bytes are five cells. The sixth has to stay
    // 0, which shows that nothing is written past the returned end.
    std::uint32_t memory[6] = {};
    char* end = WriteDynaraWords(words, 4, dynara_test::NativeConverters(), reinterpret_cast<char*>(memory));
    EXPECT_EQ(end, reinterpret_cast<char*>(memory + 5));
    EXPECT_EQ(dynara_test::IntAt(memory, 0), -5);
    EXPECT_EQ(dynara_test::FloatAt(memory, 1), 0.5f);
    EXPECT_EQ(dynara_test::DoubleAt(memory, 2), 2.25);
    EXPECT_EQ(dynara_test::FloatAt(memory, 4), 1.0f);
    EXPECT_EQ(memory[5], 0u);
}

}  // namespace
