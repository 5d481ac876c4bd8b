// Runs the built dynara-render the way a person would, on audio files made for the test in a
// private temporary folder, and reads back what it wrote.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dynara::e2e {

struct RenderRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

struct Audio {
    int rate = 0;
    int channels = 0;
    int format = 0;                                    // libsndfile format code
    std::vector<double> samples;                       // interleaved, full scale 1.0; integers exactly n / 2^(bits-1)
    std::vector<std::pair<int, std::string>> strings;  // libsndfile's string tags
    std::string broadcastDescription;                  // the broadcast chunk's, empty for none

    std::int64_t frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
    double at(std::int64_t frame, int channel) const {
        return samples[static_cast<std::size_t>(frame * channels + channel)];
    }
};

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// Runs dynara-render with the arguments in `workingFolder`; `standardInput`, when given, is fed
// to it through a pipe (else its standard input is empty).
RenderRun runRender(const std::vector<std::string>& arguments, const std::string& workingFolder,
                    const std::string* standardInput = nullptr);

// Runs any program the same way, with an empty standard input. With a guard, a program still
// running after that many seconds is killed (RunningRender::finish).
RenderRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder, int guardSeconds = 0);

// Writes to a program's standard input (the write end of a pipe) as long as it likes; a write
// fails once the program has stopped reading.
using InputFeed = std::function<void(int fd)>;

// A render left running, for tests that interrupt it.
class RunningRender {
public:
    // `program` is dynara-render when null. It runs in `workingFolder`, or in the folder open at
    // `startFolder` when that is given (one whose path may be too long to name); its standard
    // output and error go to files in `workingFolder` either way.
    RunningRender(const std::vector<std::string>& arguments, const std::string& workingFolder,
                  const std::string* standardInput = nullptr, const char* program = nullptr, int startFolder = -1);
    // With standard input a pipe that `feed` writes to before the pipe is closed.
    RunningRender(const std::vector<std::string>& arguments, const std::string& workingFolder, const InputFeed& feed,
                  const std::vector<std::string>& environment = {});
    ~RunningRender();
    RunningRender(const RunningRender&) = delete;
    RunningRender& operator=(const RunningRender&) = delete;
    int pid() const { return child_; }
    // Waits for the end; an exit by signal S gives 128 + S. With a guard, a program still running
    // after that many seconds is killed (128 + SIGKILL), so that a test of a program that must
    // return fails rather than hangs; the guard is no measure of speed.
    RenderRun finish(int guardSeconds = 0);

private:
    void start(const std::vector<std::string>& arguments, const char* program, const InputFeed* feed,
               const std::vector<std::string>& environment, int startFolder);

    std::string folder_;
    int child_ = -1;
};

// Writes all of `bytes` to `fd`, less when the reader has gone: the count written.
std::size_t writeAll(int fd, const std::string& bytes);

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
bool contains(const std::string& text, const std::string& part);
// A test name made of a case's description: letters and digits, the rest '_'.
std::string testNameOf(std::string description);

void writeAudio(const std::string& path, const Audio& audio);
Audio readAudio(const std::string& path);
bool fileExists(const std::string& path);

// Test material: speech-like bursts at the given level (dBFS) over `seconds`.
Audio bursts(int rate, int channels, int format, double seconds, double levelDb);

double peakDb(const Audio& audio, int channel, std::int64_t first = 0, std::int64_t last = -1);
double rmsDb(const Audio& audio, std::int64_t first, std::int64_t last);

// The value printed on the line of stdout that starts (after blanks) with `label`; NaN if none.
double printedValue(const std::string& out, const std::string& label);

}  // namespace dynara::e2e
