// Nanoseconds per frame of the process functions of every kernel target, next to the plain
// reading of the chain, at the 48000 Hz coefficients and block sizes of 64, 512 and 4096 frames.
// Each benchmark runs one instance on program-like audio (a tone under a moving envelope with
// noise and loud bursts), block after block, as a host would.
#include "DynaraKernelFixture.h"
#include "DynaraPlainChain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using DynaraFixture::KernelLibrary;
using DynaraFixture::Target;

enum class Path { mono, stereoOneChannel, stereoTwoChannels };

const char* pathName(Path path) {
    switch (path) {
        case Path::mono: return "OndynMproc";
        case Path::stereoOneChannel: return "OndynSproc/1ch";
        case Path::stereoTwoChannels: return "OndynSproc/2ch";
    }
    return "";
}

// A long stretch of program-like audio that the blocks walk through.
std::vector<float> programAudio(std::size_t length, double phaseOffset) {
    std::vector<float> audio(length);
    std::uint32_t noise = 12345u;
    for (std::size_t i = 0; i < length; ++i) {
        const double time = static_cast<double>(i) / 48000.0;
        const double envelope = 0.25 + 0.2 * std::sin(2.0 * 3.141592653589793 * 0.7 * time + phaseOffset);
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
        double value = envelope * std::sin(2.0 * 3.141592653589793 * 220.0 * time + phaseOffset) + hiss;
        if ((i / 4800) % 7 == 3) value *= 3.5;  // a loud burst now and then
        audio[i] = static_cast<float>(value);
    }
    return audio;
}

struct Instance {
    DynaraCoefBlock coefs;
    DynaraStateBlock states;
    std::vector<float> ring;
    std::vector<float> tables;
    ExternalBufferRef externals[2];

    explicit Instance(bool stereo)
        : coefs(DynaraFixture::coefficients48k(stereo)),
          states(DynaraFixture::initialState(0x2545F491u, 64)),
          ring(DynaraFixture::initialRing(64, stereo ? DynaraFixture::stereoRingWords : DynaraFixture::monoRingWords)),
          tables(DynaraFixture::releaseTables(48000.0)),
          externals{{ring.data(), {}}, {tables.data(), {}}} {}
};

void runBlocks(benchmark::State& state, const Target& target, Path path, bool plain, std::int32_t blockSize,
               DynaraProcessFunction shipped) {
    const bool stereo = path != Path::mono;
    const std::int32_t channels = path == Path::stereoTwoChannels ? 2 : 1;
    Instance instance(stereo);
    constexpr std::size_t audioLength = 1u << 17;
    const std::vector<float> left = programAudio(audioLength, 0.0);
    const std::vector<float> right = programAudio(audioLength, 1.3);
    std::vector<float> outLeft(static_cast<std::size_t>(blockSize));
    std::vector<float> outRight(static_cast<std::size_t>(blockSize));
    std::size_t position = 0;
    std::int32_t processed = 0;
    const std::uint32_t controlBits = DynaraPlain::stereoControlBits(target.settings);

    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (position + static_cast<std::size_t>(blockSize) > audioLength) position = 0;
        ProcessChannelDesc inputs[2] = {{const_cast<float*>(left.data() + position), 1, {}},
                                        {const_cast<float*>(right.data() + position), 1, {}}};
        ProcessChannelDesc outputs[2] = {{outLeft.data(), 1, {}}, {outRight.data(), 1, {}}};
        if (plain) {
            if (stereo) {
                DynaraPlain::ControlRegisterScope scope(controlBits);
                DynaraPlain::processStereo(target.settings.inputGuard, inputs, channels, blockSize, outputs, 0,
                                           &processed, &instance.coefs, &instance.states, instance.externals);
            } else {
                DynaraPlain::processMono(target.settings.inputGuard, inputs, channels, blockSize, outputs, 0,
                                         &processed, &instance.coefs, &instance.states, instance.externals);
            }
        } else {
            shipped(inputs, channels, blockSize, outputs, 0, &processed, &instance.coefs, &instance.states,
                    instance.externals);
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
        benchmark::ClobberMemory();
        position += static_cast<std::size_t>(blockSize);
        frames += blockSize;
    }
    const auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns/frame"] = frames > 0 ? elapsed / static_cast<double>(frames) : 0.0;
    state.SetItemsProcessed(frames);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::unique_ptr<KernelLibrary>> libraries;
    for (const Target& target : DynaraFixture::targets()) {
        auto library = std::make_unique<KernelLibrary>(target.name);
        if (!library->loaded()) {
            std::fprintf(stderr, "error: cannot load %s: %s (build the kernel targets first)\n",
                         library->path().c_str(), library->error().c_str());
            return 1;
        }
        for (Path path : {Path::mono, Path::stereoOneChannel, Path::stereoTwoChannels}) {
            const DynaraProcessFunction shipped =
                path == Path::mono ? library->mono() : library->stereo();
            for (std::int32_t blockSize : {64, 512, 4096}) {
                for (bool plain : {true, false}) {
                    const std::string name = std::string(target.name) + "/" + pathName(path) + "/" +
                                             (plain ? "plain" : "shipped") + "/block:" + std::to_string(blockSize);
                    benchmark::RegisterBenchmark(name.c_str(), [&target, path, plain, blockSize,
                                                                shipped](benchmark::State& state) {
                        runBlocks(state, target, path, plain, blockSize, shipped);
                    });
                }
            }
        }
        libraries.push_back(std::move(library));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
