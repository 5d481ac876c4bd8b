// The render's chunk loop with its reader and writer threads, around a stand-in for the plug-in:
// the calls it makes and the file it writes are those of one thread doing it all, and of several
// failures the one reported is the one met first in that order.
#include "PipelinedRender.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace dynara::render;
using namespace dynara::tools;

// The expected call sizes and progress values below are multiples of this: 1500 calls make 96000
// frames.
constexpr std::int64_t chunkFrames = 64;

// Owns a fresh directory for one test and removes it with its contents at the end of the scope,
// also when an ASSERT leaves the test early.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dynara-pipeline-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern holds the directory's
        // path only after the call has succeeded.
        root_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~Folder() { std::filesystem::remove_all(root_); }
    std::string path(const std::string& name) const { return root_ + "/" + name; }

private:
    std::string root_;
};

// Makes a slow sine at half of full scale, stereo and interleaved. The phase advances with every
// sample, not every frame, so the two channels differ and a swap or a shift shows in a comparison.
AudioData ramp(std::int64_t frames, int format) {
    AudioData data;
    data.format = {48000, 2, format};
    data.samples.resize(static_cast<std::size_t>(frames * 2));
    for (std::size_t i = 0; i < data.samples.size(); ++i) {
        data.samples[i] = static_cast<float>(std::sin(0.001 * static_cast<double>(i))) * 0.5f;
    }
    return data;
}

// Reads a stereo file in one go, trusting its declared length for the buffer size. The read has to
// deliver exactly that many frames, so a header that promises more than the file holds fails here.
std::vector<float> readAll(const std::string& path) {
    std::string error;
    auto reader = AudioReader::open(path, error);
    EXPECT_TRUE(reader) << error;
    if (!reader) return {};
    std::vector<float> samples(static_cast<std::size_t>(reader->declaredFrames().value_or(0) * 2));
    EXPECT_EQ(reader->read(samples.data(), static_cast<std::int64_t>(samples.size() / 2), error),
              static_cast<std::int64_t>(samples.size() / 2));
    return samples;
}

// A plug-in of `latency` frames of delay, that records the frames of each call and can be told
// to fail at one of them; from output frame `louderFrom` on it doubles what it gives out.
struct DelayLine {
    std::int64_t latency = 0;
    std::int64_t failAtCall = -1;
    std::int64_t louderFrom = -1;
    std::vector<float> held;
    std::vector<std::int64_t> calls;
    std::int64_t framesOut = 0;

    bool process(const float* input, float* output, std::int64_t frames, RenderFailure& failure) {
        if (static_cast<std::int64_t>(calls.size()) == failAtCall) {
            failure = {exitPluginFailure, "the plug-in gave up"};
            return false;
        }
        calls.push_back(frames);
        if (held.empty()) held.assign(static_cast<std::size_t>(latency * 2), 0.0f);
        const auto samples = static_cast<std::ptrdiff_t>(frames * 2);
        held.insert(held.end(), input, input + samples);
        std::copy(held.begin(), held.begin() + samples, output);
        held.erase(held.begin(), held.begin() + samples);
        for (std::int64_t frame = 0; frame < frames; ++frame, ++framesOut) {
            if (louderFrom < 0 || framesOut < louderFrom) continue;
            for (int channel = 0; channel < 2; ++channel) output[frame * 2 + channel] *= 2.0f;
        }
        return true;
    }
};

struct RenderRun {
    bool succeeded = false;
    RenderFailure failure;
    std::vector<std::int64_t> progress;
    std::int64_t framesRead = 0;
    SignalMeasurement measured;
};

// Compensated, the leading frames of the plug-in's delay are dropped and as many of silence
// bring out the input's end.
RenderRun render(const std::string& input, const std::string& output, DelayLine& plugin, bool compensate = true) {
    RenderRun run;
    std::string error;
    auto reader = AudioReader::open(input, error);
    EXPECT_TRUE(reader) << error;
    AudioFormat format = reader->format();
    format.sndfileFormat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    auto writer = AudioWriter::create(output, format, {}, {}, error);
    EXPECT_TRUE(writer) << error;
    const std::int64_t dropped = compensate ? plugin.latency : 0;
    const ChunkPlan plan{chunkFrames, dropped, dropped, plugin.latency};
    auto process = [&plugin](const float* in, float* out, std::int64_t frames, RenderFailure& failure) {
        return plugin.process(in, out, frames, failure);
    };
    auto progress = [&run](std::int64_t done) { run.progress.push_back(done); };
    run.succeeded = renderInPipeline(*reader, *writer, plan, process, progress, run.failure, run.measured);
    if (run.succeeded) run.succeeded = writer->commit(error);
    run.framesRead = reader->framesRead();
    return run;
}

// Lengths around a chunk and a batch of chunks, and several times the batches in flight.
TEST(PipelinedRender, MakesTheCallsOfOneThreadAndGivesTheInputBackAlignedWithIt) {
    const Folder folder;
    // 65536 frames are 1024 whole chunks and 65537 leave a last chunk of one frame; 300001 are
    // 4687 chunks and 33 frames.
    for (std::int64_t frames : {0, 1, 63, 64, 65, 65536, 65537, 300001}) {
        for (std::int64_t latency : {0, 100}) {
            SCOPED_TRACE(std::to_string(frames) + " frames, latency " + std::to_string(latency));
            const AudioData input = ramp(frames, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
            std::string error;
            ASSERT_TRUE(writeAudioFile(folder.path("in.wav"), input, error)) << error;
            DelayLine plugin;
            plugin.latency = latency;
            const RenderRun run = render(folder.path("in.wav"), folder.path("out.wav"), plugin);
            ASSERT_TRUE(run.succeeded) << run.failure.message;
            EXPECT_EQ(readAll(folder.path("out.wav")), input.samples);
            // Whole chunks but the last, one progress report after each, input and delay run out.
            std::int64_t done = 0;
            for (std::size_t call = 0; call < plugin.calls.size(); ++call) {
                // Only the last call may be short: 65 frames with a latency of 100 make 165, taken
                // as 64, 64 and 37.
                if (call + 1 < plugin.calls.size()) {
                    EXPECT_EQ(plugin.calls[call], chunkFrames) << call;
                }
                done += plugin.calls[call];
                // Keeps the index in range when reports are missing; the comparison of the two
                // counts after the loop reports that case.
                if (call < run.progress.size()) {
                    EXPECT_EQ(run.progress[call], done);
                }
            }
            EXPECT_EQ(run.progress.size(), plugin.calls.size());
            EXPECT_EQ(done, frames + latency);
        }
    }
}

// Each output sample is measured against the input sample it was made of, across chunks and
// batches, whether the delay is dropped or kept: paired one frame off, the ramp's samples would
// give ratios far from the plug-in's gains of 1 and 2.
TEST(PipelinedRender, MeasuresTheInputPeakAndTheGainOfEachSampleThroughTheDelay) {
    const Folder folder;
    for (std::int64_t latency : {0, 1, 100}) {
        for (bool compensate : {true, false}) {
            SCOPED_TRACE("latency " + std::to_string(latency) + (compensate ? ", compensated" : ""));
            AudioData input = ramp(200000, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
            input.samples[1001] = -0.9f;
            std::string error;
            ASSERT_TRUE(writeAudioFile(folder.path("in.wav"), input, error)) << error;
            DelayLine plugin;
            plugin.latency = latency;
            plugin.louderFrom = 70000 + latency;  // from input frame 70000 on
            const RenderRun run = render(folder.path("in.wav"), folder.path("out.wav"), plugin, compensate);
            ASSERT_TRUE(run.succeeded) << run.failure.message;
            EXPECT_EQ(run.measured.inputPeak, 0.9f);
            EXPECT_EQ(run.measured.gain.lowest, 1.0f);
            EXPECT_EQ(run.measured.gain.highest, 2.0f);
        }
    }
    // Samples at the floor give no gain at all.
    std::string error;
    const AudioData quiet{{48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT}, std::vector<float>(20000, gainFloor)};
    ASSERT_TRUE(writeAudioFile(folder.path("quiet.wav"), quiet, error)) << error;
    DelayLine plugin;
    const RenderRun run = render(folder.path("quiet.wav"), folder.path("out.wav"), plugin);
    ASSERT_TRUE(run.succeeded) << run.failure.message;
    EXPECT_TRUE(run.measured.gain.empty());
    EXPECT_EQ(run.measured.inputPeak, gainFloor);
}

TEST(PipelinedRender, AFailingPluginStopsTheRenderAfterTheChunksBeforeIt) {
    const Folder folder;
    std::string error;
    ASSERT_TRUE(writeAudioFile(folder.path("in.wav"), ramp(200000, SF_FORMAT_WAV | SF_FORMAT_PCM_16), error));
    DelayLine plugin;
    // The input has 3125 chunks, so the failure falls in the middle, with input still left to
    // read.
    plugin.failAtCall = 1500;
    const RenderRun run = render(folder.path("in.wav"), folder.path("out.wav"), plugin);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.failure.exitCode, exitPluginFailure);
    EXPECT_EQ(run.failure.message, "the plug-in gave up");
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(run.progress.size(), 1500u);
    EXPECT_EQ(run.progress.back(), 1500 * chunkFrames);
    EXPECT_FALSE(std::filesystem::exists(folder.path("out.wav")));
}

TEST(PipelinedRender, ADecoderErrorIsReportedAfterTheChunksDecodedBeforeIt) {
    const Folder folder;
    std::string error;
    ASSERT_TRUE(writeAudioFile(folder.path("in.flac"), ramp(200000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16), error));
    std::fstream file(folder.path("in.flac"), std::ios::in | std::ios::out | std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // A file stream needs a seek between reading and writing. The damage starts halfway, so that
    // chunks before it still decode.
    file.seekp(static_cast<std::streamoff>(bytes.size() / 2));
    // XOR with a nonzero value changes every one of the 64 bytes, whatever it was.
    for (std::size_t i = 0; i < 64; ++i) file.put(static_cast<char>(bytes[bytes.size() / 2 + i] ^ 0x5A));
    file.close();
    DelayLine plugin;
    const RenderRun run = render(folder.path("in.flac"), folder.path("out.wav"), plugin);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.failure.exitCode, exitInputUnreadable);
    // rfind from position 0 tests for a prefix, which leaves the frame count and the decoder's own
    // text open.
    EXPECT_EQ(run.failure.message.rfind("decoding '" + folder.path("in.flac") + "' failed after ", 0), 0u)
        << run.failure.message;
    ASSERT_FALSE(plugin.calls.empty());
    EXPECT_LT(run.framesRead, 200000);
    // Every recorded call had a full chunk: the decoder error does not lead to a short last call,
    // as the end of the input would.
    EXPECT_EQ(run.progress.back(), static_cast<std::int64_t>(plugin.calls.size()) * chunkFrames);
}

// A write that fails comes before any later failure of the plug-in or the decoder, as it does
// when one thread does it all.
TEST(PipelinedRender, AFailedWriteComesBeforeWhatFailsAfterIt) {
    const Folder folder;
    std::string error;
    // Written before the limit is set, as its samples alone take 800000 bytes.
    ASSERT_TRUE(writeAudioFile(folder.path("in.wav"), ramp(200000, SF_FORMAT_WAV | SF_FORMAT_PCM_16), error));
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write return an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered; with the hard limit untouched, the old value can be set
    // again without privileges.
    small.rlim_cur = 65536;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DelayLine plugin;
    // A chunk of stereo floats takes 512 bytes, so the limit is reached after about 128 chunks,
    // while 3000 would need 1536000 bytes.
    plugin.failAtCall = 3000;  // well beyond the 64 kB the file may grow to
    const RenderRun run = render(folder.path("in.wav"), folder.path("out.wav"), plugin);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler belong to the whole process, so both are put back before the checks and
    // the tests that follow.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.failure.exitCode, exitOutputUnwritable);
    EXPECT_EQ(run.failure.message.rfind("writing '" + folder.path("out.wav") + "' failed: ", 0), 0u)
        << run.failure.message;
    EXPECT_LT(run.progress.size(), 3000u);
}

}  // namespace
