// Two builds of one kernel library side by side: how much faster the second runs than the first,
// on the process benchmark's instance and audio. A shared machine runs at different speeds from
// one second to the next, which swamps a change of a few percent in two separate runs; here the
// two libraries take turns on short pieces of audio, each on its own instance, so that the two
// runs of a pair meet the same machine, and the figure is the median of the pairs' ratios.
//
//   dynara-bench-process-pair BEFORE.so AFTER.so [ROUNDS]
#include "BenchmarkInstance.h"
#include "DynaraProcessBlocks.h"
#include "KernelSignals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <time.h>
#include <vector>

namespace {

// The processor time of the calling thread, in nanoseconds.
double threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

struct Library {
    void* handle = nullptr;
    DynaraProcessFunction mono = nullptr;
    DynaraProcessFunction stereo = nullptr;

    explicit Library(const char* path) {
        // RTLD_LOCAL keeps the two builds' symbols apart.
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        mono = reinterpret_cast<DynaraProcessFunction>(dlsym(handle, "OndynMproc"));
        stereo = reinterpret_cast<DynaraProcessFunction>(dlsym(handle, "OndynSproc"));
    }
    ~Library() {
        if (handle != nullptr) dlclose(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

struct Case {
    const char* name;
    bool stereo;
    int channels;
    int blockSize;
};

// Runs `frames` frames through one instance in blocks, from `position` in the audio on.
void run(DynaraProcessFunction function, BenchmarkInstance& instance, const Case& c, const std::vector<float>& left,
         const std::vector<float>& right, std::size_t position, int frames, std::vector<float>& outLeft,
         std::vector<float>& outRight) {
    std::int32_t processed = 0;
    for (int done = 0; done < frames; done += c.blockSize) {
        ProcessChannelDesc inputs[2] = {{const_cast<float*>(left.data() + position + done), 1, {}},
                                        {const_cast<float*>(right.data() + position + done), 1, {}}};
        ProcessChannelDesc outputs[2] = {{outLeft.data(), 1, {}}, {outRight.data(), 1, {}}};
        function(inputs, c.channels, c.blockSize, outputs, 0, &processed, &instance.coefs, &instance.states,
                 instance.externals);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dynara-bench-process-pair BEFORE.so AFTER.so [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 400;
    const Library before(argv[1]);
    const Library after(argv[2]);
    for (const auto* library : {&before, &after}) {
        if (library->mono == nullptr || library->stereo == nullptr) {
            std::fprintf(stderr, "error: %s: not a kernel library with OndynMproc and OndynSproc (%s)\n",
                         library == &before ? argv[1] : argv[2], dlerror() != nullptr ? "dlopen failed" : "");
            return 1;
        }
    }
    constexpr std::size_t audioLength = 1u << 17;
    constexpr int piece = 4096;
    const std::vector<float> left = KernelSignals::benchmarkAudio(audioLength, 0.0);
    const std::vector<float> right = KernelSignals::benchmarkAudio(audioLength, 1.3);
    std::vector<float> outLeft(4096), outRight(4096);
    const Case cases[] = {
        {"OndynMproc", false, 1, 64},    {"OndynMproc", false, 1, 512},    {"OndynMproc", false, 1, 4096},
        {"OndynSproc/1ch", true, 1, 64}, {"OndynSproc/1ch", true, 1, 512}, {"OndynSproc/1ch", true, 1, 4096},
        {"OndynSproc/2ch", true, 2, 64}, {"OndynSproc/2ch", true, 2, 512}, {"OndynSproc/2ch", true, 2, 4096},
    };
    std::printf("| path | block | before ns/frame | after ns/frame | speed-up |\n|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        BenchmarkInstance instances[2] = {BenchmarkInstance(c.stereo), BenchmarkInstance(c.stereo)};
        const DynaraProcessFunction functions[2] = {c.stereo ? before.stereo : before.mono,
                                                    c.stereo ? after.stereo : after.mono};
        std::vector<double> times[2], ratios;
        std::size_t position = 0;
        for (int round = 0; round < rounds; ++round) {
            if (position + piece > audioLength) position = 0;
            double took[2] = {};
            for (int turn = 0; turn < 2; ++turn) {
                const int which = turn ^ (round & 1);
                const double begin = threadNanoseconds();
                run(functions[which], instances[which], c, left, right, position, piece, outLeft, outRight);
                took[which] = threadNanoseconds() - begin;
            }
            if (round < 4) continue;  // warming up
            times[0].push_back(took[0] / piece);
            times[1].push_back(took[1] / piece);
            ratios.push_back(took[0] / took[1]);
            position += piece;
        }
        std::printf("| %s | %d | %.2f | %.2f | %.3fx |\n", c.name, c.blockSize, median(times[0]), median(times[1]),
                    median(ratios));
    }
    return 0;
}
