// The editor's cost as a host pays it: one idle while audio runs (the meters and their texts
// move every time), and one full redraw of the whole editor, into a window in memory. At the
// host's 30 idles a second, the idle's share of one core is 30 x its time.
#include "HostEditor.h"
#include "HostInstance.h"
#include "OrvantaBufferedWindow.h"
#include "PluginLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace dynara::host;

struct OpenEditor {
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<HostInstance> instance;
    std::unique_ptr<OrvantaBufferedWindow> window;
    std::unique_ptr<HostEditor> editor;
};

OpenEditor open() {
    OpenEditor made;
    std::string error;
    made.library = PluginLibrary::open(DYNARA_PLUGIN_PATH, error);
    HostError hostError;
    if (made.library) made.instance = HostInstance::create(*made.library, OUFourCC("RI2S"), 48000, hostError);
    if (made.instance) made.editor = HostEditor::open(*made.instance, hostError);
    if (!made.editor) {
        std::fprintf(stderr, "cannot open the editor: %s%s\n", error.c_str(), hostError.message.c_str());
        std::exit(1);
    }
    const OURect<short> view = made.editor->viewRect();
    made.window = OCOffscreenWindow::Create(view.Width(), view.Height());
    made.editor->show(made.window.get());
    made.editor->idle();
    return made;
}

// 1/30 s of stereo whose level swings over the meters' range from one block to the next.
std::vector<std::vector<float>> movingBlocks() {
    std::vector<std::vector<float>> blocks;
    for (int b = 0; b < 16; ++b) {
        const float peak = std::pow(10.0f, (-60.0f + 4.0f * static_cast<float>(b)) / 20.0f);
        std::vector<float> block(1600 * 2);
        for (int i = 0; i < 1600; ++i)
            block[2 * i] = block[2 * i + 1] = peak * std::sin(0.0575f * static_cast<float>(i));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void IdleWithMovingMeters(benchmark::State& state) {
    OpenEditor open_ = open();
    const auto blocks = movingBlocks();
    std::vector<float> output(1600 * 2);
    HostError error;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& block = blocks[next++ % blocks.size()];
        if (!open_.instance->process(block.data(), output.data(), 1600, 512, error)) state.SkipWithError("process");
        // Only the idle is timed: the audio is the host's own cost.
        const auto start = std::chrono::steady_clock::now();
        open_.editor->idle();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(IdleWithMovingMeters)->UseManualTime()->Unit(benchmark::kMicrosecond);

void IdleWithNothingChanged(benchmark::State& state) {
    OpenEditor open_ = open();
    for (auto _ : state) open_.editor->idle();
}
BENCHMARK(IdleWithNothingChanged)->Unit(benchmark::kMicrosecond);

void FullRedraw(benchmark::State& state) {
    OpenEditor open_ = open();
    for (auto _ : state) {
        open_.editor->refreshAll();
        open_.editor->idle();
    }
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
