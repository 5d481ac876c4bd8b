#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "DynaraLastResult.h"
#include "DynaraMeterMath.h"
#include "DynaraSwitch.h"
#include "DynaraValueOrder.h"

namespace {

TEST(MeterMath, AttenuationStates) {
    struct Case {
        double x, log10Gain;
        long state;
    };
    const Case cases[] = {
        {0.5, std::log10(0.5), 832},       {0.0, -100.0, 0}, {1.0, 0.0, 1000}, {1.5, std::log10(1.5), 1000},
        {0.0158, std::log10(0.0158), 0},    // 36 dB of attenuation reaches the bottom
        {0.01589, std::log10(0.01589), 0},  // a state between 0 and 1 truncates to 0
        {0.0161, std::log10(0.0161), 3},
    };
    for (const Case& c : cases) {
        const DynaraAttenuationReading r = DynaraAttenuationMeter(c.x);
        EXPECT_DOUBLE_EQ(r.log10Gain, c.log10Gain) << c.x;
        EXPECT_EQ(r.state, c.state) << c.x;
    }
    EXPECT_NEAR(20.0 * DynaraAttenuationMeter(0.5).log10Gain, -6.0206, 1e-4);
    EXPECT_EQ(DynaraAttenuationMeter(std::nan("")).state, 0);
}

TEST(MeterMath, SwitchesTruncateTowardZero) {
    struct Case {
        double value;
        bool on;
    };
    for (const Case& c : {Case{0, false}, Case{0.9, false}, Case{-0.9, false}, Case{1, true}, Case{-1, true},
                          Case{2, true}, Case{1e300, true}, Case{std::nan(""), false}}) {
        EXPECT_EQ(DynaraSwitchIsOn(c.value), c.on) << c.value;
    }
}

TEST(MeterMath, LevelerStates) {
    EXPECT_NEAR(DynaraLevelerMeter(0.5).db, -6.0206, 1e-4);
    EXPECT_EQ(DynaraLevelerMeter(0.5).state, 899);
    EXPECT_EQ(DynaraLevelerMeter(0.0).db, -150.0);
    EXPECT_EQ(DynaraLevelerMeter(0.0).state, 0);
    EXPECT_EQ(DynaraLevelerMeter(1.0).state, 1000);
    EXPECT_EQ(DynaraLevelerMeter(4.0).state, 1000);
}

TEST(MeterMath, LevelTerms) {
    // A knee of 1 leaves the high-level term at 0 dB at every level.
    EXPECT_EQ(DynaraHighLevelGainDb(1.0, 1.0, 0.3), 0.0);
    // Knee 0.5 at full level: h = 1, gain = 20 log10(0.5).
    EXPECT_DOUBLE_EQ(DynaraHighLevelGainDb(0.5, 0.5, 1.0), 20.0 * std::log10(0.5));
    // Below the knee h is held at k1.
    EXPECT_EQ(DynaraHighLevelGainDb(0.5, 0.9, 0.0), 0.0);
    EXPECT_EQ(DynaraLowLevelBoostDb(false, 0.03, 4.0 / 512, 512, 0.001), 0.0);
    const double boost = DynaraLowLevelBoostDb(true, 0.03, 4.0 / 512, 512, 0.0);
    EXPECT_DOUBLE_EQ(boost, 20.0 * std::log10(1.0 + (4.0 / 512 * 0.03) / 0.03 * 512));
}

TEST(MeterMath, SmoothRisingValue) {
    double ticks = 0.0;
    // The memory of a reset meter is 0: a long time has passed, the value is taken at once.
    EXPECT_DOUBLE_EQ(SmoothRisingMeterValueAt(0.9, 0.1, &ticks, 100000.0), 0.9);
    EXPECT_EQ(ticks, 100000.0);
    EXPECT_DOUBLE_EQ(SmoothRisingMeterValueAt(0.9, 0.1, &ticks, 100001.0), 0.9 + 0.95 * (0.1 - 0.9));
    EXPECT_EQ(SmoothRisingMeterValueAt(0.05, 0.1, &ticks, 100002.0), 0.05);  // falling: at once
    EXPECT_EQ(SmoothRisingMeterValueAt(0.1, 0.1, &ticks, 100003.0), 0.1);
    // Across the wrap of the 32-bit tick count two ticks have passed, not minus four billion.
    ticks = 4294967295.0;
    EXPECT_DOUBLE_EQ(SmoothRisingMeterValueAt(0.9, 0.1, &ticks, 1.0), 0.9 + 0.95 * 0.95 * (0.1 - 0.9));
    EXPECT_EQ(ticks, 1.0);
}

TEST(ValueOrder, ClampAndMinimum) {
    const double low = 0, high = 1000, nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {-5.0, 0.0, 500.0, 1000.0, 1200.0}) {
        EXPECT_EQ(ClampValue(&low, &high, &v), v < 0 ? 0 : (v > 1000 ? 1000 : v)) << v;
    }
    EXPECT_TRUE(std::isnan(ClampValue(&low, &high, &nan)));

    const double zero = 0.0, twelve = 12.0, minusThirty = -30.0, negZero = -0.0;
    EXPECT_EQ(MinByValue(&zero, &twelve), 0.0);
    EXPECT_EQ(MinByValue(&zero, &minusThirty), -30.0);
    EXPECT_TRUE(std::signbit(MinByValue(&zero, &negZero)));  // a tie gives the second value
    EXPECT_TRUE(std::isnan(MinByValue(&zero, &nan)));
    EXPECT_EQ(MinByValue(&nan, &twelve), 12.0);
}

TEST(MeterMath, KeptRiseFactorsAreThePowersThemselves) {
    std::vector<double> elapsed;
    for (int n = 0; n <= 300; ++n) elapsed.push_back(n);  // past the whole numbers that are kept
    for (double e : {-0.0, 0.5, 49.999999, 255.5, 1e6, 4294967295.0}) elapsed.push_back(e);
    DynaraRiseFactors factors;
    for (int pass = 0; pass < 2; ++pass) {  // computed, then kept
        for (double e : elapsed) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(factors(e)), std::bit_cast<std::uint64_t>(std::pow(0.95, e))) << e;
        }
    }
    // The smoothing gives the same bits with the kept factors as without, across the tick wrap.
    for (double now : {0.0, 50.0, 51.0, 4294967290.0, 3.0}) {
        double plainTick = 40.0, keptTick = 40.0;
        const double plain = SmoothRisingMeterValueAt(0.75, 0.25, &plainTick, now);
        const double kept = SmoothRisingMeterValueAt(0.75, 0.25, &keptTick, now, &factors);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(plain), std::bit_cast<std::uint64_t>(kept)) << now;
        EXPECT_EQ(plainTick, keptTick);
    }
}

TEST(MeterMath, LastResultIsKeptOnlyForTheSameBits) {
    DynaraLastResult<double, 2> last;
    int calls = 0;
    const auto ask = [&](double a, double b) {
        return last({a, b}, [&] {
            ++calls;
            return a + b;
        });
    };
    EXPECT_EQ(ask(1.0, 2.0), 3.0);
    EXPECT_EQ(ask(1.0, 2.0), 3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ask(1.0, 2.5), 3.5);  // either argument counts
    EXPECT_EQ(calls, 2);
    // +0 and -0 compare equal but are different arguments; a NaN is the same argument as itself.
    EXPECT_EQ(std::signbit(ask(-0.0, -0.0)), true);
    EXPECT_EQ(std::signbit(ask(0.0, -0.0)), false);
    EXPECT_EQ(calls, 4);
    const double nan = std::nan("");
    EXPECT_TRUE(std::isnan(ask(nan, 1.0)));
    EXPECT_TRUE(std::isnan(ask(nan, 1.0)));
    EXPECT_EQ(calls, 5);
}

}  // namespace
