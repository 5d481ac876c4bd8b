#include "PipelinedRender.h"

#include "HandOffQueue.h"
#include "TerminatingSignals.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace dynara::render {
namespace {

// Chunks travel in batches of about this many frames, so that the threads meet a few hundred
// times in ten minutes of audio rather than at every chunk.
constexpr std::int64_t framesPerBatch = 65536;
// Batches of each direction: one being filled, one being emptied and one waiting between them.
constexpr std::size_t batchesInFlight = 3;
// An input batch stays with the output made of it until that is written and measured, so the
// reader has as many again to fill meanwhile.
constexpr std::size_t inputBatches = 2 * batchesInFlight;

// Where a chunk's frames lie in its batch, the frames processed up to its end (for the progress)
// and, for an output chunk, the input it was made of (as many frames as it holds in all).
struct ChunkSpan {
    std::int64_t first = 0;
    std::int64_t frames = 0;
    std::int64_t doneAfter = 0;
    const float* input = nullptr;
};

// Chunk i of a batch starts at frame i * chunkFrames of `samples`. An output batch owns the
// input batches its chunks were made of.
struct Batch {
    std::vector<float> samples;
    std::vector<ChunkSpan> chunks;
    std::vector<std::unique_ptr<Batch>> sources;
};

using BatchQueue = HandOffQueue<std::unique_ptr<Batch>>;

class Pipeline {
public:
    Pipeline(AudioReader& reader, AudioWriter& writer, const ChunkPlan& plan)
        : reader_(reader),
          writer_(writer),
          plan_(plan),
          channels_(reader.format().channels),
          chunksPerBatch_(static_cast<std::size_t>(std::max<std::int64_t>(1, framesPerBatch / plan.chunkFrames))),
          silence_(static_cast<std::size_t>(plan.chunkFrames * channels_), 0.0f),
          delayedInput_(static_cast<std::size_t>(plan.delay * channels_), 0.0f) {
        for (BatchQueue* fresh : {&freshInput_, &freshOutput_}) {
            const std::size_t count = fresh == &freshInput_ ? inputBatches : batchesInFlight;
            for (std::size_t i = 0; i < count; ++i) {
                auto batch = std::make_unique<Batch>();
                batch->samples.resize(chunksPerBatch_ * silence_.size());
                batch->chunks.reserve(chunksPerBatch_);
                fresh->push(std::move(batch));
            }
        }
    }

    // However the render ends, both threads are stopped and joined before the queues go.
    ~Pipeline() {
        closeAll();
        for (std::thread* stage : {&readerThread_, &writerThread_}) {
            if (stage->joinable()) stage->join();
        }
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    bool run(const ChunkProcessor& process, const WriteProgress& progress, RenderFailure& failure,
             SignalMeasurement& measured) {
        try {
            // The threads hold the terminating signals back, so that they are taken on the
            // calling thread, as before there were others.
            const tools::TerminatingSignalsHeldBack heldBack;
            readerThread_ = std::thread([this] { guarded(readFailure_, [this] { readAll(); }); });
            writerThread_ = std::thread([this, &progress] { guarded(writeFailure_, [&] { writeAll(progress); }); });
        } catch (const std::system_error& error) {
            failure = {tools::exitOutOfMemory, std::string("cannot start the render's threads: ") + error.what()};
            return false;
        }
        RenderFailure processFailure;
        const Stop stop = processAll(process, processFailure);
        closeAll();
        readerThread_.join();
        writerThread_.join();
        measured = {inputPeak_, gain_};
        // Whatever was handed to the writer came before the reading or processing that failed.
        if (writeFailure_.exitCode != tools::exitSuccess) {
            failure = writeFailure_;
        } else if (stop == Stop::processFailed) {
            failure = processFailure;
        } else if (stop != Stop::inputDone) {
            failure = readFailure_;  // a reader that stops early stops the others with it
        } else {
            return true;
        }
        return false;
    }

private:
    enum class Stop { inputDone, processFailed, readerStopped, writerStopped };

    float* chunkAt(Batch& batch, std::size_t chunk) const { return batch.samples.data() + chunk * silence_.size(); }

    void closeAll() {
        for (BatchQueue* queue : {&freshInput_, &readInput_, &freshOutput_, &finishedOutput_}) queue->close();
    }

    // A thread's failure stays in its own slot, read only once the thread is joined; closing its
    // queues tells the others it has stopped.
    template <typename Work>
    void guarded(RenderFailure& slot, Work work) {
        try {
            work();
        } catch (const std::bad_alloc&) {
            slot = {tools::exitOutOfMemory, "out of memory"};
            closeAll();
        }
    }

    // The reader thread: whole chunks until a short one, the input's end; a failed read ends the
    // batch, handing on the chunks before it.
    void readAll() {
        for (;;) {
            std::optional<std::unique_ptr<Batch>> next = freshInput_.pop();
            if (!next) return;
            Batch& batch = **next;
            bool ended = false;
            while (batch.chunks.size() < chunksPerBatch_ && !ended) {
                std::string error;
                const std::int64_t count = reader_.read(chunkAt(batch, batch.chunks.size()), plan_.chunkFrames, error);
                if (count < 0) {
                    readFailure_ = {tools::exitInputUnreadable, error};
                    if (!batch.chunks.empty()) readInput_.push(std::move(*next));
                    readInput_.close();
                    return;
                }
                batch.chunks.push_back({0, count, 0, nullptr});
                inputPeak_ = std::max(inputPeak_, peakOf(chunkAt(batch, batch.chunks.size() - 1),
                                                         static_cast<std::size_t>(count * channels_)));
                ended = count < plan_.chunkFrames;
            }
            if (!readInput_.push(std::move(*next)) || ended) return;
        }
    }

    // The writer thread: every chunk handed to it, in order, until the queue is closed.
    void writeAll(const WriteProgress& progress) {
        while (std::optional<std::unique_ptr<Batch>> next = finishedOutput_.pop()) {
            Batch& batch = **next;
            for (std::size_t chunk = 0; chunk < batch.chunks.size(); ++chunk) {
                const ChunkSpan& span = batch.chunks[chunk];
                std::string error;
                if (!writer_.write(chunkAt(batch, chunk) + span.first * channels_, span.frames, error)) {
                    writeFailure_ = {tools::exitOutputUnwritable, error};
                    closeAll();
                    return;
                }
                measureGainOf(chunkAt(batch, chunk), span);
                progress(span.doneAfter);
            }
            batch.chunks.clear();
            for (std::unique_ptr<Batch>& source : batch.sources) {
                source->chunks.clear();
                freshInput_.push(std::move(source));
            }
            batch.sources.clear();
            freshOutput_.push(std::move(*next));
        }
    }

    // The gain of each output frame written against the input frame `delay` frames before it:
    // the first ones pair with the input kept from the chunks before.
    void measureGainOf(const float* output, const ChunkSpan& span) {
        const std::int64_t delay = plan_.delay;
        const std::int64_t total = span.first + span.frames;
        const auto samples = [this](std::int64_t frames) { return static_cast<std::size_t>(frames * channels_); };
        float* const earlier = delayedInput_.data();
        const std::int64_t pairedWithEarlier = std::min(delay, total);
        if (span.first < pairedWithEarlier) {
            measureGain(output + samples(span.first), earlier + samples(span.first),
                        samples(pairedWithEarlier - span.first), gainFloor, gain_);
        }
        const std::int64_t start = std::max(span.first, delay);
        if (start < total) {
            measureGain(output + samples(start), span.input + samples(start - delay), samples(total - start), gainFloor,
                        gain_);
        }
        if (delay == 0) return;
        // The last `delay` input frames so far, for the next chunk.
        if (total >= delay) {
            std::copy(span.input + samples(total - delay), span.input + samples(total), earlier);
        } else {
            std::copy(earlier + samples(total), earlier + samples(delay), earlier);
            std::copy(span.input, span.input + samples(total), earlier + samples(delay - total));
        }
    }

    // The calling thread. Aligned with the input when compensating: the first frames are the
    // plug-in's delay and are dropped, and as many frames of silence run after the input to
    // bring out its end.
    Stop processAll(const ChunkProcessor& process, RenderFailure& failure) {
        std::unique_ptr<Batch> input;
        std::unique_ptr<Batch> output;
        std::size_t nextInput = 0;
        std::int64_t silenceToRun = plan_.silenceToRun;
        std::int64_t framesToDrop = plan_.framesToDrop;
        std::int64_t done = 0;
        bool inputEnded = false;
        // The chunks processed so far go to the writer however the loop ends, with the input
        // they were made of.
        auto handOver = [&](Stop stop) {
            if (output && input) output->sources.push_back(std::move(input));
            if (output && !output->chunks.empty() && !finishedOutput_.push(std::move(output))) {
                stop = stop == Stop::inputDone ? Stop::writerStopped : stop;
            }
            finishedOutput_.close();
            return stop;
        };
        while (!inputEnded || silenceToRun > 0) {
            float* samples = silence_.data();
            std::int64_t count = 0;
            if (!inputEnded) {
                if (!input) {
                    std::optional<std::unique_ptr<Batch>> next = readInput_.pop();
                    if (!next) return handOver(Stop::readerStopped);
                    input = std::move(*next);
                    nextInput = 0;
                }
                samples = chunkAt(*input, nextInput);
                count = input->chunks[nextInput++].frames;
                inputEnded = count < plan_.chunkFrames;
            }
            if (inputEnded) {
                const std::int64_t silence = std::min(plan_.chunkFrames - count, silenceToRun);
                std::fill(samples + count * channels_, samples + (count + silence) * channels_, 0.0f);
                count += silence;
                silenceToRun -= silence;
            }
            if (count == 0) break;
            if (!output) {
                std::optional<std::unique_ptr<Batch>> next = freshOutput_.pop();
                if (!next) return handOver(Stop::writerStopped);
                output = std::move(*next);
            }
            if (!process(samples, chunkAt(*output, output->chunks.size()), count, failure)) {
                return handOver(Stop::processFailed);
            }
            const std::int64_t dropped = std::min(framesToDrop, count);
            framesToDrop -= dropped;
            done += count;
            output->chunks.push_back({dropped, count - dropped, done, samples});
            // An input batch goes on with the output batch that holds its last chunk; the two
            // fill in step, chunk for chunk.
            if (input && nextInput == input->chunks.size()) output->sources.push_back(std::move(input));
            if (output->chunks.size() == chunksPerBatch_ && !finishedOutput_.push(std::move(output))) {
                return handOver(Stop::writerStopped);
            }
        }
        return handOver(Stop::inputDone);
    }

    AudioReader& reader_;
    AudioWriter& writer_;
    const ChunkPlan plan_;
    const int channels_;
    const std::size_t chunksPerBatch_;
    std::vector<float> silence_;       // one chunk of zeros, for the chunks after the input
    std::vector<float> delayedInput_;  // the writer's: the last `delay` frames of input so far
    BatchQueue freshInput_{inputBatches};
    BatchQueue readInput_{batchesInFlight};
    BatchQueue freshOutput_{batchesInFlight};
    BatchQueue finishedOutput_{batchesInFlight};
    RenderFailure readFailure_;
    RenderFailure writeFailure_;
    float inputPeak_ = 0.0f;  // the reader's
    GainRange gain_;          // the writer's
    std::thread readerThread_;
    std::thread writerThread_;
};

}  // namespace

bool renderInPipeline(AudioReader& reader, AudioWriter& writer, const ChunkPlan& plan, const ChunkProcessor& process,
                      const WriteProgress& progress, RenderFailure& failure, SignalMeasurement& measured) {
    Pipeline pipeline(reader, writer, plan);
    return pipeline.run(process, progress, failure, measured);
}

}  // namespace dynara::render
