// The whole host path (entry points, buffer hand-over, process runner, process code) against the
// bare process function on the same memory, for the built-in programme: 11 s of stereo at
// 48000 Hz through the preset "Loud". Block size is the argument; on the host path the instance
// refreshes its meters as they fall due (twenty times a second of audio), and one meter refresh
// is timed alone.
#include "DefaultProgram.h"
#include "HostInstance.h"
#include "PluginLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace dynara::host;

const dynara::render::AudioData& programme() {
    static const dynara::render::AudioData audio = dynara::render::makeDefaultProgram();
    return audio;
}

struct LoadedPlugin {
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<HostInstance> instance;
};

LoadedPlugin& plugin() {
    static LoadedPlugin loaded = [] {
        LoadedPlugin made;
        std::string error;
        made.library = PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
        HostError hostError;
        if (made.library) made.instance = HostInstance::create(*made.library, OUFourCC("RI2S"), 48000, hostError);
        if (made.instance && !made.instance->loadPreset("Loud", hostError)) made.instance.reset();
        if (!made.instance) {
            std::fprintf(stderr, "cannot set up the plug-in: %s%s\n", error.c_str(), hostError.message.c_str());
            std::exit(1);
        }
        return made;
    }();
    return loaded;
}

// Wall time of the passes, kept by the benchmark itself so that the figures come out as plain
// numbers: nanoseconds per frame and seconds of audio per second of processing.
class PassTimer {
public:
    void start() { begin_ = std::chrono::steady_clock::now(); }
    void stop() { total_ += std::chrono::steady_clock::now() - begin_; }

    void report(benchmark::State& state, std::int64_t frames, int block) const {
        const double seconds = std::chrono::duration<double>(total_).count();
        const double allFrames = static_cast<double>(frames) * static_cast<double>(state.iterations());
        state.counters["ns_per_frame"] = seconds * 1e9 / allFrames;
        state.counters["x_realtime"] = allFrames / 48000.0 / seconds;
        state.SetLabel("block " + std::to_string(block));
    }

private:
    std::chrono::steady_clock::time_point begin_;
    std::chrono::steady_clock::duration total_{};
};

void HostPath(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const auto& audio = programme();
    HostInstance& instance = *plugin().instance;
    std::vector<float> output(audio.samples.size());
    const std::int64_t frames = audio.frames();
    HostError error;
    PassTimer timer;
    for (auto _ : state) {
        timer.start();
        // The instance refreshes its meters as they fall due, twenty times a second of audio.
        if (!instance.process(audio.samples.data(), output.data(), frames, block, error)) {
            state.SkipWithError(error.message.c_str());
            return;
        }
        timer.stop();
        benchmark::DoNotOptimize(output.data());
    }
    timer.report(state, frames, block);
}

void BareFunction(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    const auto& audio = programme();
    ProcessRunner& runner = plugin().instance->runner();
    const DynaraProcessFunction function = runner.boundFunction();
    ProcessRunner::MemoryCopy memory = runner.copyMemory().value();
    std::vector<ExternalBufferRef> externals(memory.externals.size());
    for (std::size_t i = 0; i < externals.size(); ++i) externals[i].data = memory.externals[i].data();
    auto* coefs = reinterpret_cast<DynaraCoefBlock*>(memory.coefs.data());
    auto* states = reinterpret_cast<DynaraStateBlock*>(memory.states.data());
    std::vector<float> output(audio.samples.size());
    const int frames = static_cast<int>(audio.frames());
    PassTimer timer;
    for (auto _ : state) {
        timer.start();
        for (int done = 0; done < frames; done += block) {
            ProcessChannelDesc in[2]{};
            ProcessChannelDesc out[2]{};
            for (int c = 0; c < 2; ++c) {
                in[c].samples = const_cast<float*>(audio.samples.data()) + done * 2 + c;
                in[c].stride = 2;
                out[c].samples = output.data() + done * 2 + c;
                out[c].stride = 2;
            }
            std::int32_t processed = 0;
            function(in, 2, std::min(block, frames - done), out, 0, &processed, coefs, states, externals.data());
        }
        timer.stop();
        benchmark::DoNotOptimize(output.data());
    }
    timer.report(state, frames, block);
}

// One meter refresh on its own: the plug-in reads its meter words through the runner and
// updates its seven meters.
void MeterRefresh(benchmark::State& state) {
    HostInstance& instance = *plugin().instance;
    HostError error;
    for (auto _ : state) {
        if (!instance.refreshMeters(error)) {
            state.SkipWithError(error.message.c_str());
            return;
        }
    }
}

BENCHMARK(MeterRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFunction)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(HostPath)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
