// Nanoseconds per frame of the process functions of every kernel target, next to the plain
// reading of the chain, at the 48000 Hz coefficients and block sizes of 64, 512 and 4096 frames.
// Each benchmark runs one instance on program-like audio (a tone under a moving envelope with
// noise and loud bursts), block after block, as a host would.
#include "DynaraInstructionSet.h"
#include "DynaraKernelLibrary.h"
#include "BenchmarkInstance.h"
#include "DynaraProcessBlocks.h"
#include "DynaraPlainChain.h"
#include "KernelSignals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DynaraFixture::KernelLibrary;
using DynaraFixture::Target;

// Selects the process function and the channel count together: stereoOneChannel runs the stereo
// function with a channel count of 1.
enum class Path { mono, stereoOneChannel, stereoTwoChannels };

const char* pathName(Path path) {
    switch (path) {
        case Path::mono:
            return "OndynMproc";
        case Path::stereoOneChannel:
            return "OndynSproc/1ch";
        case Path::stereoTwoChannels:
            return "OndynSproc/2ch";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

// ns/frame of every benchmark, by target, path, block size and reading, for the summary table.
struct ResultKey {
    std::string target;
    Path path;
    std::int32_t blockSize;
    bool plain;
    // The defaulted comparison goes through the members in order and gives the map its ordering,
    // so a lookup finds a result only when all four members match.
    auto operator<=>(const ResultKey&) const = default;
};
// runBlocks fills this map and printSummary reads it after the runs; the map is built on the first
// call.
std::map<ResultKey, double>& results() {
    static std::map<ResultKey, double> measured;
    return measured;
}

// The benchmark library may call this several times for one benchmark while it settles the
// iteration count. Each call builds its own instance and audio, so every measurement starts from
// the same initial state, and the chain's state then carries on from block to block within the
// call.
void runBlocks(benchmark::State& state, const Target& target, Path path, bool plain, std::int32_t blockSize,
               DynaraProcessFunction shipped) {
    const bool stereo = path != Path::mono;
    const std::int32_t channels = path == Path::stereoTwoChannels ? 2 : 1;
    BenchmarkInstance instance(stereo);
    constexpr std::size_t audioLength = 1u << 17;
    const std::vector<float> left = KernelSignals::benchmarkAudio(audioLength, 0.0);
    const std::vector<float> right = KernelSignals::benchmarkAudio(audioLength, 1.3);
    std::vector<float> outLeft(static_cast<std::size_t>(blockSize));
    std::vector<float> outRight(static_cast<std::size_t>(blockSize));
    std::size_t position = 0;
    std::int32_t processed = 0;
    // Worked out before the clock starts, so that asking the processor is not part of the measured
    // time.
    const std::uint32_t controlBits = DynaraPlain::stereoControlBits(target.settings);

    std::int64_t frames = 0;
    // This clock spans the whole loop, so that the figure can also be kept for the summary table.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Starts over when a whole block no longer fits. With 4096 frames, 32 blocks use up the
        // 131072 samples and the next one begins at 0 again.
        if (position + static_cast<std::size_t>(blockSize) > audioLength) position = 0;
        ProcessChannelDesc inputs[2] = {{const_cast<float*>(left.data() + position), 1, {}},
                                        {const_cast<float*>(right.data() + position), 1, {}}};
        ProcessChannelDesc outputs[2] = {{outLeft.data(), 1, {}}, {outRight.data(), 1, {}}};
        if (plain) {
            if (stereo) {
                // Entered anew for each block, so the plain reading pays for setting and restoring
                // the control register on every call. The shipped branch needs no scope, because a
                // target's stereo function adds these bits itself.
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
        // Makes the outputs count as used and memory as changed, so that the compiler cannot drop
        // the processing of a block.
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
        benchmark::ClobberMemory();
        position += static_cast<std::size_t>(blockSize);
        frames += blockSize;
    }
    const auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // Without a processed frame there is nothing to divide by, so the counter shows 0 and the
    // table gets no entry.
    state.counters["ns/frame"] = frames > 0 ? elapsed / static_cast<double>(frames) : 0.0;
    // A later call for the same key replaces the earlier figure, so the table shows the last
    // measurement.
    if (frames > 0) results()[{target.name, path, blockSize, plain}] = elapsed / static_cast<double>(frames);
    state.SetItemsProcessed(frames);
}

// The table of the run: ns/frame plain / shipped and the speed-up, per target, path and block size.
void printSummary() {
    std::printf("\nchain build in use: %s\n", DynaraInstructionSet::avx2Usable() ? "AVX2" : "SSE2");
    std::printf("| target | path | 64 frames | 512 frames | 4096 frames |\n|---|---|---|---|---|\n");
    for (const Target& target : DynaraFixture::targets()) {
        for (Path path : {Path::mono, Path::stereoOneChannel, Path::stereoTwoChannels}) {
            std::string row = std::string("| ") + target.name + " | " + pathName(path) + " |";
            bool any = false;
            for (std::int32_t blockSize : {64, 512, 4096}) {
                const auto plain = results().find({target.name, path, blockSize, true});
                const auto shipped = results().find({target.name, path, blockSize, false});
                // The placeholder stays unless both readings were measured, as a filtered run may
                // leave one out. With 30 ns plain and 10 ns shipped the cell reads 30.0/10.0
                // 3.00x.
                char cell[64] = " - |";
                if (plain != results().end() && shipped != results().end()) {
                    std::snprintf(cell, sizeof cell, " %.1f/%.1f %.2fx |", plain->second, shipped->second,
                                  plain->second / shipped->second);
                    any = true;
                }
                row += cell;
            }
            // A row without a single complete pair is left out.
            if (any) std::printf("%s\n", row.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Holds every library until main ends, because the registered benchmarks call function
    // pointers obtained from them.
    std::vector<std::unique_ptr<KernelLibrary>> libraries;
    for (const Target& target : DynaraFixture::targets()) {
        auto library = std::make_unique<KernelLibrary>(target.name);
        // One library that fails to load ends the program before any benchmark has run.
        if (!library->loaded()) {
            std::fprintf(stderr, "error: cannot load %s: %s (build the kernel targets first)\n",
                         library->path().c_str(), library->error().c_str());
            return 1;
        }
        for (Path path : {Path::mono, Path::stereoOneChannel, Path::stereoTwoChannels}) {
            const DynaraProcessFunction shipped = path == Path::mono ? library->mono() : library->stereo();
            for (std::int32_t blockSize : {64, 512, 4096}) {
                // Plain and shipped are registered next to each other; with three paths and three
                // block sizes that makes 18 benchmarks per target.
                for (bool plain : {true, false}) {
                    const std::string name = std::string(target.name) + "/" + pathName(path) + "/" +
                                             (plain ? "plain" : "shipped") + "/block:" + std::to_string(blockSize);
                    // The loop variables are copied into the lambda because it runs long after the
                    // loops have ended. The target is held by reference, so the list's elements
                    // must stay in place until the runs are over.
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [&target, path, plain, blockSize, shipped](benchmark::State& state) {
                                                     runBlocks(state, target, path, plain, blockSize, shipped);
                                                 });
                }
            }
        }
        libraries.push_back(std::move(library));
    }
    // Takes the flags it knows out of argv; whatever remains is reported by the next call and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to follow the runs, which fill the results it prints.
    printSummary();
    return 0;
}
