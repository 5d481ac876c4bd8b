// Session data handed to a running instance through the host shell: every value a state chunk
// or setup record carries is kept within its parameter's range or refuses the record whole, the
// audio stays a number whatever loads, and a save made after anything the audio did loads back.
#include "DynaraProcessLayout.h"
#include "HostSessionTestSupport.h"
#include "OrvantaErrors.h"

#include <algorithm>
#include <limits>

namespace {

using namespace host_session_test;

constexpr int kFloatCoefficientWords[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 19, 21, 23, 24};

// The real-world values a parameter keeps: its scale's range, and for the output gain the gain
// mapping's reach below it.
struct Range {
    double low;
    double high;
};
Range RangeOf(const ParameterInfo& info) {
    Range range{std::min(info.minimum, info.maximum), std::max(info.minimum, info.maximum)};
    if (info.name == "PARAM_OUTPUT_GAIN") range.low = -80.0;
    return range;
}

bool CoefficientsFinite(HostInstance& instance) {
    for (int word : kFloatCoefficientWords) {
        const std::uint32_t bits = instance.runner().coefficientWord(word).value();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// The saved values of two records agree byte for byte (the meters' slots left aside).
bool SavedValuesEqual(HostInstance& instance, const std::vector<char>& a, const std::vector<char>& b) {
    if (a.size() != b.size()) return false;
    for (const ParameterInfo& info : instance.parameters()) {
        if (!info.savable) continue;
        for (int s = 0; s < 2; ++s)
            if (std::memcmp(&a[StateOffset(s, info.index)], &b[StateOffset(s, info.index)], 16) != 0) return false;
    }
    return std::memcmp(&a[20], &b[20], 4) == 0;  // the active setup
}

// Quiet, then loud beyond full scale, so that every stage of the chain is driven.
std::vector<float> Programme(int channels) {
    std::vector<float> samples = Tone(2400, channels, 0.001f);
    const std::vector<float> loud = Tone(2400, channels, 4.0f);
    samples.insert(samples.end(), loud.begin(), loud.end());
    return samples;
}

TEST_F(HostSession, EveryParameterLoadsAtBothEndsOfItsRangeAndIsClampedBeyond) {
    auto instance = make("RI2S");
    ASSERT_NE(instance, nullptr);
    instance->setMeterInterval(0);  // the meter slots stay as loaded, so a kept record compares whole
    const std::vector<char> base = chunk(*instance);
    const std::vector<float> programme = Programme(2);
    for (const ParameterInfo& info : instance->parameters()) {
        if (!info.savable) continue;
        const Range range = RangeOf(info);
        const double span = range.high - range.low;
        for (const double value : {range.low, range.high, range.low - span, range.high + span, -1e300, 1e300}) {
            SCOPED_TRACE(info.name + " = " + std::to_string(value));
            std::vector<char> crafted = base;
            for (int setup = 0; setup < 2; ++setup) PutValue(crafted, RealWorldOffset(setup, info.index), value);
            ASSERT_EQ(setChunk(*instance, crafted), 0);
            const double landed = std::clamp(value, range.low, range.high);
            EXPECT_EQ(instance->parameterValue(info.index).value(), landed);
            // The value lands within the range and takes its own state, unless it is the value
            // the saved state already stood for; everything else is kept byte for byte.
            const double baseValue = ValueAt(base, RealWorldOffset(0, info.index));
            const double state = landed == baseValue ? ValueAt(base, StateOffset(0, info.index))
                                                     : StateOf(*instance, info.index, landed);
            std::vector<char> expected = crafted;
            for (int setup = 0; setup < 2; ++setup) {
                PutValue(expected, StateOffset(setup, info.index), state);
                PutValue(expected, RealWorldOffset(setup, info.index), landed);
            }
            EXPECT_EQ(chunk(*instance), expected);
            if (landed == -80.0 && info.name == "PARAM_OUTPUT_GAIN") {
                EXPECT_NEAR(state, -355.85, 0.01);  // the gain mapping's reach below the scale
            } else if (landed != value) {
                EXPECT_EQ(state, landed == range.low ? 0.0 : 1000.0);  // clamped onto an end of the scale
            }
            EXPECT_TRUE(CoefficientsFinite(*instance));
            run(*instance, programme);
            EXPECT_TRUE(outputFinite());
        }
    }
    ASSERT_EQ(setChunk(*instance, base), 0);
    EXPECT_EQ(chunk(*instance), base);
}

TEST_F(HostSession, AStateOutsideItsRangeOrBesideItsValueTakesTheStateOfTheValue) {
    auto instance = make("RI2S");
    ASSERT_NE(instance, nullptr);
    instance->setMeterInterval(0);
    const std::vector<char> base = chunk(*instance);
    for (const ParameterInfo& info : instance->parameters()) {
        if (!info.savable) continue;
        // A value inside the range under a state that cannot be its own: far outside 0 to 1000,
        // just outside, or inside but the state of the range's other end.
        const double value = ValueAt(base, RealWorldOffset(0, info.index));
        const double otherEnd = StateOf(*instance, info.index, value) < 500.0 ? 1000.0 : 0.0;
        for (const double stray : {-4.4e122, -1.0, 1000.5, 1e300, otherEnd}) {
            SCOPED_TRACE(info.name + " with the state " + std::to_string(stray));
            std::vector<char> crafted = base;
            PutValue(crafted, StateOffset(0, info.index), stray);
            PutValue(crafted, StateOffset(1, info.index), stray);
            ASSERT_EQ(setChunk(*instance, crafted), 0);
            const double own = StateOf(*instance, info.index, value);
            EXPECT_GE(own, 0.0);
            EXPECT_LE(own, 1000.0);
            EXPECT_EQ(instance->parameterValue(info.index).value(), value);
            EXPECT_EQ(instance->parameterState(info.index).value(), own);  // where the editor draws it
            // What the instance saves is what it holds: the value with its own state.
            const std::vector<char> saved = chunk(*instance);
            for (int setup = 0; setup < 2; ++setup) {
                EXPECT_EQ(ValueAt(saved, StateOffset(setup, info.index)), own);
                EXPECT_EQ(ValueAt(saved, RealWorldOffset(setup, info.index)), value);
            }
            // A setup record loads the same way.
            std::vector<char> record(kHeaderBytes + kParameterCount * 16);
            ASSERT_EQ(op_->OP_SaveToBuffer(&instance->record(), record.data(), OUFourCC("setA")), 0);
            PutValue(record, StateOffset(0, info.index), stray);
            ASSERT_EQ(op_->OP_LoadFromBuffer(&instance->record(), reinterpret_cast<long*>(record.data()),
                                             OUFourCC("setB"), static_cast<long>(record.size())),
                      0);
            EXPECT_EQ(ValueAt(chunk(*instance), StateOffset(1, info.index)), own);
        }
    }
}

TEST_F(HostSession, AValueThatIsNotANumberRefusesTheRecordAndChangesNothing) {
    auto instance = make("RI2M");
    ASSERT_NE(instance, nullptr);
    const std::vector<char> before = chunk(*instance);
    std::vector<char> setup(kHeaderBytes + kParameterCount * 16);
    ASSERT_EQ(op_->OP_SaveToBuffer(&instance->record(), setup.data(), OUFourCC("setA")), 0);
    constexpr double kBad[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY};
    for (const ParameterInfo& info : instance->parameters()) {
        if (!info.savable) continue;
        for (const double bad : kBad) {
            for (const bool realWorld : {false, true}) {
                SCOPED_TRACE(info.name + (realWorld ? " value " : " state ") + std::to_string(bad));
                std::vector<char> crafted = before;
                PutValue(crafted, (realWorld ? RealWorldOffset : StateOffset)(1, info.index), bad);
                EXPECT_EQ(setChunk(*instance, crafted), kOrvantaDataNotFinite);
                std::vector<char> record = setup;
                PutValue(record, (realWorld ? RealWorldOffset : StateOffset)(0, info.index), bad);
                EXPECT_EQ(op_->OP_LoadFromBuffer(&instance->record(), reinterpret_cast<long*>(record.data()),
                                                 OUFourCC("setA"), static_cast<long>(record.size())),
                          kOrvantaDataNotFinite);
            }
        }
    }
    EXPECT_EQ(chunk(*instance), before);
    // The meters' slots are never loaded: what they hold refuses nothing.
    std::vector<char> meters = before;
    for (const ParameterInfo& info : instance->parameters())
        if (!info.savable) PutValue(meters, StateOffset(0, info.index), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(setChunk(*instance, meters), 0);
}

TEST_F(HostSession, ASaveAfterALoudBurstLoadsBack) {
    auto instance = make("RI2S");
    ASSERT_NE(instance, nullptr);
    HostError error;
    double applied = 0.0;
    // The gain mapping puts setup A's output gain below its scale; setup B plays the burst.
    ASSERT_TRUE(instance->setParameter("PARAM_ONDYN", -60.0, applied, error)) << error.message;
    ASSERT_EQ(instance->parameterValue(7).value(), -60.0);
    ASSERT_TRUE(instance->setActiveSetup('B', error)) << error.message;
    run(*instance, Tone(4800, 2, DbToPeak(12.0)));
    ASSERT_GT(outputPeak(), DbToPeak(11.9));
    ASSERT_TRUE(instance->refreshMeters(error)) << error.message;

    const std::vector<char> saved = chunk(*instance);
    ASSERT_EQ(setChunk(*instance, saved), 0);
    EXPECT_TRUE(SavedValuesEqual(*instance, chunk(*instance), saved));
    std::vector<char> setup(kHeaderBytes + kParameterCount * 16);
    ASSERT_EQ(op_->OP_SaveToBuffer(&instance->record(), setup.data(), OUFourCC("setB")), 0);
    EXPECT_EQ(op_->OP_LoadFromBuffer(&instance->record(), reinterpret_cast<long*>(setup.data()), OUFourCC("setB"),
                                     static_cast<long>(setup.size())),
              0);

    auto other = make("RI2S");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(setChunk(*other, saved), 0);
    EXPECT_EQ(other->activeSetup(), 'B');
    const std::vector<char> reloaded = chunk(*other);
    EXPECT_TRUE(SavedValuesEqual(*instance, reloaded, saved));
    EXPECT_EQ(ValueAt(reloaded, RealWorldOffset(0, 7)), -60.0);
}

TEST_F(HostSession, NewCoefficientsDoNotRunOnFromAPoisonedState) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::uint32_t nanBits;
    std::memcpy(&nanBits, &nan, sizeof nanBits);
    for (const bool byChunk : {false, true}) {
        SCOPED_TRACE(byChunk ? "a loaded chunk" : "a parameter change");
        auto instance = make("RI2M");
        ASSERT_NE(instance, nullptr);
        const std::vector<char> good = chunk(*instance);
        // The envelope follower's word holds a NaN, as a bad coefficient once left it.
        OrvantaExecWordRequest poison{DynaraState::envelope, 1, nanBits, 0};
        ASSERT_EQ(instance->runner().readStateWords(&poison, 1), 0);
        run(*instance, Tone(1024, 1, 0.5f));
        ASSERT_FALSE(outputFinite());
        if (byChunk) {
            ASSERT_EQ(setChunk(*instance, good), 0);
        } else {
            HostError error;
            double applied = 0.0;
            ASSERT_TRUE(instance->setParameter("PARAM_OUTPUT_GAIN", -1.0, applied, error)) << error.message;
        }
        run(*instance, Tone(1024, 1, 0.5f));
        EXPECT_TRUE(outputFinite());
        EXPECT_GT(outputPeak(), 0.1f);
    }
}

}  // namespace
