// dynara-render used as sox and ffmpeg are: pipes, formats by extension, tags, warnings on
// standard error, repeatable runs, dither at 16 bits, listings after a preset.
#include "RenderHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace dynara::e2e;

// Drives the command-line tool through a table of cases, each a title paired with a function that
// runs the whole scenario. The one parameterized test hands its fixture's temporary folder to the
// case, which typically writes input audio there, starts the tool through runRender and then
// checks exit status, both output streams and the files. The titles also supply the test names, so
// a new scenario needs just a new table entry. Cases share no files and may run in any order.
constexpr int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int floatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int flac24 = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;

// The level of a tone's k-th harmonic against the tone, in dBc, over whole cycles (no window).
double harmonicDbc(const Audio& audio, double frequency, int harmonic) {
    // Correlates the first channel with a cosine and a sine at f and adds the squares, so the
    // result does not depend on the tone's phase. It is left unscaled because the caller takes a
    // ratio, in which the length cancels.
    auto power = [&](double f) {
        double re = 0.0;
        double im = 0.0;
        for (std::int64_t i = 0; i < audio.frames(); ++i) {
            const double phase = 2.0 * M_PI * f * static_cast<double>(i) / audio.rate;
            re += audio.at(i, 0) * std::cos(phase);
            im += audio.at(i, 0) * std::sin(phase);
        }
        return re * re + im * im;
    };
    // These are powers, hence 10 and not 20 times the logarithm: a harmonic at a hundredth of the
    // tone's amplitude has a ten-thousandth of its power and gives -40. The recording must hold
    // whole cycles of the tone, or the tone itself would leak into the harmonic's reading.
    return 10.0 * std::log10(power(frequency * harmonic) / power(frequency));
}

// The title must still be unique once testNameOf has turned it into a test name, since GoogleTest
// refuses two equal names in one suite.
struct CommandCase {
    const char* what;
    std::function<void(TempFolder&)> check;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of CommandCase.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const CommandCase& command, std::ostream* os) { *os << command.what; }

class RenderCommandLine : public ::testing::TestWithParam<CommandCase> {
protected:
    // GoogleTest builds a new fixture for each parameter, so every case starts with its own folder
    // and can reuse names such as in.wav.
    TempFolder folder_;
};

// An ASSERT inside a case returns from that case's lambda and not from here. That is enough as
// long as the call stays the last thing in this body.
TEST_P(RenderCommandLine, BehavesAsAUserOfSuchToolsExpects) { GetParam().check(folder_); }

const CommandCase commandCases[] = {
    {"bare invocation prints the usage on standard error",
     [](TempFolder& folder) {
         const RenderRun run = runRender({}, folder.root());
         EXPECT_EQ(run.exitCode, 2);
         // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
         // test: any text ahead of the usage yields npos and fails.
         EXPECT_EQ(run.err.rfind("usage: dynara-render", 0), 0u) << run.err;
         EXPECT_TRUE(run.out.empty()) << run.out;
         // Nothing may be written without arguments. Names that begin with a dot are let pass,
         // because the harness keeps hidden files of its own in the folder.
         for (const auto& entry : std::filesystem::directory_iterator(folder.root())) {
             EXPECT_EQ(entry.path().filename().string()[0], '.') << "wrote " << entry.path();
         }
     }},
    {"version",
     [](TempFolder& folder) {
         const RenderRun run = runRender({"--version"}, folder.root());
         EXPECT_EQ(run.exitCode, 0) << run.err;
         // Pins the major version alone, so a new minor version does not break the test.
         EXPECT_EQ(run.out.rfind("dynara-render 1.", 0), 0u) << run.out;
     }},
    {"pipe in and pipe out",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.5, -10));
         const std::string bytes = readBytes(folder.path("in.wav"));
         // The third argument is what the tool reads on standard input. With --bypass the samples
         // must come back unchanged, which allows the exact comparison below.
         const RenderRun run = runRender({"--bypass", "-", "-"}, folder.root(), &bytes);
         ASSERT_EQ(run.exitCode, 0) << run.err;
         // The audio has standard output to itself; the report goes to standard error.
         EXPECT_TRUE(contains(run.err, "output: standard output")) << run.err;
         // The captured stream goes to a file first because readAudio works on paths.
         writeBytes(folder.path("piped.wav"), run.out);
         const Audio output = readAudio(folder.path("piped.wav"));
         EXPECT_EQ(output.format, pcm16);
         // Compared with the file as read back, not with the generated samples: writing 16 bits
         // has already rounded those.
         EXPECT_EQ(output.samples, readAudio(folder.path("in.wav")).samples);
         // Had "-" been taken for a file name, a file of that name could turn up here.
         EXPECT_FALSE(fileExists(folder.path("-")));
     }},
    {"a FLAC file comes through a pipe too",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.flac"), bursts(44100, 1, flac24, 0.5, -10));
         const std::string bytes = readBytes(folder.path("in.flac"));
         const RenderRun run = runRender({"--bypass", "-", folder.path("out.flac")}, folder.root(), &bytes);
         ASSERT_EQ(run.exitCode, 0) << run.err;
         EXPECT_EQ(readAudio(folder.path("out.flac")).samples, readAudio(folder.path("in.flac")).samples);
     }},
    {"the extension decides the container, the input the encoding where it fits",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.flac"), bursts(48000, 2, flac24, 0.5, -10));
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.5, -10));
         struct Expected {
             const char* input;
             const char* output;
             int format;
         };
         // Each row takes its container from the output's name and its bit depth from the input:
         // 24-bit FLAC becomes 24-bit WAV. The upper-case "o.FLAC" and the short "o.aif" check
         // that letter case and the shorter spelling are understood.
         for (const Expected& expected : {Expected{"in.flac", "o.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                                          Expected{"in.wav", "o.FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                          Expected{"in.wav", "o.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16}}) {
             SCOPED_TRACE(std::string(expected.input) + " -> " + expected.output);
             const RenderRun run =
                 runRender({"--bypass", folder.path(expected.input), folder.path(expected.output)}, folder.root());
             ASSERT_EQ(run.exitCode, 0) << run.err;
             const Audio output = readAudio(folder.path(expected.output));
             EXPECT_EQ(output.format, expected.format);
             // Each of these targets holds the input's bit depth, so a bypass loses nothing, and
             // with no encoding giving way there is nothing to warn of either.
             EXPECT_EQ(output.samples, readAudio(folder.path(expected.input)).samples);
             EXPECT_TRUE(run.err.empty()) << run.err;
         }
     }},
    {"tags survive",
     [](TempFolder& folder) {
         Audio input = bursts(48000, 2, pcm16, 0.3, -10);
         input.strings = {{SF_STR_TITLE, "Take 3"}, {SF_STR_ARTIST, "The Band"}, {SF_STR_COMMENT, "rough mix"}};
         input.broadcastDescription = "Studio B, desk feed";
         writeAudio(folder.path("in.wav"), input);
         // Run without --bypass, so the tags have to survive a real render and not just a copy.
         ASSERT_EQ(runRender({folder.path("in.wav"), folder.path("out.wav")}, folder.root()).exitCode, 0);
         const Audio wav = readAudio(folder.path("out.wav"));
         EXPECT_EQ(wav.broadcastDescription, input.broadcastDescription);
         for (const auto& tag : input.strings) {
             // Looks for each tag in turn instead of comparing the lists, so further strings in
             // the output do no harm.
             EXPECT_NE(std::find(wav.strings.begin(), wav.strings.end(), tag), wav.strings.end()) << tag.second;
         }
         ASSERT_EQ(runRender({folder.path("in.wav"), folder.path("out.flac")}, folder.root()).exitCode, 0);
         const Audio flac = readAudio(folder.path("out.flac"));
         // For FLAC the title alone is checked; strings[0] is "Take 3".
         EXPECT_NE(std::find(flac.strings.begin(), flac.strings.end(), input.strings[0]), flac.strings.end());
     }},
    {"float output beyond full scale is warned of",
     [](TempFolder& folder) {
         // Floating-point samples can go past 1.0 and still be stored, so this output is warned of
         // but not clipped.
         Audio input = bursts(48000, 1, floatWav, 0.5, 5.7);
         writeAudio(folder.path("in.wav"), input);
         const RenderRun run = runRender({"--bypass", folder.path("in.wav"), folder.path("out.wav")}, folder.root());
         ASSERT_EQ(run.exitCode, 0) << run.err;
         std::int64_t beyond = 0;
         // Counts what lies strictly beyond full scale, so a sample of exactly 1.0 or -1.0 does
         // not count. The file is read back because storing as 32-bit float may have rounded the
         // generated values.
         for (double sample : readAudio(folder.path("in.wav")).samples) beyond += std::fabs(sample) > 1.0 ? 1 : 0;
         char peak[32];
         // The plus flag prints the sign of positive values too: a peak of 5.7 reads "+5.70 dBFS".
         // The tool's message has to match this to the character.
         std::snprintf(peak, sizeof peak, "%+.2f dBFS", peakDb(input, 0));
         EXPECT_TRUE(
             contains(run.err, "warning: " + std::to_string(beyond) + " samples beyond full scale (peak " + peak + ")"))
             << run.err;
     }},
    {"a render within full scale warns of nothing",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.5, -20));
         const RenderRun run = runRender({folder.path("in.wav"), folder.path("out.wav")}, folder.root());
         ASSERT_EQ(run.exitCode, 0) << run.err;
         EXPECT_TRUE(run.err.empty()) << run.err;
     }},
    {"--seed gives the same bytes",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 1.0, -14));
         // The lambda returns a value, so it has to use EXPECT: ASSERT compiles only in functions
         // that return nothing.
         auto render = [&](const char* seed, const char* name) {
             const RenderRun run = runRender(
                 {"--preset", "Loud", "--seed", seed, folder.path("in.wav"), folder.path(name)}, folder.root());
             EXPECT_EQ(run.exitCode, 0) << run.err;
             return readBytes(folder.path(name));
         };
         const std::string first = render("11", "a.wav");
         EXPECT_EQ(render("11", "b.wav"), first);
         // Without this check the equality above would also hold if the seed had no effect at all.
         EXPECT_NE(render("12", "c.wav"), first);
     }},
    {"16-bit output is dithered unless told not to",
     [](TempFolder& folder) {
         // A 1 kHz tone at -85 dBFS: under two steps of 16 bits, so rounding alone makes harmonics.
         Audio tone{48000, 1, floatWav, std::vector<double>(48000), {}, {}};
         for (std::int64_t i = 0; i < tone.frames(); ++i) {
             // The amplitude is about 0.0000562 and a 16-bit step is 1/32768, about 0.0000305, so
             // the peak is some 1.8 steps. Plain rounding leaves just the values -2 to 2, a
             // staircase rich in odd harmonics.
             tone.samples[static_cast<std::size_t>(i)] =
                 std::pow(10.0, -85.0 / 20.0) * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / 48000.0);
         }
         writeAudio(folder.path("tone.wav"), tone);
         double spur[2];
         for (int dither = 0; dither < 2; ++dither) {
             // The fixed seed keeps the dither noise, and with it the measured level, the same
             // from one test run to the next.
             std::vector<std::string> arguments = {"--bypass", "--sample-format", "16", "--seed", "5"};
             if (dither == 0) arguments.push_back("--no-dither");
             arguments.push_back(folder.path("tone.wav"));
             arguments.push_back(folder.path("out.wav"));
             const RenderRun run = runRender(arguments, folder.root());
             ASSERT_EQ(run.exitCode, 0) << run.err;
             // Measured inside the loop because the second pass writes over out.wav. Index 0 holds
             // the undithered reading, index 1 the dithered one.
             spur[dither] = harmonicDbc(readAudio(folder.path("out.wav")), 1000.0, 3);
         }
         EXPECT_GT(spur[0], -30.0) << "rounded without dither";
         EXPECT_LT(spur[1], -40.0) << "dithered";
     }},
    {"a bypass that keeps 16 bits keeps them exactly",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.3, -40));
         // No --no-dither here: dither is on by default, yet it must not touch a bypass whose bit
         // depth stays the same.
         ASSERT_EQ(runRender({"--bypass", folder.path("in.wav"), folder.path("out.wav")}, folder.root()).exitCode, 0);
         EXPECT_EQ(readAudio(folder.path("out.wav")).samples, readAudio(folder.path("in.wav")).samples);
     }},
    {"listing after a preset and settings shows their values",
     [](TempFolder& folder) {
         // No files are named, so the listing has to work without any. The preset's odd blank and
         // capitals must still find Push Up, and the later --set must show on top of it.
         const RenderRun run =
             runRender({"--preset", " push UP", "--set", "PARAM_OUTPUT_GAIN=-3", "--list-params"}, folder.root());
         ASSERT_EQ(run.exitCode, 0) << run.err;
         // The blank after the name keeps a longer name with the same beginning from matching. A
         // missing name gives NaN, which equals nothing, so the comparisons below then fail.
         auto valueOf = [&](const std::string& name) {
             const auto line = run.out.find(name + " ");
             if (line == std::string::npos) return double{NAN};
             std::istringstream fields(run.out.substr(line, run.out.find('\n', line) - line));
             // The value is the fifth word of the line, which holds as long as the label is a
             // single word.
             std::string word;
             for (int i = 0; i < 4; ++i) fields >> word;  // name, label, minimum, maximum
             double value = NAN;
             fields >> value;
             return value;
         };
         EXPECT_EQ(valueOf("PARAM_OUTPUT_GAIN"), -3.0) << run.out;
         EXPECT_EQ(valueOf("PARAM_LOW_GAIN"), 18.0) << "Push Up's own value\n" << run.out;
         for (const char* inert :
              {"PARAM_KNEE", "PARAM_RLS_TYPE", "PARAM_LOW_THRESH", "PARAM_COMPRESSOR_ON", "PARAM_LOWTHRESH_ON"}) {
             const auto line = run.out.find(std::string(inert) + " ");
             ASSERT_NE(line, std::string::npos) << inert;
             // The search is confined to the parameter's own line, so a neighbour's "no effect"
             // cannot satisfy it.
             EXPECT_TRUE(contains(run.out.substr(line, run.out.find('\n', line) - line), "no effect")) << inert;
         }
         // The counterpart to the loop above: a parameter that does work must not be marked, or
         // marking every line would pass.
         const auto gate = run.out.find("PARAM_GATE_ON ");
         EXPECT_FALSE(contains(run.out.substr(gate, run.out.find('\n', gate) - gate), "no effect"));
     }},
    {"preset names match whatever their case and blanks",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.2, -20));
         const RenderRun run =
             runRender({"--preset", "good leakage", folder.path("in.wav"), folder.path("out.wav")}, folder.root());
         ASSERT_EQ(run.exitCode, 0) << run.err;
         // The report has to show the preset's own spelling, not the one typed.
         EXPECT_TRUE(contains(run.out, "preset: \"Good Leakage\"\n")) << run.out;
     }},
    {"numbers with blanks around them or too small for a double",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.2, -20));
         // -1e-400 is far below the smallest double, about 4.9e-324, so it underflows to zero.
         // That must be accepted as a value and printed as "0", without a minus sign, and blanks
         // must be trimmed from names as well as numbers.
         const RenderRun run = runRender({"--set", "PARAM_OUTPUT_GAIN= -3 ", "--set", " PARAM_COMP_THRESH =-1e-400",
                                          folder.path("in.wav"), folder.path("out.wav")},
                                         folder.root());
         ASSERT_EQ(run.exitCode, 0) << run.err;
         EXPECT_TRUE(contains(run.out, "settings: PARAM_OUTPUT_GAIN=-3, PARAM_COMP_THRESH=0")) << run.out;
     }},
    {"quiet prints nothing on success but its warnings",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.5, -10));
         Audio loud{48000, 1, floatWav, std::vector<double>(4800, 0.5), {}, {}};
         // The single sample above 1.0 among 4800, so the warning's count has to be exactly 1.
         loud.samples[100] = 1.5;
         writeAudio(folder.path("loud.wav"), loud);
         for (const char* quiet : {"-q", "--quiet"}) {
             SCOPED_TRACE(quiet);
             // With both given, quiet wins over --verbose.
             const RenderRun run =
                 runRender({quiet, "--verbose", folder.path("in.wav"), folder.path("out.wav")}, folder.root());
             ASSERT_EQ(run.exitCode, 0) << run.err;
             EXPECT_TRUE(run.out.empty()) << run.out;
             EXPECT_TRUE(run.err.empty()) << run.err;
             EXPECT_TRUE(fileExists(folder.path("out.wav")));
             const RenderRun clipped =
                 runRender({quiet, "--bypass", "--sample-format", "16", folder.path("loud.wav"), folder.path("c.wav")},
                           folder.root());
             ASSERT_EQ(clipped.exitCode, 0) << clipped.err;
             EXPECT_TRUE(clipped.out.empty()) << clipped.out;
             EXPECT_EQ(clipped.err.rfind("warning: 1 samples clipped", 0), 0u) << clipped.err;
         }
     }},
    {"meter states only with --verbose, labelled",
     [](TempFolder& folder) {
         writeAudio(folder.path("in.wav"), bursts(48000, 2, pcm16, 0.5, -6));
         const RenderRun run = runRender({"--verbose", folder.path("in.wav"), folder.path("out.wav")}, folder.root());
         ASSERT_EQ(run.exitCode, 0) << run.err;
         const auto states = run.out.find("meter states at the end of the file");
         ASSERT_NE(states, std::string::npos) << run.out;
         // If the first heading were missing, find would return npos, the largest value there is,
         // and this would fail as well.
         EXPECT_LT(run.out.find("meters over the file"), states);
     }},
};

// GoogleTest accepts letters, digits and underscores in these names, so the titles cannot be used
// as they are.
std::string commandCaseName(const ::testing::TestParamInfo<CommandCase>& test) { return testNameOf(test.param.what); }

INSTANTIATE_TEST_SUITE_P(Cases, RenderCommandLine, ::testing::ValuesIn(commandCases), commandCaseName);

}  // namespace
