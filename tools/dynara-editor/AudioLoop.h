// An audio file run through an instance over and over, so that its meters move while the editor
// is open. Nothing is played out loud: the output is dropped. A mono file feeds both inputs of a
// stereo instance; a stereo file is mixed down for a mono one.
#pragma once

#include "AudioFile.h"
#include "HostInstance.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dynara::editor {

class AudioLoop {
public:
    // Null with a one-line reason when the file is not audio that can be read, or is empty.
    static std::unique_ptr<AudioLoop> open(const std::string& path, std::string& error);
    ~AudioLoop();
    AudioLoop(const AudioLoop&) = delete;
    AudioLoop& operator=(const AudioLoop&) = delete;

    int sampleRate() const { return format_.sampleRate; }

    // Runs the next `frames` frames of the loop through the instance, at once.
    bool run(dynara::host::HostInstance& instance, std::int64_t frames, std::string& error);

    // Runs the loop through the instance at real-time pace on a thread of its own until stop()
    // (or destruction). The instance must outlive the loop's running.
    void start(dynara::host::HostInstance& instance);
    void stop();
    // The reason the thread stopped by itself, empty while it runs well.
    std::string failure() const;

private:
    AudioLoop(std::string path, std::unique_ptr<dynara::render::AudioReader> reader);
    bool nextBlock(int channels, std::int64_t frames, std::vector<float>& out, std::string& error);

    std::string path_;
    std::unique_ptr<dynara::render::AudioReader> reader_;
    dynara::render::AudioFormat format_;
    std::vector<float> fileBlock_;
    std::vector<float> input_;
    std::vector<float> output_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    std::string failure_;  // written by the thread before failed_ is set
};

}  // namespace dynara::editor
