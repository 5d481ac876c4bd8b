/*
 * Feeds an audio file to an instance in blocks, starting over at its end, and drops what comes
 * out. A request to run is cut into blocks; for each, nextBlock reads the file and fits its
 * channels to the instance, and the instance processes the result. The thread made by start calls
 * the same run, one block at a time, and sleeps between blocks to keep real-time pace. Reader and
 * buffers are shared without a lock, so run must not be called from outside while that thread is
 * going.
 */
#include "AudioLoop.h"

#include "TerminatingSignals.h"

#include <algorithm>
#include <chrono>

namespace dynara::editor {
namespace {
// The largest block handed to the instance. A request for 1600 frames becomes three blocks of 512
// and one of 64.
constexpr int blockFrames = 512;
}

std::unique_ptr<AudioLoop> AudioLoop::open(const std::string& path, std::string& error) {
    auto reader = dynara::render::AudioReader::open(path, error);
    if (!reader) return nullptr;
    // A file that declares no length counts as 1 here and passes; just a declared length of zero
    // is refused.
    if (reader->declaredFrames().value_or(1) == 0) {
        error = path + " holds no audio";
        return nullptr;
    }
    if (reader->format().channels < 1 || reader->format().channels > 2) {
        error =
            path + " has " + std::to_string(reader->format().channels) + " channels; the editor plays mono or stereo";
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<AudioLoop>(new AudioLoop(path, std::move(reader)));
}

// The format is read from the member, as the parameter has been moved from by then. This relies on
// reader_ being declared before format_ in the class.
AudioLoop::AudioLoop(std::string path, std::unique_ptr<dynara::render::AudioReader> reader)
    : path_(std::move(path)), reader_(std::move(reader)), format_(reader_->format()) {}

// Destroying a thread that is still joinable would end the program, and this one works on the
// object's own members.
AudioLoop::~AudioLoop() { stop(); }

// Fills `out` with exactly `frames` interleaved frames, even across the file's end. With 200
// frames left and 512 wanted, it takes the 200, reads zero, reopens the file and takes 312 from
// its start.
bool AudioLoop::nextBlock(int channels, std::int64_t frames, std::vector<float>& out, std::string& error) {
    const int fileChannels = format_.channels;
    fileBlock_.resize(static_cast<std::size_t>(frames * fileChannels));
    std::int64_t got = 0;
    while (got < frames) {
        const std::int64_t read = reader_->read(fileBlock_.data() + got * fileChannels, frames - got, error);
        if (read < 0) return false;
        if (read == 0) {
            // The end: start again from the top.
            auto again = dynara::render::AudioReader::open(path_, error);
            if (!again) return false;
            reader_ = std::move(again);
            continue;
        }
        got += read;
    }
    out.resize(static_cast<std::size_t>(frames * channels));
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        const float* in = fileBlock_.data() + frame * fileChannels;
        float* to = out.data() + frame * channels;
        if (channels == fileChannels) {
            std::copy(in, in + channels, to);
        } else if (channels == 2) {
            to[0] = to[1] = in[0];
        } else {
            // Halving the sum keeps the mix within full scale when both sides are at full scale.
            to[0] = 0.5f * (in[0] + in[1]);
        }
    }
    return true;
}

bool AudioLoop::run(dynara::host::HostInstance& instance, std::int64_t frames, std::string& error) {
    const int channels = instance.channels();
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min<std::int64_t>(blockFrames, frames - done);
        if (!nextBlock(channels, count, input_, error)) return false;
        output_.resize(input_.size());
        dynara::host::HostError hostError;
        if (!instance.process(input_.data(), output_.data(), count, blockFrames, hostError)) {
            error = hostError.message;
            return false;
        }
        done += count;
    }
    return true;
}

void AudioLoop::start(dynara::host::HostInstance& instance) {
    // Assigning to a thread object that is still joinable would end the program, so an earlier run
    // is joined first. The flag must be set before the new thread exists, or its loop could end at
    // once.
    stop();
    running_ = true;
    // The terminating signals are taken on the window's thread, not on this one.
    const dynara::tools::TerminatingSignalsHeldBack heldBack;
    thread_ = std::thread([this, &instance] {
        using clock = std::chrono::steady_clock;
        const auto begin = clock::now();
        std::int64_t frames = 0;
        while (running_) {
            std::string error;
            if (!run(instance, blockFrames, error)) {
                // The text is written before the atomic flag is set, and failure() looks at the
                // flag first, so a reader on another thread sees the whole message.
                failure_ = error;
                failed_ = true;
                return;
            }
            // Counting from the start keeps rounding from adding up: at 48000 Hz three blocks are
            // due at 32000 microseconds, whereas three rounded steps of 10666 would give 31998.
            // After a late block the due time has passed and the next follows at once.
            frames += blockFrames;
            // Real-time pace: the block's end is due frames / rate seconds after the start.
            const auto due = begin + std::chrono::microseconds(frames * 1000000 / format_.sampleRate);
            std::this_thread::sleep_until(due);
        }
    });
}

// The thread looks at the flag once per block, so the join waits for the block in hand and its
// sleep. Calling this with no thread running is harmless.
void AudioLoop::stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

std::string AudioLoop::failure() const { return failed_ ? failure_ : std::string(); }

}  // namespace dynara::editor
