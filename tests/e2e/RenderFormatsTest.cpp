// The files dynara-render writes for the files a user hands it: an encoding the output's container
// cannot hold gives way to that container's usual one with a warning, a name that says nothing of
// its format is refused, tags that cannot come along are named, and --seed repeats every format
// byte for byte.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using namespace dynara::e2e;
namespace fs = std::filesystem;

// Renders between many containers and encodings and checks the format written, the warnings given
// and the tags kept. Tables of input and output pairs drive most tests: each row writes an input,
// runs the tool and reads the result back through libsndfile. Two tests need more than that: one
// renders everything twice with a pause between to expose anything taken from the clock, and one
// edits the bytes of finished files to plant tags that libsndfile does not read.
constexpr int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int pcm24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
constexpr int floatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
constexpr int vorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

class RenderFormats : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(RenderFormats, AnEncodingTheOutputCannotHoldGivesWayToItsUsualOne) {
    struct Case {
        const char* input;
        int inputFormat;
        const char* output;
        int expected;
        const char* warning;  // empty: none
    };
    // The rows with a warning need a different encoding because the container cannot hold the
    // input's. The silent rows either keep the encoding, as 24 bits in .au do, or go to a lossy
    // format named by the extension, where a change is expected and gets no warning.
    const Case cases[] = {
        {"in.mp3", mp3, "out.wav", pcm16, "WAV files cannot hold MPEG Layer III; writing Signed 16 bit PCM"},
        {"in.mp3", mp3, "out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "AIFF files cannot hold MPEG Layer III"},
        {"in.ogg", vorbis, "out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "FLAC files cannot hold Vorbis"},
        {"in.wav", floatWav, "out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
         "FLAC files cannot hold 32 bit float; writing Signed 24 bit PCM"},
        {"in.mp3", mp3, "out.mp3", mp3, ""},
        {"in.wav", pcm24, "out.ogg", vorbis, ""},
        {"in.ogg", vorbis, "out.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, ""},
        {"in.wav", pcm24, "out.au", SF_FORMAT_AU | SF_FORMAT_PCM_24, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " -> " + c.output);
        // Written anew for each row because the same name carries different formats: in.wav is
        // float in one row and 24-bit in another.
        writeAudio(folder_.path(c.input), bursts(48000, 2, c.inputFormat, 0.5, -10));
        const RenderRun run = runRender({folder_.path(c.input), folder_.path(c.output)}, folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Audio output = readAudio(folder_.path(c.output));
        EXPECT_EQ(output.format, c.expected);
        // Half a second is 24000 frames. The margin allows for lossy codecs, which need not return
        // the exact length.
        EXPECT_GT(output.frames(), 20000);
        if (*c.warning == '\0') {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            // A prefix test, so a row may give just the beginning of its warning. The line count
            // below makes sure that it is the sole message.
            EXPECT_EQ(run.err.rfind(std::string("warning: ") + c.warning, 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
    // Standard output keeps the input's own format.
    const std::string bytes = readBytes(folder_.path("in.mp3"));
    // Uses the in.mp3 left by the loop. With no output name there is no extension to go by.
    const RenderRun piped = runRender({"-", "-"}, folder_.root(), &bytes);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    writeBytes(folder_.path("piped.mp3"), piped.out);
    EXPECT_EQ(readAudio(folder_.path("piped.mp3")).format, mp3);
}

TEST_F(RenderFormats, ANameThatSaysNothingOfItsFormatIsRefusedAndNothingWritten) {
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, pcm16, 0.2, -10));
    fs::create_directory(folder_.path("takes.d"));
    // "takes.d/out" has its dot in the folder's name, "out." has nothing after the dot, and ".wav"
    // is a hidden file's name without an extension. None of them may count as naming a format.
    for (const char* name : {"out.txt", "out", "out.", "takes.d/out", ".wav"}) {
        SCOPED_TRACE(name);
        const RenderRun run = runRender({folder_.path("in.wav"), folder_.path(name)}, folder_.root());
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind("error: cannot tell from its extension which format to write '", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        for (const char* known : {".wav", ".flac", ".aiff", ".ogg", ".mp3", "- for standard output"}) {
            EXPECT_TRUE(contains(run.err, known)) << known << " in " << run.err;
        }
        EXPECT_TRUE(run.out.empty()) << run.out;
        // This also covers ".wav", which the walk below would pass over as a hidden name.
        EXPECT_FALSE(fileExists(folder_.path(name)));
    }
    std::vector<std::string> names;
    // Walks into subfolders too, so that a file left inside takes.d would be seen.
    for (const auto& entry : fs::recursive_directory_iterator(folder_.root())) {
        if (entry.path().filename().string()[0] != '.') names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.wav", "takes.d"}));
}

// Two runs in different seconds: whatever libsndfile takes from the clock must not show. The
// float WAV and AIFF files keep their PEAK chunk, with the peaks in it.
TEST_F(RenderFormats, SeedGivesTheSameBytesInEveryFormat) {
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, floatWav, 1.0, -6));
    const char* names[] = {"f.wav", "f.aiff", "f.caf", "f.w64", "f.rf64", "f.au", "f.flac", "f.ogg", "f.opus", "f.mp3"};
    // The prefix keeps the two rounds apart: "a" and "f.wav" give af.wav, which is later compared
    // with bf.wav.
    auto renderAll = [&](const std::string& prefix) {
        for (const char* name : names) {
            const RenderRun run =
                runRender({"--seed", "7", "--preset", "Loud", folder_.path("in.wav"), folder_.path(prefix + name)},
                          folder_.root());
            ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
        }
    };
    renderAll("a");
    // More than a full second, so that even a time stamp in whole seconds differs between the
    // rounds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    renderAll("b");
    for (const char* name : names) {
        EXPECT_EQ(readBytes(folder_.path(std::string("a") + name)), readBytes(folder_.path(std::string("b") + name)))
            << name;
    }
    for (const char* name : {"af.wav", "af.aiff"}) {
        SF_INFO info{};
        SNDFILE* file = sf_open(folder_.path(name).c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << name;
        double peaks[2] = {};
        // This command reads the peaks stored in the header and does not scan the samples. It
        // returns SF_FALSE when the file has none, so it also proves that the chunk is there.
        EXPECT_EQ(sf_command(file, SFC_GET_MAX_ALL_CHANNELS, peaks, sizeof peaks), SF_TRUE) << name;
        sf_close(file);
        const Audio audio = readAudio(folder_.path(name));
        // The stored peak is linear and is converted to decibels here. Equal bytes alone would not
        // show a peak that is wrong in both rounds.
        EXPECT_NEAR(20.0 * std::log10(peaks[0]), peakDb(audio, 0), 1e-6) << name;
    }
}

// The entries of a FLAC or Ogg comment block, rewritten in place: "NAME=value" of the same length.
void renameComment(std::string& bytes, const std::string& from, const std::string& to) {
    // With equal lengths no length field or offset in the file has to change.
    ASSERT_EQ(from.size(), to.size());
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    // FLAC metadata blocks carry no checksum, so the replacement alone is enough there.
    if (bytes.compare(0, 4, "OggS") != 0) return;
    // An Ogg page carries a checksum over the whole of it.
    for (std::size_t page = 0; page + 27 <= bytes.size();) {
        // A page has 27 fixed bytes, the last of which counts the segments, then one length byte
        // per segment, then the data. Two segments of 255 and 10 bytes make 27 + 2 + 265 = 294.
        const auto segments = static_cast<unsigned char>(bytes[page + 26]);
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[page + 27 + i]);
        // Finds the page in which the entry begins and mends that one alone, so the entry must not
        // run over into the next page.
        if (at >= page && at < page + length) {
            // The checksum is defined with its own four bytes taken as zero, so they are cleared
            // before it is computed.
            std::memset(&bytes[page + 22], 0, 4);
            std::uint32_t crc = 0;
            for (std::size_t i = page; i < page + length; ++i) {
                // Ogg's variant takes the highest bit first, starts from zero and has no final
                // inversion, so the common zlib CRC-32 would give a different result.
                crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 24;
                for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
            }
            // Stored with the lowest byte first.
            for (int i = 0; i < 4; ++i) bytes[page + 22 + i] = static_cast<char>(crc >> (8 * i));
            return;
        }
        page += length;
    }
}

TEST_F(RenderFormats, TagsThatCannotComeAlongAreNamedInOneWarning) {
    Audio input = bursts(44100, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.3, -10);
    const std::string gain = "REPLAYGAIN_TRACK_GAIN=-6.5 dB         ";
    const std::string mood = "MOOD=calm                             ";
    // Artist and comment are placeholders to be overwritten. Their lengths allow for the 7
    // characters of "artist=" and the 8 of "comment=", so each whole entry is as long as the one
    // that replaces it.
    input.strings = {{SF_STR_TITLE, "Take 3"},
                     {SF_STR_ARTIST, std::string(gain.size() - 7, 'a')},
                     {SF_STR_COMMENT, std::string(mood.size() - 8, 'c')}};
    for (const char* name : {"in.flac", "in.ogg", "in.opus"}) {
        SCOPED_TRACE(name);
        const bool flac = std::string(name) == "in.flac";
        input.format = flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                            : SF_FORMAT_OGG | (std::string(name) == "in.opus" ? SF_FORMAT_OPUS : SF_FORMAT_VORBIS);
        // Opus does not support 44100 Hz, so the Ogg files are made at 48000.
        input.rate = flac ? 44100 : 48000;
        writeAudio(folder_.path(name), input);
        std::string bytes = readBytes(folder_.path(name));
        // The field names are lower case in the FLAC file and upper case in the Ogg ones, and the
        // search is exact.
        renameComment(bytes, (flac ? "artist=" : "ARTIST=") + input.strings[1].second, gain);
        renameComment(bytes, (flac ? "comment=" : "COMMENT=") + input.strings[2].second, mood);
        writeBytes(folder_.path(name), bytes);
        // The same bytes go in once by name and once through standard input, where there is no
        // path to reopen, and the warning has to be the same.
        for (bool piped : {false, true}) {
            const RenderRun run = piped ? runRender({"-", folder_.path("out.flac")}, folder_.root(), &bytes)
                                        : runRender({folder_.path(name), folder_.path("out.flac")}, folder_.root());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            // (Besides, the Ogg inputs' encodings give way to 16 bits.)
            const std::string warning =
                "warning: tags left out of the output: REPLAYGAIN_TRACK_GAIN, MOOD "
                "(libsndfile does not read them)\n";
            EXPECT_TRUE(contains(run.err, warning)) << run.err;
            // The first and the last occurrence coincide, so the tags are named once and not once
            // per tag.
            EXPECT_EQ(run.err.find("tags left out"), run.err.rfind("tags left out")) << run.err;
            const Audio output = readAudio(folder_.path("out.flac"));
            // Just the title is left, since the renaming destroyed the artist and comment entries.
            EXPECT_EQ(output.strings, (std::vector<std::pair<int, std::string>>{{SF_STR_TITLE, "Take 3"}}));
        }
    }
    // A container that holds fewer kinds than the input has.
    Audio wav = bursts(48000, 2, pcm16, 0.3, -10);
    wav.strings = {{SF_STR_TITLE, "Take 3"}, {SF_STR_ARTIST, "The Band"}, {SF_STR_GENRE, "Jazz"}};
    wav.broadcastDescription = "Studio B";
    writeAudio(folder_.path("in.wav"), wav);
    struct Kept {
        const char* output;
        const char* warning;  // empty: none
    };
    // Goes from a container that holds none of these tags to one that holds them all. AIFF keeps
    // title and artist, so its warning names the other two.
    for (const Kept& kept :
         {Kept{"out.au", "title, artist, genre, the broadcast extension (bext) (AU files do not hold them)"},
          Kept{"out.aiff", "genre, the broadcast extension (bext) (AIFF files do not hold them)"},
          Kept{"out.wav", ""}}) {
        SCOPED_TRACE(kept.output);
        const RenderRun run = runRender({folder_.path("in.wav"), folder_.path(kept.output)}, folder_.root());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (*kept.warning == '\0') {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            // Compares the whole of standard error: 16 bits fit all three containers, so no
            // warning about the encoding may join this one.
            EXPECT_EQ(run.err, std::string("warning: tags left out of the output: ") + kept.warning + "\n");
        }
    }
}

}  // namespace
