// The side that runs an instance's process code. The framework reaches it through the execution
// callback (load the code, deliver buffer chains, read meter words, mute, release); the host's
// audio side calls `process` once per block.
//
// Everything that touches the process memory holds one lock, so buffer chains and meter reads
// land between blocks, never inside one: the process functions keep their state in locals for a
// whole block and store it back at its end, which would overwrite a change made meanwhile.
#pragma once

#include "OrvantaExecCallback.h"
#include "ProcessCodeModule.h"
#include "ProcessMemory.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dynara::host {

enum class RunStatus {
    ok,
    noProcessCode,    // nothing loaded yet, or released
    badCoefficients,  // the coefficient block does not fit the memory it would address
    badArguments,     // a negative frame count or null buffers
};

class ProcessRunner {
public:
    ProcessRunner() = default;
    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    // The execution callback; `refCon` is the address of the runner (see refCon()).
    static long execCallback(long selector, long refCon, void* a, void* b, void* c);
    long refCon() { return static_cast<long>(reinterpret_cast<std::intptr_t>(this)); }

    // The seed the runner gives the framework for the instance's random source; without one the
    // instance seeds itself from its address, as a host would leave it.
    void setRandomSeed(std::optional<std::uint32_t> seed);

    // The callback commands, also callable directly. Each returns an OrvantaExecResult.
    long loadProcessCode(const OrvantaExecProcessCode& code);
    long deliverBuffers(const BUFFER_HEADER* chain);
    long readStateWords(OrvantaExecWordRequest* requests, std::intptr_t count);
    long setMute(bool muted);
    long releaseProcessCode();
    long randomSeed(std::uint32_t* seed) const;

    // Runs `frames` interleaved frames of the instance's channel count through the process
    // function. Input and output may be the same memory.
    RunStatus process(const float* input, float* output, int frames);

    bool loaded() const;
    int channels() const;
    // The last load failure, for the host's error message.
    std::string lastError() const;
    // A copy of one state or coefficient word (for reports and tests); nullopt when not loaded.
    std::optional<std::uint32_t> stateWord(int index) const;
    std::optional<std::uint32_t> coefficientWord(int index) const;

    // The bound process function and a copy of the memory it runs on, so that a benchmark can
    // call it bare on the same data.
    struct MemoryCopy {
        std::vector<std::uint32_t> coefs;
        std::vector<std::uint32_t> states;
        std::vector<std::vector<std::uint32_t>> externals;
    };
    DynaraProcessFunction boundFunction() const;
    std::optional<MemoryCopy> copyMemory() const;

private:
    bool coefficientsFit() const;
    // Checks the coefficients when a delivery has changed them, so that a block need not.
    void checkCoefficients();

    // What a block needs, next to the lock it takes, so that a block touches few cache lines: the
    // bound function and the blocks of the memory it runs on (which stay where they are while the
    // memory lives), null while nothing is loaded.
    mutable std::mutex mutex_;
    DynaraProcessFunction function_ = nullptr;
    DynaraCoefBlock* coefs_ = nullptr;
    DynaraStateBlock* states_ = nullptr;
    const ExternalBufferRef* externals_ = nullptr;
    int inputs_ = 0;
    int outputs_ = 0;
    bool muted_ = false;
    bool coefficientsValid_ = false;

    std::unique_ptr<ProcessCodeModule> module_;
    std::unique_ptr<ProcessMemory> memory_;
    int layoutChannels_ = 0;  // channels of the work-buffer layout the bound function uses
    std::optional<std::uint32_t> randomSeed_;
    std::uint64_t checkedGeneration_ = ~0ull;
    std::string lastError_;
};

}  // namespace dynara::host
