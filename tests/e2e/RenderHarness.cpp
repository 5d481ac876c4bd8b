/*
 * Starts a program as a child process, collects its exit code and output, and makes and measures
 * the audio such tests work on. A RunningRender spawns the child and feeds its standard input
 * within its constructor, while finish() waits for the end and reads back the two output files
 * kept in the working folder. runRender and runProgram do both steps in one call. Samples pass
 * through an Audio as doubles with full scale 1.0: writeAudio and readAudio convert them to and
 * from files, bursts generates them, and peakDb and rmsDb measure them.
 */
#include "RenderHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dynara::e2e {
namespace {

// Zero means "not one of these integer widths" and sends writeAudio and readAudio down their
// double path, as for float or Vorbis.
int bitsOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        default:
            return 0;
    }
}

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp replaces the X's in this very buffer, so the string must be writable and holds the
    // real folder name only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "dynara-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload taking an error code does not throw when something cannot be deleted, which
    // matters in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

RunningRender::RunningRender(const std::vector<std::string>& arguments, const std::string& workingFolder,
                             const std::string* standardInput, const char* program, int startFolder)
    : folder_(workingFolder) {
    // The feed refers to the caller's string, which is enough because start() calls it before
    // returning. With no input it is never called.
    const InputFeed whole = [standardInput](int fd) { writeAll(fd, *standardInput); };
    start(arguments, program, standardInput != nullptr ? &whole : nullptr, {}, startFolder);
}

// The feed runs to its end inside this constructor, so pid() and finish() become available to the
// caller only after the last byte has been offered.
RunningRender::RunningRender(const std::vector<std::string>& arguments, const std::string& workingFolder,
                             const InputFeed& feed, const std::vector<std::string>& environment)
    : folder_(workingFolder) {
    start(arguments, nullptr, &feed, environment, -1);
}

void RunningRender::start(const std::vector<std::string>& arguments, const char* program, const InputFeed* feed,
                          const std::vector<std::string>& environment, int startFolder) {
    if (program == nullptr) program = DYNARA_RENDER_PATH;
    // A write to a program that has stopped reading fails with EPIPE instead of ending the tests.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string& workingFolder = folder_;
    const std::string outPath = workingFolder + "/.stdout";
    const std::string errPath = workingFolder + "/.stderr";
    // The words own the text and argv only points into them, so the list is completed before any
    // pointer is taken: growing it later could move the strings.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (feed != nullptr && ::pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (feed != nullptr) {
        // File actions run in the child in the order they are added. The child must also close its
        // copy of the write end, or it would hold its own input open and never see the end of it.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    // Both files are opened before the change of folder below, so a relative working folder is
    // still resolved from the tests' own current folder.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The tool writes the built-in programme into its working folder.
    if (startFolder >= 0) {
        posix_spawn_file_actions_addfchdir_np(&actions, startFolder);
    } else {
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
    // Every signal reaches the tool as it would from a terminal, even when the tests themselves
    // run with some of them ignored (under nohup, or in the background of a shell).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stopping;
    // This includes SIGPIPE, ignored above: an ignored signal stays ignored across exec unless it
    // is reset here. SIGKILL and SIGSTOP are taken out because their action cannot be changed.
    sigfillset(&stopping);
    sigdelset(&stopping, SIGKILL);
    sigdelset(&stopping, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &stopping);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    for (const std::string& setting : environment) {
        // The name keeps its '=', so "TMPDIR=/x" replaces an inherited "TMPDIR=..." but leaves a
        // variable such as "TMPDIR2=..." alone. Among settings of the same name the last one wins.
        const std::string name = setting.substr(0, setting.find('=') + 1);
        std::erase_if(variables, [&](const std::string& variable) { return variable.rfind(name, 0) == 0; });
        variables.push_back(setting);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // After a failed spawn child_ stays -1, and finish() then returns a default result with exit
    // code -1.
    if (spawned == 0) child_ = child;
    // The parent gives up its read end before feeding. Otherwise the pipe would still have a
    // reader after the child has gone, and a write to the full pipe would block instead of
    // failing.
    if (feed != nullptr) {
        ::close(pipeEnds[0]);
        // The tool reads its input as it renders and writes only to files, so this ends.
        if (spawned == 0) (*feed)(pipeEnds[1]);
        ::close(pipeEnds[1]);
    }
}

// A pipe may take only part of a write, so the loop goes on from the count reached. An interrupted
// call is repeated; another error ends the loop, and the caller sees it as a count below
// bytes.size().
std::size_t writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    return done;
}

// A render nobody finished is still waited for, without a guard, so this blocks until the child
// ends.
RunningRender::~RunningRender() {
    if (child_ > 0) finish();
}

RenderRun RunningRender::finish(int guardSeconds) {
    RenderRun run;
    if (child_ <= 0) return run;
    int status = 0;
    bool reaped = false;
    if (guardSeconds > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
        // With WNOHANG waitpid returns 0 while the child is running, so the loop polls every 20 ms
        // until it ends or the deadline passes.
        for (;;) {
            const pid_t done = ::waitpid(child_, &status, WNOHANG);
            if (done == child_) {
                reaped = true;
                break;
            }
            if (done < 0 && errno != EINTR) break;
            // The child has not been reaped yet, so its pid cannot have passed to another process
            // when the signal is sent.
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(child_, SIGKILL);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Reached without a guard, after the kill, or after a failed poll. It blocks, and after the
    // kill it collects the status that yields 128 + 9 = 137.
    if (!reaped) ::waitpid(child_, &status, 0);
    // Marks the child as collected: a second finish() returns the default result, and the
    // destructor does nothing.
    child_ = -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readBytes(folder_ + "/.stdout");
    run.err = readBytes(folder_ + "/.stderr");
    std::filesystem::remove(folder_ + "/.stdout");
    std::filesystem::remove(folder_ + "/.stderr");
    return run;
}

RenderRun runRender(const std::vector<std::string>& arguments, const std::string& workingFolder,
                    const std::string* standardInput) {
    return RunningRender(arguments, workingFolder, standardInput).finish();
}

RenderRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder, int guardSeconds) {
    return RunningRender(arguments, workingFolder, nullptr, program.c_str()).finish(guardSeconds);
}

void writeAudio(const std::string& path, const Audio& audio) {
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = audio.channels;
    info.format = audio.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // Tags and the broadcast chunk are set before any samples so that they can go into the header.
    // The results are not checked, so a container that cannot hold a tag is written without it.
    for (const auto& [kind, text] : audio.strings) sf_set_string(file, kind, text.c_str());
    if (!audio.broadcastDescription.empty()) {
        SF_BROADCAST_INFO broadcast{};
        // Copies at most the field's size and adds no terminator. A shorter text ends at the
        // zeroed bytes, while one that fills the field has no end mark, hence the strnlen in
        // readAudio.
        audio.broadcastDescription.copy(broadcast.description, sizeof broadcast.description);
        sf_command(file, SFC_SET_BROADCAST_INFO, &broadcast, sizeof broadcast);
    }
    const int bits = bitsOf(audio.format);
    if (bits > 0) {
        // Integers are written exactly: the test material is made on the file's own grid.
        std::vector<int> words(audio.samples.size());
        // libsndfile takes a narrower sample from the top bits of an int. For 16 bits the scale is
        // 32768: 0.5 becomes 16384, shifted left by 16 to 1073741824, while 1.0 would be 32768 and
        // is clamped to 32767. The shift is done unsigned so that negative values keep their bit
        // pattern.
        const double scale = std::ldexp(1.0, bits - 1);
        for (std::size_t i = 0; i < words.size(); ++i) {
            const double value = std::clamp(std::nearbyint(audio.samples[i] * scale), -scale, scale - 1.0);
            words[i] = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)) << (32 - bits));
        }
        sf_writef_int(file, words.data(), audio.frames());
    } else {
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
        sf_writef_double(file, audio.samples.data(), audio.frames());
    }
    sf_close(file);
}

Audio readAudio(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    Audio audio;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.format = info.format;
    // Asks for each tag kind in turn; those the file lacks come back null and are skipped, so the
    // list is in the order of the kinds.
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char* text = sf_get_string(file, kind)) audio.strings.emplace_back(kind, text);
    }
    SF_BROADCAST_INFO broadcast{};
    if (sf_command(file, SFC_GET_BROADCAST_INFO, &broadcast, sizeof broadcast) == SF_TRUE) {
        audio.broadcastDescription.assign(broadcast.description,
                                          strnlen(broadcast.description, sizeof broadcast.description));
    }
    audio.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const int bits = bitsOf(info.format);
    if (bits > 0) {
        std::vector<int> words(audio.samples.size());
        sf_readf_int(file, words.data(), info.frames);
        // The integers arrive in the top bits whatever the width, so one factor fits all: a 24-bit
        // n is read as n * 256 and becomes exactly n / 2^23.
        for (std::size_t i = 0; i < words.size(); ++i) audio.samples[i] = words[i] * 0x1p-31;
    } else {
        sf_readf_double(file, audio.samples.data(), info.frames);
    }
    sf_close(file);
    return audio;
}

// A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read back at once.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Descriptions differing only in punctuation or blanks give the same name: "a-b" and "a b" both
// become "a_b".
std::string testNameOf(std::string description) {
    for (char& c : description) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return description;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

Audio bursts(int rate, int channels, int format, double seconds, double levelDb) {
    Audio audio{rate, channels, format, {}, {}, {}};
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    audio.samples.assign(static_cast<std::size_t>(frames * channels), 0.0);
    const double peak = std::pow(10.0, levelDb / 20.0);
    // At 48000 Hz a burst is 9600 frames and the period 14400; frames in the gap keep the zeros
    // assigned above.
    const double burst = 0.2 * rate;  // 200 ms on, 100 ms off
    for (std::int64_t i = 0; i < frames; ++i) {
        const double position = std::fmod(static_cast<double>(i), 1.5 * burst);
        if (position >= burst) continue;
        // Half a sine wave over the burst, rising from zero and falling back towards it, so that
        // no burst starts or stops with a click.
        const double envelope = std::sin(M_PI * position / burst);
        const double t = static_cast<double>(i) / rate;
        // The weights add up to 1.0, so no sample exceeds the requested peak. Channels after the
        // first are at 0.7, about 3 dB lower.
        const double voice = 0.6 * std::sin(2 * M_PI * 150 * t) + 0.3 * std::sin(2 * M_PI * 450 * t) +
                             0.1 * std::sin(2 * M_PI * 1350 * t);
        for (int c = 0; c < channels; ++c) {
            audio.samples[static_cast<std::size_t>(i * channels + c)] = peak * envelope * voice * (c == 0 ? 1.0 : 0.7);
        }
    }
    return audio;
}

// The range excludes `last`, and a negative `last` means the end of the audio. A silent range
// gives minus infinity.
double peakDb(const Audio& audio, int channel, std::int64_t first, std::int64_t last) {
    if (last < 0) last = audio.frames();
    double peak = 0.0;
    for (std::int64_t i = first; i < last; ++i) peak = std::max(peak, std::fabs(audio.at(i, channel)));
    return 20.0 * std::log10(peak);
}

// Averages the squares over all channels together, hence the factor 10 and not 20. Here `last` is
// taken as it stands, and the range must hold at least one frame.
double rmsDb(const Audio& audio, std::int64_t first, std::int64_t last) {
    double sum = 0.0;
    for (std::int64_t i = first; i < last; ++i) {
        for (int c = 0; c < audio.channels; ++c) sum += audio.at(i, c) * audio.at(i, c);
    }
    return 10.0 * std::log10(sum / static_cast<double>((last - first) * audio.channels));
}

double printedValue(const std::string& out, const std::string& label) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, label.size(), label) != 0) continue;
        // strtod skips blanks and stops at the unit: label "Peak:" on "  Peak: -3.5 dB" gives
        // -3.5. The first matching line decides, and one without a number after the label gives 0,
        // not NaN.
        return std::strtod(line.c_str() + start + label.size(), nullptr);
    }
    return NAN;
}

}  // namespace dynara::e2e
