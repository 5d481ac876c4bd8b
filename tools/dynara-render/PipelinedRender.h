// The chunk loop of a render with the file work beside it: a reader thread decodes the next
// chunks of the input while the calling thread runs them through the plug-in, and a writer
// thread converts and writes the finished ones, so that a render takes about as long as its
// processing. Each side makes its calls in the order and with the sizes one thread doing it all
// would make them, so the files, the dither and the statistics come out the same; and the
// failure reported is the one that thread would have met first.
#pragma once

#include "AudioFile.h"
#include "ExitCode.h"

#include <cstdint>
#include <functional>
#include <string>

namespace dynara::render {

// What stopped a render, with the exit status it gives.
struct RenderFailure {
    int exitCode = tools::exitSuccess;
    std::string message;
};

struct ChunkPlan {
    std::int64_t chunkFrames = 0;   // frames read, processed and written at a time
    std::int64_t silenceToRun = 0;  // frames of silence processed after the input's end
    std::int64_t framesToDrop = 0;  // leading output frames left out (the plug-in's delay)
    std::int64_t delay = 0;         // frames from an input frame to the output frame made of it
};

// What the render measured of the samples themselves: the input's peak, and the gain from each
// input sample to the output sample made of it (the plug-in's delay undone), over the samples
// written whose input lies above `gainFloor`.
struct SignalMeasurement {
    float inputPeak = 0.0f;
    GainRange gain;
};

// Input samples at or below this magnitude (-60 dBFS) take no part in the gain measured.
inline constexpr float gainFloor = 0.001f;

// Runs `frames` interleaved frames; false with `failure` set stops the render. Called on the
// calling thread only.
using ChunkProcessor =
    std::function<bool(const float* input, float* output, std::int64_t frames, RenderFailure& failure)>;

// Called on the writer thread after each chunk written, with the frames processed up to and
// including it; nothing else runs it meanwhile.
using WriteProgress = std::function<void(std::int64_t doneFrames)>;

// Streams the whole input through `process` into `writer`, with the reader and writer owned by
// the two threads until it returns, and measures the samples on those threads as they pass.
// False with `failure` when reading, processing or writing failed.
bool renderInPipeline(AudioReader& reader, AudioWriter& writer, const ChunkPlan& plan, const ChunkProcessor& process,
                      const WriteProgress& progress, RenderFailure& failure, SignalMeasurement& measured);

}  // namespace dynara::render
