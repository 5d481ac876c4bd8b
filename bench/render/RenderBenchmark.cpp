// dynara-render from the outside, as a user times it: ten minutes of stereo at 48000 Hz (the
// built-in programme over and over) rendered file to file, reading, processing, converting and
// writing included, in seconds of audio per second of wall time. Beside it, the processing of
// the same ten minutes alone (the most a render can reach, its files being read and written
// beside the processing) and the sample conversions on their own.
#include "AudioFile.h"
#include "DefaultProgram.h"
#include "HostInstance.h"
#include "PluginLibrary.h"
#include "SampleConversion.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace dynara::render;

constexpr double programmeSeconds = 600.0;

// The input files, made once in a private folder: 16-bit and float WAV.
struct Inputs {
    std::string folder;
    std::string pcm16;
    std::string floats;
};

const Inputs& inputs() {
    static const Inputs made = [] {
        Inputs files;
        std::string pattern = (std::filesystem::temp_directory_path() / "dynara-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::exit(1);
        files.folder = pattern;
        const AudioData once = makeDefaultProgram();
        AudioData whole;
        whole.format = once.format;
        const auto frames = static_cast<std::size_t>(programmeSeconds * once.format.sampleRate);
        whole.samples.resize(frames * 2);
        for (std::size_t i = 0; i < whole.samples.size(); ++i) whole.samples[i] = once.samples[i % once.samples.size()];
        std::string error;
        files.pcm16 = files.folder + "/in16.wav";
        files.floats = files.folder + "/infloat.wav";
        whole.format.sndfileFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        if (!writeAudioFile(files.pcm16, whole, error)) std::exit(1);
        whole.format.sndfileFormat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        if (!writeAudioFile(files.floats, whole, error)) std::exit(1);
        return files;
    }();
    // Registered once the files are made, so that it runs before they are destroyed at exit.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made.folder, ignored);
        });
        return true;
    }();
    static_cast<void>(removedAtExit);
    return made;
}

bool runTool(std::vector<std::string> words) {
    words.insert(words.begin(), DYNARA_RENDER_PATH);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, DYNARA_RENDER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// User and system time of the finished children, in seconds: on a busy machine the wall time
// says more about the others than about the render.
double childrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Argument: 0 renders the 16-bit file to 16 bits (dithered), 1 the float file to float.
void WholeRender(benchmark::State& state) {
    const bool floats = state.range(0) == 1;
    const Inputs& files = inputs();
    const std::string output = files.folder + (floats ? "/outfloat.wav" : "/out16.wav");
    double seconds = 0.0;
    const double cpuBefore = childrenCpuSeconds();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (!runTool({"--quiet", "--preset", "Loud", "--seed", "1", floats ? files.floats : files.pcm16, output})) {
            state.SkipWithError("dynara-render failed");
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double audio = programmeSeconds * static_cast<double>(state.iterations());
    state.counters["x_realtime"] = audio / seconds;
    state.counters["x_realtime_cpu"] = audio / (childrenCpuSeconds() - cpuBefore);
    state.SetLabel(floats ? "float WAV to float" : "16-bit WAV to 16-bit");
}

// The first programme's length of an input file, as the render reads it.
AudioData firstProgramme(const std::string& path) {
    AudioData programme = makeDefaultProgram();
    std::string error;
    auto reader = AudioReader::open(path, error);
    if (!reader || reader->read(programme.samples.data(), programme.frames(), error) != programme.frames())
        std::exit(1);
    return programme;
}

// The plug-in through the host shell as dynara-render drives it (preset "Loud", seed 1, blocks of
// 512 frames in chunks of whole blocks, meters refreshed as they fall due), in memory, on the
// samples of WholeRender's input (the process code's speed depends on them). Argument as there.
void ProcessAlone(benchmark::State& state) {
    using namespace dynara::host;
    std::string error;
    HostError hostError;
    const auto library = PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
    const auto instance = library ? HostInstance::create(*library, OUFourCC("RI2S"), 48000, hostError, 1u) : nullptr;
    if (!instance || !instance->loadPreset("Loud", hostError)) {
        state.SkipWithError(("cannot set up the plug-in: " + error + hostError.message).c_str());
        return;
    }
    constexpr int block = 512;
    constexpr std::int64_t chunk = 48000 / 20 / block * block;
    const bool floats = state.range(0) == 1;
    const AudioData once = firstProgramme(floats ? inputs().floats : inputs().pcm16);
    const std::int64_t onceFrames = once.frames();
    const auto total = static_cast<std::int64_t>(programmeSeconds * 48000.0);
    std::vector<float> output(static_cast<std::size_t>(chunk * 2));
    double seconds = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (std::int64_t done = 0; done < total;) {
            const std::int64_t at = done % onceFrames;
            const std::int64_t count = std::min({chunk, onceFrames - at, total - done});
            if (!instance->process(once.samples.data() + at * 2, output.data(), count, block, hostError)) {
                state.SkipWithError(hostError.message.c_str());
                return;
            }
            done += count;
        }
        benchmark::DoNotOptimize(output.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["x_realtime"] = programmeSeconds * static_cast<double>(state.iterations()) / seconds;
    state.SetLabel(floats ? "the processing of the float render alone" : "the processing of the 16-bit render alone");
}

// Argument: the depth; 16 is dithered.
void Quantise(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    std::vector<float> samples(1 << 16);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 2001) / 1000.0f - 1.0f;
    std::vector<int> words(samples.size());
    IntegerQuantiser quantiser(bits, bits <= 16, 1);
    SampleStatistics statistics;
    for (auto _ : state) {
        quantiser.convert(samples.data(), words.data(), samples.size(), statistics);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}

// The gain the summary reports, measured on the writer thread over every sample written.
void MeasureGain(benchmark::State& state) {
    std::vector<float> input(1 << 16);
    std::vector<float> output(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = std::sin(0.01f * static_cast<float>(i)) * 0.5f;
        output[i] = input[i] * (1.0f + 0.25f * std::sin(0.0001f * static_cast<float>(i)));
    }
    for (auto _ : state) {
        GainRange range;
        measureGain(output.data(), input.data(), input.size(), 0.001f, range);
        benchmark::DoNotOptimize(range);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void ReadIntegers(benchmark::State& state) {
    std::vector<int> words(1 << 16);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<int>(i * 2654435761u);
    std::vector<float> samples(words.size());
    for (auto _ : state) {
        integersToFloats(words.data(), samples.data(), words.size());
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}

BENCHMARK(WholeRender)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessAlone)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Quantise)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(MeasureGain);
BENCHMARK(ReadIntegers);

}  // namespace

BENCHMARK_MAIN();
