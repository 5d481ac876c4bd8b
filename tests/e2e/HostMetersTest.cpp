// The meters as the host shell reads them after real audio: output peaks at and beyond full
// scale, and the attenuation meter, which shows the gain the process code applies.
#include "HostSessionTestSupport.h"

namespace {

using namespace host_session_test;

// The meter record of the left output peak: the first of the plug-in's meters.
constexpr unsigned long kOutputLeftMeter = 0;

MeterReading Reading(HostInstance& instance, const std::string& name) {
    for (const MeterReading& meter : instance.meters())
        if (meter.name == name) return meter;
    ADD_FAILURE() << "no meter " << name;
    return {};
}

TEST_F(HostSession, OutputPeaksBeyondFullScaleLatchTheClipAndReadTheirLevel) {
    struct Case {
        double peakDb;
        bool clip;
    };
    for (const Case c : {Case{-0.5, false}, Case{3.5, true}, Case{12.0, true}}) {
        SCOPED_TRACE(c.peakDb);
        auto instance = make("RI2S");
        ASSERT_NE(instance, nullptr);
        run(*instance, Tone(4800, 2, DbToPeak(c.peakDb)));
        HostError error;
        ASSERT_TRUE(instance->refreshMeters(error)) << error.message;
        const MeterReading left = Reading(*instance, "output peak left");
        EXPECT_NEAR(left.holdDb, 20.0 * std::log10(outputPeak()), 0.01);
        if (c.clip) {
            EXPECT_EQ(left.state, 1000.0);
        } else {
            EXPECT_LT(left.state, 1000.0);
            EXPECT_GT(left.state, 900.0);
        }
        double value = -1.0;
        long clipped = -1;
        ASSERT_EQ(op_->OP_MetersGetValue(&instance->record(), kOutputLeftMeter, &value, &clipped), 0);
        EXPECT_EQ(value, static_cast<double>(static_cast<float>(left.state * 0.001)));
        EXPECT_EQ(clipped, c.clip ? 1 : 0);
        // A quieter block afterwards leaves the clip latched.
        run(*instance, Tone(4800, 2, 0.1f));
        ASSERT_TRUE(instance->refreshMeters(error)) << error.message;
        ASSERT_EQ(op_->OP_MetersGetValue(&instance->record(), kOutputLeftMeter, &value, &clipped), 0);
        EXPECT_EQ(clipped, c.clip ? 1 : 0);
    }
}

TEST_F(HostSession, AttenuationReadsNoneWhileTheGainStaysAtUnity) {
    // The compressor's threshold at 0 dB keeps the gain law at unity, whatever the level.
    for (const char* code : {"RI2M", "RI2S"}) {
        for (const int rate : {44100, 96000, 192000}) {
            SCOPED_TRACE(std::string(code) + " at " + std::to_string(rate));
            auto instance = make(code == std::string("RI2M") ? "RI2M" : "RI2S", rate);
            ASSERT_NE(instance, nullptr);
            run(*instance, Tone(4800, instance->channels(), 0.05f));
            HostError error;
            ASSERT_TRUE(instance->refreshMeters(error)) << error.message;
            const MeterReading attenuation = Reading(*instance, "attenuation");
            EXPECT_EQ(attenuation.state, 1000.0);
            EXPECT_NEAR(attenuation.holdDb, 0.0, 1e-9);
        }
    }
}

TEST_F(HostSession, AttenuationReadsTheGainReductionOfALimitedPassage) {
    auto instance = make("RI2S");
    ASSERT_NE(instance, nullptr);
    HostError error;
    double threshold = 0.0;
    ASSERT_TRUE(instance->setParameter("PARAM_COMP_THRESH", -12.0, threshold, error)) << error.message;
    // With the leveler and the gate off, a steady level L meets the gain 1 / ((1 - k) L + k) of
    // the threshold gain k: 4.0 (+12 dBFS) is limited by about 10.2 dB.
    const double k = std::pow(10.0, threshold / 20.0);
    const double level = 4.0;
    const double expectedDb = -20.0 * std::log10((1.0 - k) * level + k);
    run(*instance, std::vector<float>(2 * 4800, static_cast<float>(level)));
    ASSERT_TRUE(instance->refreshMeters(error)) << error.message;
    const MeterReading limited = Reading(*instance, "attenuation");
    EXPECT_NEAR(limited.holdDb, expectedDb, 0.1);
    EXPECT_NEAR(limited.state, std::trunc((expectedDb / 20.0 * 0.5555 + 1.0) * 1000.0), 2.0);

    // A quiet passage afterwards: the hold keeps the lowest gain while the position recovers.
    run(*instance, Tone(4800, 2, 0.05f));
    ASSERT_TRUE(instance->refreshMeters(error)) << error.message;
    const MeterReading recovering = Reading(*instance, "attenuation");
    EXPECT_EQ(recovering.holdDb, limited.holdDb);
    EXPECT_GE(recovering.state, limited.state);
}

}  // namespace
