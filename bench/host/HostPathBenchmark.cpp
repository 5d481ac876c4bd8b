// The whole host path (entry points, buffer hand-over, process runner, meter refresh, process
// code) against the bare process function on the same memory, for the built-in programme: 11 s
// at 48000 Hz through the preset "Loud", in mono (its left channel) and in stereo. Block size is
// the argument; on the host path the instance refreshes its meters as they fall due (twenty times
// a second of audio).
//
// The programme runs in pieces of about a second, each piece once bare and once through the host
// path, back to back, in turns which goes first: the two runs of a pair meet the same machine state,
// and the overhead is the median of the pairs' ratios, in the thread's own processor time, which a
// machine shared with other work disturbs far less than it disturbs any single time. A meter
// refresh after a block of audio is timed the same way.
// DYNARA_BENCH_PLUGIN names another build of the plug-in library to measure.
#include "DefaultProgram.h"
#include "HostInstance.h"
#include "PluginLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

using namespace dynara::host;
// The processor time of the calling thread: time spent waiting for a processor does not count.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

enum class Layout { mono, stereo };

const char* layoutName(Layout layout) { return layout == Layout::mono ? "mono" : "stereo"; }

// The programme interleaved for the layout's channel count.
const std::vector<float>& programme(Layout layout) {
    static const dynara::render::AudioData audio = dynara::render::makeDefaultProgram();
    static const std::vector<float> left = [] {
        std::vector<float> samples(static_cast<std::size_t>(audio.frames()));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = audio.samples[2 * i];
        return samples;
    }();
    return layout == Layout::mono ? left : audio.samples;
}

const PluginLibrary& library() {
    static const std::unique_ptr<PluginLibrary> opened = [] {
        const char* other = std::getenv("DYNARA_BENCH_PLUGIN");
        std::string error;
        auto made = PluginLibrary::open(other != nullptr ? other : DYNARA_PLUGIN_PATH, error);
        if (!made) {
            std::fprintf(stderr, "error: cannot open the plug-in library: %s\n", error.c_str());
            std::exit(1);
        }
        return made;
    }();
    return *opened;
}

std::unique_ptr<HostInstance> makeInstance(Layout layout) {
    HostError error;
    auto made =
        HostInstance::create(library(), OUFourCC(layout == Layout::mono ? "RI2M" : "RI2S"), 48000, error, 0x2545F491u);
    if (made && !made->loadPreset("Loud", error)) made.reset();
    if (!made) {
        std::fprintf(stderr, "error: cannot set up the %s instance: %s\n", layoutName(layout), error.message.c_str());
        std::exit(1);
    }
    return made;
}

HostInstance& instance(Layout layout) {
    static std::unique_ptr<HostInstance> mono = makeInstance(Layout::mono);
    static std::unique_ptr<HostInstance> stereo = makeInstance(Layout::stereo);
    return layout == Layout::mono ? *mono : *stereo;
}

// The bound process function on its own copy of the instance's memory.
class BareFunction {
public:
    explicit BareFunction(HostInstance& host)
        : function_(host.runner().boundFunction()),
          memory_(host.runner().copyMemory().value()),
          channels_(host.channels()),
          externals_(memory_.externals.size()) {
        for (std::size_t i = 0; i < externals_.size(); ++i) externals_[i].data = memory_.externals[i].data();
    }

    void process(const float* input, float* output, int frames, int block) {
        auto* coefs = reinterpret_cast<DynaraCoefBlock*>(memory_.coefs.data());
        auto* states = reinterpret_cast<DynaraStateBlock*>(memory_.states.data());
        for (int done = 0; done < frames; done += block) {
            ProcessChannelDesc in[2]{};
            ProcessChannelDesc out[2]{};
            for (int c = 0; c < channels_; ++c) {
                in[c].samples = const_cast<float*>(input) + done * channels_ + c;
                in[c].stride = channels_;
                out[c].samples = output + done * channels_ + c;
                out[c].stride = channels_;
            }
            std::int32_t processed = 0;
            function_(in, channels_, std::min(block, frames - done), out, 0, &processed, coefs, states,
                      externals_.data());
        }
    }

private:
    DynaraProcessFunction function_;
    ProcessRunner::MemoryCopy memory_;
    int channels_;
    std::vector<ExternalBufferRef> externals_;
};

double secondsOf(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Medians of the paired runs, by layout and block size, for the summary.
struct Measured {
    double bareNsPerFrame = 0.0;
    double hostNsPerFrame = 0.0;
    double overheadPercent = 0.0;
};
std::map<std::pair<Layout, int>, Measured>& summary() {
    static std::map<std::pair<Layout, int>, Measured> table;
    return table;
}

// Runs `first` and `second` back to back, in turns which goes first, and keeps the processor time
// of each; the pairs see the same machine state, so their ratio is steady where the times are not.
class PairedTimes {
public:
    template <typename A, typename B>
    bool run(A&& first, B&& second) {
        Clock::duration took[2]{};
        for (int turn = 0; turn < 2; ++turn) {
            const int which = turn ^ (swapped_ ? 1 : 0);
            const Clock::time_point begin = Clock::now();
            if (!(which == 0 ? first() : second())) return false;
            took[which] = Clock::now() - begin;
        }
        swapped_ = !swapped_;
        firstSeconds_.push_back(secondsOf(took[0]));
        secondSeconds_.push_back(secondsOf(took[1]));
        ratios_.push_back(secondsOf(took[1]) / secondsOf(took[0]));
        differences_.push_back(secondsOf(took[1]) - secondsOf(took[0]));
        return true;
    }

    double firstSeconds() const { return median(firstSeconds_); }
    double secondSeconds() const { return median(secondSeconds_); }
    double ratio() const { return median(ratios_); }
    double difference() const { return median(differences_); }

private:
    bool swapped_ = false;
    std::vector<double> firstSeconds_, secondSeconds_, ratios_, differences_;
};

// The programme in pieces of about a second (a whole number of blocks of every size measured),
// each run bare and through the host path in a pair.
void HostOverhead(benchmark::State& state, Layout layout) {
    constexpr int piece = 12 * 4096;
    const int block = static_cast<int>(state.range(0));
    const std::vector<float>& input = programme(layout);
    HostInstance& host = instance(layout);
    BareFunction bare(host);
    const int channels = host.channels();
    const int pieces = static_cast<int>(input.size()) / channels / piece;
    std::vector<float> output(input.size());
    PairedTimes times;
    HostError error;
    for (auto _ : state) {
        for (int i = 0; i < pieces; ++i) {
            const float* in = input.data() + static_cast<std::ptrdiff_t>(i) * piece * channels;
            float* out = output.data() + static_cast<std::ptrdiff_t>(i) * piece * channels;
            const bool ok = times.run(
                [&] {
                    bare.process(in, out, piece, block);
                    return true;
                },
                [&] { return host.process(in, out, piece, block, error); });
            if (!ok) {
                state.SkipWithError(error.message.c_str());
                return;
            }
            benchmark::DoNotOptimize(out);
        }
    }
    const Measured result{times.firstSeconds() * 1e9 / piece, times.secondSeconds() * 1e9 / piece,
                          (times.ratio() - 1.0) * 100.0};
    summary()[{layout, block}] = result;
    state.counters["bare_ns_per_frame"] = result.bareNsPerFrame;
    state.counters["host_ns_per_frame"] = result.hostNsPerFrame;
    state.counters["overhead_pct"] = result.overheadPercent;
    state.SetLabel(std::string(layoutName(layout)) + ", block " + std::to_string(block));
}

// One meter refresh after a 64-frame block of the programme (so that every meter has news), made
// after every `argument`-th block: a run of blocks with the refreshes, paired with the same run
// without them. After one block the refresh finds its code and data at hand; after 38 blocks (the
// pace of twenty refreshes a second) it meets the caches as the process code left them, and so does
// the block after it.
void MeterRefresh(benchmark::State& state, Layout layout) {
    constexpr int block = 64;
    constexpr int refreshes = 32;
    const int every = static_cast<int>(state.range(0));
    const std::vector<float>& input = programme(layout);
    HostInstance& host = instance(layout);
    const int channels = host.channels();
    const int frames = static_cast<int>(input.size()) / channels;
    std::vector<float> output(static_cast<std::size_t>(block * channels));
    const std::int64_t interval = host.meterInterval();
    host.setMeterInterval(0);
    int position = 0;
    HostError error;
    const auto runBlocks = [&](bool refreshing) {
        for (int i = 1; i <= refreshes * every; ++i) {
            if (position + block > frames) position = 0;
            if (!host.process(input.data() + position * channels, output.data(), block, block, error)) return false;
            if (refreshing && i % every == 0 && !host.refreshMeters(error)) return false;
            position += block;
        }
        return true;
    };
    PairedTimes times;
    for (auto _ : state) {
        if (!times.run([&] { return runBlocks(false); }, [&] { return runBlocks(true); })) {
            state.SkipWithError(error.message.c_str());
            break;
        }
    }
    host.setMeterInterval(interval);
    state.counters["us_per_refresh"] = times.difference() * 1e6 / refreshes;
    state.SetLabel(std::string(layoutName(layout)) + ", every " + std::to_string(every) + " blocks");
}

void registerAll() {
    for (Layout layout : {Layout::mono, Layout::stereo}) {
        benchmark::RegisterBenchmark((std::string("MeterRefresh/") + layoutName(layout)).c_str(), MeterRefresh, layout)
            ->Arg(1)
            ->Arg(38)
            ->MinTime(2.0)
            ->Unit(benchmark::kMicrosecond);
    }
    for (Layout layout : {Layout::mono, Layout::stereo}) {
        benchmark::RegisterBenchmark((std::string("HostOverhead/") + layoutName(layout)).c_str(), HostOverhead, layout)
            ->Arg(64)
            ->Arg(512)
            ->Arg(4096)
            ->MinTime(3.0)
            ->Unit(benchmark::kMillisecond);
    }
}

void printSummary() {
    if (summary().empty()) return;
    std::printf("\nhost path over the bare process function (medians of paired runs, ns per frame):\n");
    std::printf("| layout | block | bare | host | overhead |\n|---|---|---|---|---|\n");
    for (const auto& [key, result] : summary()) {
        std::printf("| %s | %d | %.2f | %.2f | %+.2f%% |\n", layoutName(key.first), key.second, result.bareNsPerFrame,
                    result.hostNsPerFrame, result.overheadPercent);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
