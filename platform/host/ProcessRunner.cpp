/*
 * Carries out the framework's commands for one instance and runs audio blocks through its process
 * code. execCallback turns a selector into a method call, loadProcessCode builds module and memory
 * and caches raw pointers into them, and process calls the cached function. Coefficients are
 * judged at load and after a delivery, so a block reads just the stored verdict. Load must
 * therefore come first, then a delivery of fitting coefficients, before an unmuted block can run.
 */
#include "ProcessRunner.h"

#include "DynaraProcessLayout.h"

#include <algorithm>
#include <cstring>

namespace dynara::host {
namespace {

static_assert(sizeof(long) >= sizeof(void*), "the reference constant carries the runner's address");

// Work-buffer layout of each known process function: channels of audio delay line it keeps.
int layoutChannelsOf(const std::string& functionName) {
    // Any other name gives 0. Such a function still loads, but coefficientsFit refuses it, so
    // process does not call it.
    if (functionName == "OndynMproc") return 1;
    if (functionName == "OndynSproc") return 2;
    return 0;
}

}  // namespace

// refCon must be the address of a runner that is still alive. The meaning of a and b depends on
// the selector: some carry pointers, but the word count in b and the mute flag in a are plain
// numbers stored in a pointer.
long ProcessRunner::execCallback(long selector, long refCon, void* a, void* b, void* /*c*/) {
    auto* runner = reinterpret_cast<ProcessRunner*>(static_cast<std::intptr_t>(refCon));
    if (runner == nullptr) return kOrvantaExecNoProcessCode;
    switch (selector) {
        case kOrvantaExecLoadProcessCode:
            if (a == nullptr) return kOrvantaExecLoadFailed;
            return runner->loadProcessCode(*static_cast<const OrvantaExecProcessCode*>(a));
        case kOrvantaExecDeliverBuffers:
            return runner->deliverBuffers(static_cast<const BUFFER_HEADER*>(a));
        case kOrvantaExecReadStateWords:
            return runner->readStateWords(static_cast<OrvantaExecWordRequest*>(a), reinterpret_cast<std::intptr_t>(b));
        case kOrvantaExecSetMute:
            return runner->setMute(reinterpret_cast<std::intptr_t>(a) != 0);
        case kOrvantaExecReleaseProcessCode:
            return runner->releaseProcessCode();
        case kOrvantaExecGetRandomSeed:
            return runner->randomSeed(static_cast<std::uint32_t*>(a));
        default:
            return kOrvantaExecUnknownSelector;
    }
}

// The seed is kept across loads and releases until it is set again.
void ProcessRunner::setRandomSeed(std::optional<std::uint32_t> seed) {
    std::lock_guard lock(mutex_);
    randomSeed_ = seed;
}

long ProcessRunner::randomSeed(std::uint32_t* seed) const {
    std::lock_guard lock(mutex_);
    // Without a seed the answer is the one execCallback gives for an unknown selector, so the
    // caller sees a host that does not offer seeds.
    if (!randomSeed_) return kOrvantaExecUnknownSelector;
    if (seed == nullptr) return kOrvantaExecBadBuffer;
    *seed = *randomSeed_;
    return kOrvantaExecOK;
}

// Module and memory are built in locals and taken over only when both exist. A failed load
// therefore leaves code that was already loaded in place and changes nothing but lastError_.
long ProcessRunner::loadProcessCode(const OrvantaExecProcessCode& code) {
    std::lock_guard lock(mutex_);
    auto fail = [&](std::string reason) {
        lastError_ = std::move(reason);
        return static_cast<long>(kOrvantaExecLoadFailed);
    };
    if (code.isNative == 0) return fail("signal-processor code cannot run on this host");
    if (code.wordSize != static_cast<int>(sizeof(std::uint32_t)))
        return fail("the process code's word size is not 4 bytes");
    if (code.inputs < 1 || code.inputs > 2 || code.outputs != code.inputs) {
        return fail("the process code's channel layout (" + std::to_string(code.inputs) + " in, " +
                    std::to_string(code.outputs) + " out) is not mono or stereo");
    }
    // The count has to be bounded here because the externals array is read over that length
    // further down.
    if (code.coefsNum < 0 || code.statesNum < 0 || code.externalCount < 0 ||
        code.externalCount > kOrvantaExecMaxExternals) {
        return fail("the process code's block sizes are not valid");
    }
    const std::string name = code.functionName != nullptr ? code.functionName : "";
    std::string error;
    auto module = ProcessCodeModule::load(code.image, code.imageSize, name, error);
    if (!module) return fail(error);

    ProcessMemoryLayout layout;
    layout.wordSize = code.wordSize;
    layout.coefsNum = code.coefsNum;
    layout.statesNum = code.statesNum;
    layout.externals.assign(code.externals, code.externals + code.externalCount);
    std::unique_ptr<ProcessMemory> memory;
    try {
        memory = std::make_unique<ProcessMemory>(layout);
    } catch (const std::bad_alloc&) {
        lastError_ = "not enough memory for the process code's buffers";
        return kOrvantaExecOutOfMemory;
    }
    // Replacing the module unloads the previous one, so the cached function and block pointers are
    // stale until the lines below renew them. The lock keeps process out meanwhile.
    module_ = std::move(module);
    memory_ = std::move(memory);
    function_ = module_->function();
    coefs_ = memory_->coefs();
    states_ = memory_->states();
    externals_ = memory_->externals();
    inputs_ = code.inputs;
    outputs_ = code.outputs;
    layoutChannels_ = layoutChannelsOf(name);
    // New memory starts at generation 0, which this value cannot match, so the check is sure to
    // run. The block is still all zeros, its look-ahead of 0 fails, and unmuted blocks are refused
    // until coefficients arrive.
    checkedGeneration_ = ~0ull;
    checkCoefficients();
    lastError_.clear();
    return kOrvantaExecOK;
}

long ProcessRunner::deliverBuffers(const BUFFER_HEADER* chain) {
    std::lock_guard lock(mutex_);
    if (!memory_) return kOrvantaExecNoProcessCode;
    const long result = memory_->apply(chain);
    // A refused chain has not moved the generation, so this returns at once and the earlier
    // verdict stands.
    checkCoefficients();
    return result;
}

long ProcessRunner::readStateWords(OrvantaExecWordRequest* requests, std::intptr_t count) {
    std::lock_guard lock(mutex_);
    if (!memory_) return kOrvantaExecNoProcessCode;
    if (count < 0 || (count > 0 && requests == nullptr)) return kOrvantaExecBadBuffer;
    // All indices are checked before any word is touched, since a reset cannot be taken back if a
    // later request is refused.
    for (std::intptr_t i = 0; i < count; ++i) {
        if (requests[i].wordIndex < 0 || requests[i].wordIndex >= memory_->statesNum()) return kOrvantaExecBadBuffer;
    }
    // Requests are served in order: if two name the same word and the first resets it, the second
    // reads the reset word.
    for (std::intptr_t i = 0; i < count; ++i) {
        OrvantaExecWordRequest& request = requests[i];
        memory_->exchangeStateWord(request.wordIndex, request.reset != 0, request.resetWord, request.value);
    }
    return kOrvantaExecOK;
}

// Works with nothing loaded too; the flag outlasts loads and releases.
long ProcessRunner::setMute(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
    return kOrvantaExecOK;
}

// Drops the cached pointers together with the objects they point into, because process tests only
// function_. With nothing loaded it still answers OK.
long ProcessRunner::releaseProcessCode() {
    std::lock_guard lock(mutex_);
    function_ = nullptr;
    coefs_ = nullptr;
    states_ = nullptr;
    externals_ = nullptr;
    memory_.reset();
    module_.reset();
    inputs_ = outputs_ = layoutChannels_ = 0;
    return kOrvantaExecOK;
}

bool ProcessRunner::coefficientsFit() const {
    // What the process functions take for granted about the coefficients (they check nothing):
    // a power-of-two look-ahead t >= 2, filter taps d1, d2 >= 1 with 2 * d1 + d2 = t + 1, a
    // ring of N = t * (channels + 2) + 1 words inside the work buffer, and a table index scale
    // that cannot go negative. Anything else would walk outside the buffers.
    const std::uint32_t* words = memory_->coefs()->words;
    const std::int32_t t = DynaraWords::loadInt(words, DynaraCoef::lookAhead);
    const std::int32_t d1 = DynaraWords::loadInt(words, DynaraCoef::boxcarLength1);
    const std::int32_t d2 = DynaraWords::loadInt(words, DynaraCoef::boxcarStep2);
    const std::int32_t n = DynaraWords::loadInt(words, DynaraCoef::ringLength);
    const std::int32_t scale = DynaraWords::loadInt(words, DynaraCoef::releaseIndexScale);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 leaves
    // 64. The upper bound keeps the ring product within 32 bits, at most 1048576 * 4 + 1 = 4194305
    // for two channels.
    if (t < 2 || t > (1 << 20) || (t & (t - 1)) != 0) return false;
    // With t = 64 the sum must be 65, for example d1 = 24 and d2 = 17.
    if (d1 < 1 || d2 < 1 || 2 * d1 + d2 != t + 1) return false;
    // For t = 64 the ring is 64 * 3 + 1 = 193 words in mono and 64 * 4 + 1 = 257 in stereo.
    if (layoutChannels_ == 0 || n != t * (layoutChannels_ + 2) + 1) return false;
    // n is positive by now, so the cast keeps its value. A work buffer that was not requested
    // counts as 0 words and fails.
    if (static_cast<std::size_t>(n) > memory_->externalWords(DynaraExternal::workBuffer)) return false;
    if (memory_->externalWords(DynaraExternal::releaseTables) < 2u * DynaraExternal::releaseTableEntries) return false;
    return scale >= 0;
}

// Needs the mutex held and memory_ present.
void ProcessRunner::checkCoefficients() {
    if (checkedGeneration_ == memory_->coefficientGeneration()) return;
    coefficientsValid_ = coefficientsFit();
    checkedGeneration_ = memory_->coefficientGeneration();
}

RunStatus ProcessRunner::process(const float* input, float* output, int frames) {
    std::lock_guard lock(mutex_);
    if (function_ == nullptr) return RunStatus::noProcessCode;
    if (frames < 0 || (frames > 0 && (input == nullptr || output == nullptr))) return RunStatus::badArguments;
    // Comes before the coefficient check, so a muted runner gives silence and ok even with unfit
    // coefficients. The process function is not called, so its state stands still.
    if (muted_) {
        std::fill(output, output + static_cast<std::ptrdiff_t>(frames) * outputs_, 0.0f);
        return RunStatus::ok;
    }
    if (!coefficientsValid_) return RunStatus::badCoefficients;
    ProcessChannelDesc inputs[2]{};
    ProcessChannelDesc outputs[2]{};
    for (int channel = 0; channel < inputs_; ++channel) {
        // Samples are interleaved, so a channel starts at its own number and steps by the channel
        // count: in stereo, channel 1 uses samples 1, 3, 5.
        inputs[channel].samples = const_cast<float*>(input) + channel;
        inputs[channel].stride = inputs_;
        outputs[channel].samples = output + channel;
        outputs[channel].stride = outputs_;
    }
    std::int32_t processed = 0;
    function_(inputs, inputs_, frames, outputs, 0, &processed, coefs_, states_, externals_);
    return RunStatus::ok;
}

bool ProcessRunner::loaded() const {
    std::lock_guard lock(mutex_);
    return module_ != nullptr;
}

// 0 while nothing is loaded.
int ProcessRunner::channels() const {
    std::lock_guard lock(mutex_);
    return inputs_;
}

std::string ProcessRunner::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::optional<std::uint32_t> ProcessRunner::stateWord(int index) const {
    std::lock_guard lock(mutex_);
    // The bound is the fixed count, not statesNum(). ProcessMemory allocates at least that many
    // words, so the read stays inside the block even when the code asked for fewer.
    if (!memory_ || index < 0 || index >= DynaraState::stereoCount) return std::nullopt;
    return memory_->states()->words[index];
}

std::optional<std::uint32_t> ProcessRunner::coefficientWord(int index) const {
    std::lock_guard lock(mutex_);
    if (!memory_ || index < 0 || index >= DynaraCoef::count) return std::nullopt;
    return memory_->coefs()->words[index];
}

// The pointer goes stale as soon as a release or another load unloads the module; the lock covers
// only this call.
DynaraProcessFunction ProcessRunner::boundFunction() const {
    std::lock_guard lock(mutex_);
    return module_ ? module_->function() : nullptr;
}

}  // namespace dynara::host

namespace dynara::host {

// All three parts are copied under one lock, so they belong to the same moment between blocks. The
// externals come as bare words, without the reference records the process function takes.
std::optional<ProcessRunner::MemoryCopy> ProcessRunner::copyMemory() const {
    std::lock_guard lock(mutex_);
    if (!memory_) return std::nullopt;
    return MemoryCopy{memory_->coefWords(), memory_->stateWords(), memory_->externalData()};
}

}  // namespace dynara::host
