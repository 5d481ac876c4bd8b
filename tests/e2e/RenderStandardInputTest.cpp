// dynara-render reading standard input through a real pipe: the usual formats as they come (the
// output grows before the input has ended, and no temporary file is needed), the others spooled
// once their first bytes show that they are audio, garbage refused at once.
#include "RenderHarness.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>

namespace {

using namespace dynara::e2e;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// No spool can be made here: a render that needs one fails.
const std::vector<std::string> noTemporaryFolder = {"TMPDIR=/nonexistent-dynara-folder"};

// The size of the file the render is writing beside `output` (its partial file), 0 for none yet.
std::uintmax_t partialSize(const std::string& folder) {
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        if (entry.path().string().ends_with(".partial")) return entry.file_size(failed);
    }
    return 0;
}

class RenderStandardInput : public ::testing::Test {
protected:
    TempFolder folder_;
};

// Half of the input goes in, and the output must grow before the other half follows; there is
// no temporary folder to spool to. Bypassed, the samples come back as they went in.
TEST_F(RenderStandardInput, TheUsualFormatsAreReadAsTheyCome) {
    struct Format {
        const char* name;
        int code;
        bool afterAnId3Tag;
    };
    for (const Format& format :
         {Format{"in.wav", pcm16, false}, Format{"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, false},
          Format{"in.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, false},
          Format{"in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, false},
          Format{"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
          Format{"tagged.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
          Format{"in.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, false},
          Format{"in.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, false},
          Format{"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false}}) {
        SCOPED_TRACE(format.name);
        Audio input = bursts(48000, 2, format.code, 12.0, -10);
        input.strings = {{SF_STR_TITLE, "Take 3"}};  // where the container holds one
        writeAudio(folder_.path(format.name), input);
        if (format.afterAnId3Tag) {
            // An ID3v2.3 tag of 20 bytes of padding, as taggers put before FLAC streams.
            writeBytes(folder_.path(format.name), std::string("ID3\x03\0\0\0\0\0\x14", 10) + std::string(20, '\0') +
                                                      readBytes(folder_.path(format.name)));
        }
        const std::string bytes = readBytes(folder_.path(format.name));
        bool grewBeforeTheEnd = false;
        const InputFeed feed = [&](int fd) {
            const std::size_t half = bytes.size() / 2;
            if (writeAll(fd, bytes.substr(0, half)) != half) return;
            for (const auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(60);) {
                if (partialSize(folder_.root()) > 300000) {
                    grewBeforeTheEnd = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            writeAll(fd, bytes.substr(half));
        };
        const RenderRun run =
            RunningRender({"--bypass", "-", folder_.path("out.wav")}, folder_.root(), feed, noTemporaryFolder).finish();
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(grewBeforeTheEnd);
        const Audio output = readAudio(folder_.path("out.wav"));
        const Audio original = readAudio(folder_.path(format.name));
        ASSERT_EQ(output.frames(), original.frames());
        if ((format.code & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG) {
            // (A float file keeps the plug-in's 1e-30 guard on its silent samples.)
            for (std::size_t i = 0; i < original.samples.size(); ++i) {
                ASSERT_NEAR(output.samples[i], original.samples[i], 1e-29) << i;
            }
        }
        EXPECT_EQ(output.strings, original.strings);
        EXPECT_FALSE(contains(run.err, "ended early")) << run.err;
    }
}

// Recorders put chunks of their own before the audio (a picture, a long text); one larger than
// the first bytes read jumps ahead of what has come, and the stream still reads as the file does.
TEST_F(RenderStandardInput, AChunkBeforeTheAudioLargerThanTheFirstBytesIsReadThrough) {
    struct Container {
        const char* name;
        int code;
        const char* audioChunk;
        bool bigEndian;
    };
    for (const Container& container : {Container{"in.wav", pcm16, "data", false},
                                       Container{"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, "SSND", true}}) {
        SCOPED_TRACE(container.name);
        writeAudio(folder_.path(container.name), bursts(48000, 2, container.code, 2.0, -10));
        std::string bytes = readBytes(folder_.path(container.name));
        // A chunk of 100 kB just before the audio's, and the container's size grown by as much.
        auto byteOf = [&](std::uint32_t word, int i) {
            return static_cast<char>(word >> 8 * (container.bigEndian ? 3 - i : i));
        };
        const std::uint32_t ownSize = 100000;
        std::string chunk = "ownc";
        for (int i = 0; i < 4; ++i) chunk += byteOf(ownSize, i);
        chunk += std::string(ownSize, 'x');
        std::uint32_t size = 0;
        for (int i = 0; i < 4; ++i)
            size |= std::uint32_t{static_cast<unsigned char>(bytes[4 + i])} << 8 * (container.bigEndian ? 3 - i : i);
        size += static_cast<std::uint32_t>(chunk.size());
        for (int i = 0; i < 4; ++i) bytes[4 + i] = byteOf(size, i);
        const std::size_t audio = bytes.find(container.audioChunk, 12);
        ASSERT_NE(audio, std::string::npos);
        bytes.insert(audio, chunk);
        writeBytes(folder_.path(container.name), bytes);

        const RenderRun run = runRender({"--bypass", "-", folder_.path("out.wav")}, folder_.root(), &bytes);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(readAudio(folder_.path("out.wav")).samples, readAudio(folder_.path(container.name)).samples);
    }
}

// Bytes that begin no audio format are refused when the first of them are in, however many follow.
TEST_F(RenderStandardInput, GarbageIsRefusedAtOnce) {
    std::mt19937 random(5);
    std::string garbage(1 << 16, '\0');
    for (char& byte : garbage) byte = static_cast<char>(random());
    struct Start {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string riff("RIFF\xff\xff\xff\xffWAVE", 12);
    for (const Start& start :
         {Start{"random bytes", "", "Format not recognised"},
          Start{"a text", "just some notes\n", "Format not recognised"},
          Start{"a WAV header and no more of one", riff, "cannot read standard input as audio: "}}) {
        SCOPED_TRACE(start.what);
        std::size_t accepted = 0;
        const InputFeed feed = [&](int fd) {
            accepted = writeAll(fd, start.bytes);
            for (int i = 0; i < 4096; ++i) {  // up to 256 MB
                const std::size_t put = writeAll(fd, garbage);
                accepted += put;
                if (put < garbage.size()) break;
            }
        };
        const RenderRun run =
            RunningRender({"-", folder_.path("out.wav")}, folder_.root(), feed, noTemporaryFolder).finish();
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_TRUE(contains(run.err, start.says)) << run.err;
        EXPECT_LT(accepted, std::size_t{4} << 20) << "the tool read on";
        EXPECT_FALSE(fileExists(folder_.path("out.wav")));
    }
    const std::string nothing;
    const RenderRun empty = runRender({"-", folder_.path("out.wav")}, folder_.root(), &nothing);
    EXPECT_EQ(empty.exitCode, 3) << empty.err;
    EXPECT_TRUE(contains(empty.err, "standard input is empty")) << empty.err;
}

// MPEG audio is read from a file only: it goes into an unnamed temporary file first, and a spool
// that cannot be made or written says what and where.
TEST_F(RenderStandardInput, AFormatReadFromFilesOnlyIsSpooled) {
    writeAudio(folder_.path("in.mp3"), bursts(48000, 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 6.0, -10));
    const std::string bytes = readBytes(folder_.path("in.mp3"));
    const RenderRun run = runRender({"-", folder_.path("out.wav")}, folder_.root(), &bytes);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(readAudio(folder_.path("out.wav")).frames(), 250000);

    const InputFeed whole = [&](int fd) { writeAll(fd, bytes); };
    const RenderRun nowhere =
        RunningRender({"-", folder_.path("out.wav")}, folder_.root(), whole, noTemporaryFolder).finish();
    EXPECT_EQ(nowhere.exitCode, 3) << nowhere.err;
    EXPECT_EQ(nowhere.err.rfind("error: cannot read standard input: libsndfile reads MPEG-1/2 Audio from a file "
                                "only, and cannot create a temporary file: the temporary folder "
                                "'/nonexistent-dynara-folder' is not a folder",
                                0),
              0u)
        << nowhere.err;

    // A file-size limit below the input's size makes the spool's writes fail.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = bytes.size() / 2;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const RenderRun full = runRender({"-", folder_.path("full.wav")}, folder_.root(), &bytes);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(full.exitCode, 3) << full.err;
    EXPECT_EQ(full.err.rfind("error: cannot copy standard input into a temporary file in '", 0), 0u) << full.err;
    EXPECT_TRUE(contains(full.err, "File too large")) << full.err;
    EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
}

// A stream written to a pipe has no length in its header; one cut short of what its header says
// is rendered and the shortfall named, as from a file.
TEST_F(RenderStandardInput, AHeaderWithoutALengthIsReadToTheEndAndAShortStreamSaysWhatIsMissing) {
    writeAudio(folder_.path("in.wav"), bursts(48000, 2, pcm16, 1.0, -10));
    std::string bytes = readBytes(folder_.path("in.wav"));
    ASSERT_EQ(bytes.size(), 44u + 48000u * 4u);
    std::string streamed = bytes;
    streamed.replace(4, 4, "\xff\xff\xff\xff");   // the RIFF size
    streamed.replace(40, 4, "\xff\xff\xff\xff");  // the data size
    const RenderRun run = runRender({"--bypass", "-", folder_.path("out.wav")}, folder_.root(), &streamed);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(readAudio(folder_.path("out.wav")).samples, readAudio(folder_.path("in.wav")).samples);

    const std::string cut = bytes.substr(0, 44 + 30000 * 4);
    const RenderRun shortened = runRender({"--bypass", "-", folder_.path("cut.wav")}, folder_.root(), &cut);
    ASSERT_EQ(shortened.exitCode, 0) << shortened.err;
    EXPECT_TRUE(contains(shortened.err, "warning: 'standard input' ended early: 18000 frames")) << shortened.err;
    EXPECT_EQ(readAudio(folder_.path("cut.wav")).frames(), 30000);
}

}  // namespace
