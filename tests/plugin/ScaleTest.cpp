/*
 * Checks the power-law scale in both directions, the word shown for the release type, and the
 * meter scale that keeps results between calls. The first tests use worked numbers; the last
 * compares the direct function and the keeping one bit by bit with LiteralState, a plain reference
 * that computes each power anew. Scale builds the scale records for all of them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "DisplayRLSType.h"
#include "DynaraMeterRecall.h"
#include "DynaraScale.h"

namespace {

sSCALE_INFO Scale(double minimum, double maximum, double var) {
    sSCALE_INFO s;
    s.minimum = minimum;
    s.maximum = maximum;
    s.var = var;
    s.resolution = 0.1;
    s.invResolution = 1.0 / 0.1;
    return s;
}

TEST(DynaraScale, ThresholdScaleBothWays) {
    sSCALE_INFO s = Scale(-48, 0, -96);
    struct ToState {
        double x, state;
    };
    // At -24 the powers of 24/96 and 48/96 are 0.43773 and 0.66161, so the state is (0.66161 -
    // 0.43773) / 0.66161 * 1000 = 338.39. The value -80 shows that states aren't bounded in this
    // direction.
    for (const ToState& c : {ToState{-48, 0}, ToState{0, 1000}, ToState{-24, 338.39}, ToState{-80, -355.85}}) {
        EXPECT_NEAR(DynaraScaleRealWorldToState(c.x, &s), c.state, 0.005) << c.x;
    }
    EXPECT_EQ(DynaraScaleRealWorldToState(-48, &s), 0.0);
    EXPECT_EQ(DynaraScaleRealWorldToState(0, &s), 1000.0);
    struct ToRealWorld {
        double state, x;
    };
    // In this direction the ends do bound the result: -5 gives the minimum and 1200 the maximum.
    const ToRealWorld cases[] = {{0, -48.0},  {250, -29.6}, {500, -15.0}, {750, -4.7},
                                 {1000, 0.0}, {-5, -48.0},  {1200, 0.0}};
    for (const ToRealWorld& c : cases) {
        // The nearest multiple of the resolution, as the multiplication by 0.1 forms it.
        EXPECT_EQ(DynaraScaleStateToRealWorld(c.state, &s), std::round(c.x * 10) * 0.1) << c.state;
    }
}

TEST(DynaraScale, PositiveGainScale) {
    sSCALE_INFO s = Scale(0, 48, 96);
    EXPECT_NEAR(DynaraScaleRealWorldToState(24, &s), 661.61, 0.005);
    EXPECT_EQ(DynaraScaleStateToRealWorld(500, &s), 150 * 0.1);
    EXPECT_EQ(DynaraScaleStateToRealWorld(0, &s), 0.0);
    // A value whose quotient with var is negative has no real power: not a number, passed on.
    EXPECT_TRUE(std::isnan(DynaraScaleRealWorldToState(-6, &s)));
}

TEST(DisplayRLSType, WordByTruncatedValue) {
    struct Case {
        double realWorld;
        const char* text;
    };
    // The fraction is cut, not rounded: 1.7 reads as 1 and 0.9 as 0. The last two don't fit an
    // integer, where a plain cast would be undefined, and must still give Soft.
    for (const Case& c : {Case{1, "Loud"}, Case{1.7, "Loud"}, Case{0, "Soft"}, Case{0.9, "Soft"}, Case{2, "Soft"},
                          Case{-1, "Soft"}, Case{1e300, "Soft"}, Case{std::nan(""), "Soft"}}) {
        // Starts with other text so that a word merely appended, or not written, would show.
        OCFixedString<15> text("previous text");
        DisplayRLSType(123.0, c.realWorld, text);
        EXPECT_STREQ(text.c_str(), c.text) << c.realWorld;
    }
    // A string with room for three characters gets the word cut to fit.
    OCFixedString<3> tiny;
    DisplayRLSType(0, 1, tiny);
    EXPECT_STREQ(tiny.c_str(), "Lou");
}

// The state of a value on the scale as the scale law reads, every power computed afresh.
double LiteralState(double x, const sSCALE_INFO& s) {
    const double k = 0.5959475566150179;
    const auto term = [&](double y) { return y == 0.0 ? 0.0 : std::pow(y / s.var, k); };
    // The ones would cancel on paper, but removing them changes the rounding, and the test below
    // compares bits.
    return (((1.0 - term(x)) - (1.0 - term(s.minimum))) / ((1.0 - term(s.maximum)) - (1.0 - term(s.minimum)))) * 1000.0;
}

TEST(DynaraScale, MeterStatesWithKeptEndsAreTheLiteralStates) {
    sCONTROL_PARAM param;
    param.realWorldToStateFn = DynaraScaleRealWorldToState;
    DynaraMeterScale meterScale;
    // On the third scale 6 / -100 is negative, so its states are not numbers; the fourth runs from
    // 0 down to -40.
    const sSCALE_INFO scales[] = {Scale(-48, 0, -96), Scale(-144, 0, -150), Scale(-60, 6, -100), Scale(0, -40, -80)};
    std::vector<double> values = {0.0,
                                  -0.0,
                                  6.0,
                                  1e-300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::nan("")};
    for (double db = -300.0; db <= 12.0; db += 0.37) values.push_back(db);
    // Scales in turn, each value twice, so that kept ends and kept states are both replaced and reused.
    for (int round = 0; round < 2; ++round) {
        for (const sSCALE_INFO& scale : scales) {
            param.scaleInfo = scale;
            for (double x : values) {
                for (int again = 0; again < 2; ++again) {
                    const double kept = meterScale.RealWorldToState(param, x);
                    // Bits are compared because a NaN is unequal to itself and 0.0 equals -0.0, so
                    // plain equality would reject one and overlook the other.
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(kept), std::bit_cast<std::uint64_t>(LiteralState(x, scale)))
                        << x << " on " << scale.minimum << ".." << scale.maximum;
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(DynaraScaleRealWorldToState(x, &param.scaleInfo)),
                              std::bit_cast<std::uint64_t>(LiteralState(x, scale)));
                }
            }
        }
    }
}

}  // namespace
