// The summary dynara-render prints after a render: what it measured on the samples agrees with
// the files themselves, gains that are known come out as such, and each of the plug-in's meters
// is named by the stage it reads.
#include "RenderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace dynara::e2e;

constexpr int floatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr double floorLevel = 0.001;  // -60 dBFS

double decibels(double linear) { return 20.0 * std::log10(linear); }

double filePeakDb(const Audio& audio) {
    double peak = 0.0;
    for (double sample : audio.samples) peak = std::max(peak, std::fabs(sample));
    return decibels(peak);
}

struct Gains {
    double lowestDb = NAN;
    double highestDb = NAN;
};

// Output over input for each sample whose input lies above -60 dBFS, the output `delay` frames
// after the input it was made of.
Gains gainsOf(const Audio& input, const Audio& output, std::int64_t delay) {
    double lowest = INFINITY;
    double highest = 0.0;
    for (std::int64_t frame = 0; frame + delay < output.frames() && frame < input.frames(); ++frame) {
        for (int channel = 0; channel < input.channels; ++channel) {
            const double in = std::fabs(input.at(frame, channel));
            if (!(in > floorLevel)) continue;
            const double ratio = std::fabs(output.at(frame + delay, channel)) / in;
            lowest = std::min(lowest, ratio);
            highest = std::max(highest, ratio);
        }
    }
    return {decibels(lowest), decibels(highest)};
}

class RenderSummary : public ::testing::Test {
protected:
    void SetUp() override {
        // Bursts at -3 dBFS, then a passage 40 dB below, so that the gain law lifts something.
        Audio input = bursts(48000, 2, floatWav, 3.0, -3);
        for (std::int64_t i = 72000 * 2; i < static_cast<std::int64_t>(input.samples.size()); ++i) {
            input.samples[static_cast<std::size_t>(i)] *= 0.01;
        }
        writeAudio(folder_.path("in.wav"), input);
        input_ = readAudio(folder_.path("in.wav"));
    }
    TempFolder folder_;
    Audio input_;
};

// On float output every measured figure is the file's own: the peaks and, through the plug-in's
// delay whether the output keeps it or not, the range of gain.
TEST_F(RenderSummary, TheMeasuredFiguresAreThoseOfTheFiles) {
    for (const char* preset : {"Squash", "Extreme Pull Up", "Loud"}) {
        for (bool compensate : {true, false}) {
            SCOPED_TRACE(std::string(preset) + (compensate ? "" : ", not compensated"));
            std::vector<std::string> arguments = {"--preset", preset, folder_.path("in.wav"), folder_.path("out.wav")};
            if (!compensate) arguments.insert(arguments.begin(), "--no-compensate");
            const RenderRun run = runRender(arguments, folder_.root());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const Audio output = readAudio(folder_.path("out.wav"));
            const Gains gains = gainsOf(input_, output, compensate ? 0 : 64);
            EXPECT_NEAR(printedValue(run.out, "input peak"), filePeakDb(input_), 0.01) << run.out;
            EXPECT_NEAR(printedValue(run.out, "output peak"), filePeakDb(output), 0.01) << run.out;
            EXPECT_NEAR(printedValue(run.out, "lowest gain"), gains.lowestDb, 0.01) << run.out;
            EXPECT_NEAR(printedValue(run.out, "highest gain"), gains.highestDb, 0.01) << run.out;
        }
    }
}

// Integer output is rounded, dithered and may clip: the output peak printed is the one stored.
TEST_F(RenderSummary, TheOutputPeakIsTheStoredOneAtEveryDepth) {
    for (const char* depth : {"16", "24", "32"}) {
        for (const char* gain : {"0", "-20"}) {
            SCOPED_TRACE(std::string(depth) + " bits, output gain " + gain);
            // "Very Loud!!!" drives the bursts past full scale, where integers clip.
            const RenderRun run =
                runRender({"--preset", "Very Loud!!!", "--set", std::string("PARAM_OUTPUT_GAIN=") + gain,
                           "--sample-format", depth, folder_.path("in.wav"), folder_.path("out.wav")},
                          folder_.root());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_NEAR(printedValue(run.out, "output peak"), filePeakDb(readAudio(folder_.path("out.wav"))), 0.01)
                << run.out;
        }
    }
}

TEST_F(RenderSummary, GainsThatAreKnownReadAsSuch) {
    struct Known {
        std::vector<std::string> settings;
        double gainDb;
    };
    for (const Known& known :
         {Known{{"--bypass"}, 0.0}, Known{{"--bypass", "--no-compensate"}, 0.0},
          Known{{"--preset", "Full Reset", "--set", "PARAM_OUTPUT_GAIN=-6"}, -6.0},
          Known{{"--preset", "Full Reset", "--set", "PARAM_OUTPUT_GAIN=-6", "--no-compensate"}, -6.0}}) {
        std::vector<std::string> arguments = known.settings;
        SCOPED_TRACE(arguments.back());
        arguments.insert(arguments.end(), {folder_.path("in.wav"), folder_.path("out.wav")});
        const RenderRun run = runRender(arguments, folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NEAR(printedValue(run.out, "lowest gain"), known.gainDb, 0.005) << run.out;
        EXPECT_NEAR(printedValue(run.out, "highest gain"), known.gainDb, 0.005) << run.out;
        EXPECT_NEAR(printedValue(run.out, "output peak"), printedValue(run.out, "input peak") + known.gainDb, 0.01)
            << run.out;
    }
}

TEST_F(RenderSummary, SilenceHasNoGainToMeasure) {
    writeAudio(folder_.path("silent.wav"), Audio{48000, 1, floatWav, std::vector<double>(4800, 0.0), {}, {}});
    const RenderRun run = runRender({folder_.path("silent.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "gain                        none: the input is never above -60 dBFS")) << run.out;
    EXPECT_TRUE(contains(run.out, "input peak                      -inf dBFS")) << run.out;
}

// Each meter by the stage it reads, in the plug-in's order, and its end state on request.
TEST_F(RenderSummary, NamesEachMeterByTheStageItReads) {
    const RenderRun run =
        runRender({"--verbose", "--preset", "Squash", folder_.path("in.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const char* stages[] = {"output, left",
                            "output, right",
                            "look-ahead limiter and gate",
                            "leveler",
                            "gate",
                            "gain law, low-level term",
                            "gain law, high-level term"};
    std::size_t at = run.out.find("the plug-in's meters over the file");
    ASSERT_NE(at, std::string::npos) << run.out;
    for (const char* stage : stages) {
        at = run.out.find(std::string("\n  ") + stage + " ", at);
        ASSERT_NE(at, std::string::npos) << stage << " in\n" << run.out;
    }
    const std::size_t states = run.out.find("meter states at the end of the file", at);
    ASSERT_NE(states, std::string::npos) << run.out;
    for (const char* stage : stages)
        EXPECT_NE(run.out.find(std::string("\n  ") + stage + " ", states), std::string::npos);
    // Squash lowers the bursts' peaks, and its high-level term is what does it.
    EXPECT_LT(printedValue(run.out, "lowest gain"), -3.0) << run.out;
    EXPECT_LT(printedValue(run.out, "gain law, high-level term"), -6.0) << run.out;
}

}  // namespace
