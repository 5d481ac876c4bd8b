// dynara-render through the built plug-in library: what must hold of every render.
#include "RenderHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dynara::e2e;

// A libsndfile format code joins the container and the sample type, so one comparison with a
// file's format checks both.
constexpr int pcm24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int floatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// The plug-in's look-ahead: one millisecond rounded up to a power of two samples.
int lookAheadAt(int rate) {
    // The comparison is made in doubles, so the 44.1 samples of a millisecond at 44100 Hz are not
    // cut to 44. 44100 and 48000 Hz both give 64, and 96000 Hz gives 128.
    int samples = 1;
    while (samples < rate / 1000.0) samples *= 2;
    return samples;
}

// googletest accepts only letters, digits and underscores in these names and needs them unique:
// (44100, 1) becomes "44100_mono". A channel count other than 1 reads as stereo, which fits the
// two layouts instantiated below.
std::string rateAndLayoutName(const ::testing::TestParamInfo<std::tuple<int, int>>& test) {
    return std::to_string(std::get<0>(test.param)) + (std::get<1>(test.param) == 1 ? "_mono" : "_stereo");
}

// The parameter is the pair of rate and channel count. googletest builds a new fixture object for
// every test and pair, so folder_ is not carried over from one to the next.
class RenderAtRate : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    TempFolder folder_;
};

// Bypassed, the plug-in gives back its input: sample for sample when the output is aligned, and
// the same samples one look-ahead later when it is not.
TEST_P(RenderAtRate, KeepsLengthAndFormatAndBypassGivesTheInputBack) {
    const auto [rate, channels] = GetParam();
    writeAudio(folder_.path("in.wav"), bursts(rate, channels, pcm24, 1.0, -6));
    // The reference is read back from the file, so it holds the samples as 24-bit storage gives
    // them. The exact comparisons below then do not depend on how the generated doubles were
    // rounded.
    const Audio input = readAudio(folder_.path("in.wav"));

    const RenderRun aligned =
        runRender({"--bypass", folder_.path("in.wav"), folder_.path("aligned.wav")}, folder_.root());
    ASSERT_EQ(aligned.exitCode, 0) << aligned.err;
    const int latency = lookAheadAt(rate);
    EXPECT_EQ(printedValue(aligned.out, "latency:"), latency) << aligned.out;
    const Audio same = readAudio(folder_.path("aligned.wav"));
    EXPECT_EQ(same.rate, rate);
    EXPECT_EQ(same.channels, channels);
    // No --sample-format is passed, so the output has to take its format from the input.
    EXPECT_EQ(same.format, pcm24);
    ASSERT_EQ(same.frames(), input.frames());
    EXPECT_EQ(same.samples, input.samples);

    const RenderRun raw =
        runRender({"--bypass", "--no-compensate", folder_.path("in.wav"), folder_.path("raw.wav")}, folder_.root());
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    const Audio delayed = readAudio(folder_.path("raw.wav"));
    // The loop below indexes the output by the input's frames, so the lengths must agree first.
    ASSERT_EQ(delayed.frames(), input.frames());
    for (std::int64_t i = 0; i < input.frames(); ++i) {
        for (int c = 0; c < channels; ++c) {
            // The delay shows as leading zeros. At 48000 Hz frames 0 to 63 are zero and frame 64
            // holds input frame 0. As the length stays the same, the input's last 64 frames do not
            // appear in the output.
            const double expected = i < latency ? 0.0 : input.at(i - latency, c);
            ASSERT_EQ(delayed.at(i, c), expected) << "frame " << i << " channel " << c;
        }
    }
}

// Processing (not bypassed) keeps the timing too: the compensated output's loud bursts start
// where the input's do.
TEST_P(RenderAtRate, CompensatedOutputLinesUpWithTheInput) {
    const auto [rate, channels] = GetParam();
    const Audio input = bursts(rate, channels, floatWav, 1.0, -6);
    writeAudio(folder_.path("in.wav"), input);
    const RenderRun run = runRender({folder_.path("in.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Audio output = readAudio(folder_.path("out.wav"));
    ASSERT_EQ(output.frames(), input.frames());
    // The bursts are 200 ms long with 100 ms of silence after each.
    const auto burst = static_cast<std::int64_t>(0.2 * rate);
    const auto gap = burst / 2;
    // At 48000 Hz a burst is 9600 frames and a gap 4800, so this window runs from 9601 to 14400
    // and the next one from there to 16800. Output that came late would carry the first burst's
    // tail into the gap, and output that came early would bring the second burst into it.
    EXPECT_LT(peakDb(output, 0, burst + 1, burst + gap), -90.0) << "the gap after the first burst is silent";
    EXPECT_GT(peakDb(output, 0, burst + gap, burst + gap + burst / 4), -40.0) << "the second burst is in place";
}

// Three rates by two layouts make six runs of each test above. The rates cover both a 64-sample
// and a 128-sample look-ahead.
INSTANTIATE_TEST_SUITE_P(RatesAndLayouts, RenderAtRate,
                         ::testing::Combine(::testing::Values(44100, 48000, 96000), ::testing::Values(1, 2)),
                         rateAndLayoutName);

class Render : public ::testing::Test {
protected:
    TempFolder folder_;
};

// Every container and sample format comes back as it went in; bypassed, with the same samples
// (a float file keeps the 1e-30 guard on its silent samples).
TEST_F(Render, WritesEachFormatAsItCame) {
    struct Format {
        const char* name;
        int code;
    };
    for (const Format& format :
         {Format{"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}, Format{"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
          Format{"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16}, Format{"in.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT}}) {
        SCOPED_TRACE(format.name);
        writeAudio(folder_.path(format.name), bursts(44100, 2, format.code, 0.5, -10));
        const Audio input = readAudio(folder_.path(format.name));
        // The prefix goes before the name so that the extension stays last: "in.flac" is rendered
        // to "out-in.flac".
        const std::string output = folder_.path(std::string("out-") + format.name);
        const RenderRun run = runRender({"--bypass", folder_.path(format.name), output}, folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Audio result = readAudio(output);
        EXPECT_EQ(result.format, format.code);
        ASSERT_EQ(result.samples.size(), input.samples.size());
        // The tolerance lies just above the 1e-30 guard and far below one integer step (about 3e-5
        // at 16 bits), so for the integer formats it amounts to equality.
        for (std::size_t i = 0; i < input.samples.size(); ++i)
            ASSERT_NEAR(result.samples[i], input.samples[i], 1e-29) << i;
    }
}

// The block size is the host's affair: the audio must not depend on it beyond the dither, which
// each instance seeds from its own address.
TEST_F(Render, GivesTheSameAudioAtEveryBlockSize) {
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, floatWav, 1.0, -8));
    // The reference leaves the block size at the program's default; the runs below differ from it
    // only in --block-size and the output's name.
    const RenderRun reference =
        runRender({"--preset", "Squeeze", folder_.path("in.wav"), folder_.path("512.wav")}, folder_.root());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const Audio expected = readAudio(folder_.path("512.wav"));
    // Neither 63 nor 8192 divides the 48000 frames evenly (761 blocks of 63 leave 57), so the end
    // of the file is covered along with the smallest possible block.
    for (const char* block : {"1", "63", "8192"}) {
        const RenderRun run =
            runRender({"--preset", "Squeeze", "--block-size", block, folder_.path("in.wav"), folder_.path("other.wav")},
                      folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Audio output = readAudio(folder_.path("other.wav"));
        ASSERT_EQ(output.samples.size(), expected.samples.size()) << block;
        for (std::size_t i = 0; i < expected.samples.size(); ++i) {
            // 1e-6 of full scale is -120 dB, which is the room left for the dither.
            ASSERT_NEAR(output.samples[i], expected.samples[i], 1e-6) << "block " << block << ", sample " << i;
        }
    }
}

// The high-level term holds the level above the threshold: the lower the threshold, the lower a
// passage that goes beyond full scale comes out ("Full Reset" has its threshold at 0 dB, "Louder"
// at -12 dB). Float files carry such passages.
TEST_F(Render, APresetWithALowerThresholdLowersALoudPassage) {
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, floatWav, 2.0, 12));
    double peak[2];
    const char* presets[2] = {"Full Reset", "Louder"};
    for (int i = 0; i < 2; ++i) {
        const RenderRun run =
            runRender({"--preset", presets[i], folder_.path("in.wav"), folder_.path("out.wav")}, folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Both presets render to the same out.wav, so the peak is taken before the next run
        // replaces the file.
        peak[i] = peakDb(readAudio(folder_.path("out.wav")), 0);
    }
    EXPECT_LT(peak[1], peak[0] - 3.0) << "Full Reset " << peak[0] << " dB, Louder " << peak[1] << " dB";
}

TEST_F(Render, OutputPeakMetersMatchThePeaksOfTheFile) {
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, floatWav, 1.5, -3));
    const RenderRun run =
        runRender({"--preset", "Loud", folder_.path("in.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Audio output = readAudio(folder_.path("out.wav"));
    // Channel 0 of the file is the left meter and channel 1 the right. The output stays float like
    // the input, so no integer rounding comes between the meter and the stored peak.
    EXPECT_NEAR(printedValue(run.out, "output, left"), peakDb(output, 0), 0.01) << run.out;
    EXPECT_NEAR(printedValue(run.out, "output, right"), peakDb(output, 1), 0.01) << run.out;
}

TEST_F(Render, TheGateLowersAPassageBelowItsThreshold) {
    // One second of bursts at -6 dBFS, then one second at -50 dBFS, below a gate at -30 dB.
    Audio input = bursts(48000, 1, floatWav, 2.0, -6);
    // A factor of 0.00631 is -44 dB, which takes -6 dBFS down to -50. The file is mono, so a
    // frame's number is also its sample's index; with two channels the start would have to be
    // doubled.
    for (std::int64_t i = 48000; i < input.frames(); ++i) input.samples[static_cast<std::size_t>(i)] *= 0.00631;
    writeAudio(folder_.path("in.wav"), input);
    double quiet[2];
    for (int gateOn = 0; gateOn < 2; ++gateOn) {
        // The threshold is set in both runs, so the gate's switch is the only difference between
        // them, and the run with it off is the baseline.
        const RenderRun run = runRender(
            {"--set", "PARAM_GATE_THRESH=-30", "--set", std::string("PARAM_GATE_ON=").append(std::to_string(gateOn)),
             folder_.path("in.wav"), folder_.path("out.wav")},
            folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Audio output = readAudio(folder_.path("out.wav"));
        // Measures from frame 72000 to the end at 96000, leaving the first half second of the
        // quiet passage out.
        quiet[gateOn] = rmsDb(output, 48000 + 24000, output.frames());  // after the gate's release
    }
    EXPECT_LT(quiet[1], quiet[0] - 6.0) << "gate off " << quiet[0] << " dB, gate on " << quiet[1] << " dB";
}

TEST_F(Render, CountsTheSamplesClippedWhenWritingIntegers) {
    Audio input{48000, 1, floatWav, std::vector<double>(4800, 0.5), {}, {}};
    // Seven single samples, at 1000, 1100 and so on to 1600, go beyond full scale; the rest stay
    // at 0.5 and cannot clip. 20 * log10(1.5) is the +3.52 dBFS expected in the warning.
    for (int i = 0; i < 7; ++i) input.samples[static_cast<std::size_t>(1000 + i * 100)] = 1.5;
    writeAudio(folder_.path("in.wav"), input);
    const RenderRun run = runRender(
        {"--bypass", "--sample-format", "16", folder_.path("in.wav"), folder_.path("out.wav")}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(printedValue(run.out, "clipped:"), 7.0) << run.out;
    EXPECT_NE(run.err.find("warning: 7 samples clipped (peak +3.52 dBFS)"), std::string::npos) << run.err;
    const Audio output = readAudio(folder_.path("out.wav"));
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // A clipped sample must stop at the largest 16-bit value, 32767, which reads back as
    // 32767/32768 and not as 1.0.
    EXPECT_EQ(output.at(1000, 0), 32767.0 / 32768.0);
}

TEST_F(Render, TheDemoRendersTheBuiltInProgrammeThroughLoud) {
    // The demo gets no input file, only a directory. It is a relative path, and the results are
    // expected under the test's own folder.
    const RenderRun run = runRender({"--demo", "demo"}, folder_.root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("preset: \"Loud\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("output: " + folder_.path("demo/dynara-default-loud.wav")), std::string::npos) << run.out;
    const Audio output = readAudio(folder_.path("demo/dynara-default-loud.wav"));
    const Audio input = readAudio(folder_.path("demo/dynara-default-input.wav"));
    EXPECT_EQ(output.frames(), input.frames());
    EXPECT_EQ(output.channels, 2);
    for (const char* meter :
         {"input peak", "output peak", "lowest gain", "highest gain", "output, left", "output, right",
          "look-ahead limiter and gate", "leveler", "gate", "gain law, low-level term", "gain law, high-level term"}) {
        // A meter that reads infinity or NaN fails here, so every stage listed must have measured
        // something in the programme.
        EXPECT_TRUE(std::isfinite(printedValue(run.out, meter))) << meter << " in\n" << run.out;
    }
    EXPECT_EQ(run.out.find("position"), std::string::npos) << "meter states only with --verbose:\n" << run.out;
}

TEST_F(Render, ListsThePresetsAndParametersThatExist) {
    const RenderRun presets = runRender({"--list-presets"}, folder_.root());
    ASSERT_EQ(presets.exitCode, 0) << presets.err;
    // The quotes are part of the search: without them "Loud" would also be found inside "Very
    // Loud!!!".
    for (const char* name :
         {"\"Full Reset\"", "\"Loud\"", "\"Very Loud!!!\"", "\"Good Leakage\"", "\"Broadcast Wizard\""}) {
        EXPECT_NE(presets.out.find(name), std::string::npos) << name;
    }
    // The closing quote is left out on purpose, so any preset whose name begins this way is
    // caught.
    EXPECT_EQ(presets.out.find("\"Set and Forget"), std::string::npos) << "only the edition's own presets";
    const RenderRun params = runRender({"--list-params"}, folder_.root());
    ASSERT_EQ(params.exitCode, 0) << params.err;
    for (const char* name : {"PARAM_COMP_THRESH", "PARAM_OUTPUT_GAIN", "PARAM_GATE_ON", "PARAM_RLS_TYPE"}) {
        EXPECT_NE(params.out.find(name), std::string::npos) << name;
    }
}

}  // namespace
