// Bad input to dynara-render: each gets one "error:" line, its own exit status and no output file.
#include "RenderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

using namespace dynara::e2e;

// Runs the tool on one kind of bad input per row and holds every refusal to the same contract.
// Each row gives the argument list, the expected exit status and a piece of text that the message
// must contain. The fixture first prepares one good file and several faulty ones, then turns the
// short names in the rows into full paths. The single test body runs the tool and checks the
// status, the one error line and the absence of out.wav. Two instantiations split the rows by
// whether the plug-in is needed to find the mistake.
struct BadInput {
    const char* what;
    std::vector<std::string> arguments;  // "IN" and "OUT" stand for the prepared files
    int exitCode;
    const char* mentions;  // a word the message must contain
};

void PrintTo(const BadInput& bad, std::ostream* os) { *os << bad.what; }

std::string caseName(const ::testing::TestParamInfo<BadInput>& test) { return testNameOf(test.param.what); }

class RenderRefuses : public ::testing::TestWithParam<BadInput> {
protected:
    void SetUp() override {
        // The valid input: rows about options, presets and parameters use it so that nothing but
        // the argument under test can cause the refusal.
        writeAudio(folder_.path("good.wav"), bursts(48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, -12));
        writeAudio(folder_.path("six.wav"), bursts(48000, 6, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1, -12));
        // 1000 Hz and, below, 384000 Hz lie on either side of the accepted rates. Both files are
        // otherwise valid, so the rate is the sole reason to refuse them.
        writeAudio(folder_.path("slow.wav"), bursts(1000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, -12));
        writeAudio(folder_.path("fast.wav"), bursts(384000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1, -12));
        // Plain text under a .wav name: the tool has to judge by the content here, not by the
        // extension.
        std::FILE* text = std::fopen(folder_.path("notes.wav").c_str(), "w");
        std::fputs("not audio at all\n", text);
        std::fclose(text);
    }
    // Lets the rows use short names although each test has its own folder. OUT becomes out.wav in
    // that folder, bare .wav names get the folder's path, and options, values and the rest pass
    // unchanged.
    std::vector<std::string> resolve(const std::vector<std::string>& arguments) const {
        std::vector<std::string> resolved;
        for (const std::string& word : arguments) {
            if (word == "OUT") {
                resolved.push_back(folder_.path("out.wav"));
            } else if (word.size() > 4 && word.ends_with(".wav") && word.find('/') == std::string::npos) {
                resolved.push_back(folder_.path(word));
            } else {
                resolved.push_back(word);
            }
        }
        return resolved;
    }
    TempFolder folder_;
};

TEST_P(RenderRefuses, WithOneErrorLineItsOwnStatusAndNoOutput) {
    const BadInput& bad = GetParam();
    const RenderRun run = runRender(resolve(bad.arguments), folder_.root());
    EXPECT_EQ(run.exitCode, bad.exitCode) << run.err;
    EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
    // Exactly one line break: usage text or a second message after the error would fail here.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(bad.mentions), std::string::npos) << run.err;
    // Checked for every row, including those that never name OUT.
    EXPECT_FALSE(fileExists(folder_.path("out.wav")));
}

// These rows can be judged without the plug-in: status 2 for the command line, 3 for an unreadable
// input, 4 for its channels or rate, 8 for the output folder, 9 for the plug-in library. The seed
// limit is tested one past the end, as 4294967296 is 2 to the power 32 and the largest 32-bit
// number is 4294967295.
INSTANTIATE_TEST_SUITE_P(
    BeforeThePluginLoads, RenderRefuses,
    ::testing::Values(
        BadInput{"missing input", {"absent.wav", "OUT"}, 3, "absent.wav"},
        BadInput{"input that is not audio", {"notes.wav", "OUT"}, 3, "notes.wav"},
        BadInput{"six channels", {"six.wav", "OUT"}, 4, "6 channels"},
        BadInput{"rate below the lowest", {"slow.wav", "OUT"}, 4, "1000 Hz"},
        BadInput{"rate above the highest", {"fast.wav", "OUT"}, 4, "384000 Hz"},
        BadInput{"only one file", {"good.wav"}, 2, "OUTPUT"},
        BadInput{"unknown option", {"--loudness", "good.wav", "OUT"}, 2, "--loudness"},
        BadInput{"block size zero", {"--block-size", "0", "good.wav", "OUT"}, 2, "--block-size"},
        BadInput{"setting without a value", {"--set", "PARAM_OUTPUT_GAIN", "good.wav", "OUT"}, 2, "NAME=VALUE"},
        BadInput{
            "setting that is not a number", {"--set", "PARAM_OUTPUT_GAIN=loud", "good.wav", "OUT"}, 2, "not a number"},
        BadInput{"output over the input", {"good.wav", "good.wav"}, 2, "INPUT"},
        BadInput{"empty preset name", {"--preset", "", "good.wav", "OUT"}, 2, "--preset"},
        BadInput{"demo with files", {"--demo", "--quiet", "good.wav", "OUT"}, 2, "--demo"},
        BadInput{"seed that is not a whole number", {"--seed", "1.5", "good.wav", "OUT"}, 2, "--seed"},
        BadInput{"seed with an exponent", {"--seed", "1e3", "good.wav", "OUT"}, 2, "'1e3'"},
        BadInput{"seed in hexadecimal", {"--seed", "0x10", "good.wav", "OUT"}, 2, "'0x10'"},
        BadInput{"seed with a blank before it", {"--seed", " 5", "good.wav", "OUT"}, 2, "' 5'"},
        BadInput{"negative seed", {"--seed", "-1", "good.wav", "OUT"}, 2, "'-1'"},
        BadInput{"seed beyond 32 bits", {"--seed", "4294967296", "good.wav", "OUT"}, 2, "'4294967296'"},
        BadInput{"output folder missing", {"good.wav", "/nonexistent-folder/out.wav"}, 8, "nonexistent-folder"},
        BadInput{"not a plug-in library", {"--plugin", "notes.wav", "good.wav", "OUT"}, 9, "plug-in"}),
    caseName);

// These rows depend on the plug-in's own presets, parameters and ranges, with statuses 5, 6 and 7.
// The last one needs the message to quote all the digits: rounded to six, it would claim that -48
// is outside -48 to 0.
INSTANTIATE_TEST_SUITE_P(
    ByThePlugin, RenderRefuses,
    ::testing::Values(
        BadInput{"unknown preset", {"--preset", "Quieter", "good.wav", "OUT"}, 5, "Quieter"},
        BadInput{"unknown parameter", {"--set", "PARAM_VOLUME=3", "good.wav", "OUT"}, 6, "PARAM_VOLUME"},
        BadInput{"meter set as a parameter", {"--set", "PARAM_OUT_VU_L=0", "good.wav", "OUT"}, 6, "meter"},
        BadInput{"value above the range", {"--set", "PARAM_OUTPUT_GAIN=6", "good.wav", "OUT"}, 7, "-48 to 0"},
        BadInput{"value below the range", {"--set", "PARAM_GATE_RELEASE=5", "good.wav", "OUT"}, 7, "10 to 250"},
        BadInput{"value just beyond the range",
                 {"--set", "PARAM_OUTPUT_GAIN=-48.0000001", "good.wav", "OUT"},
                 7,
                 "-48.0000001 is outside its range -48 to 0 dB"}),
    caseName);

}  // namespace
