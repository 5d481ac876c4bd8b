// The framework's algorithm base: sample rate, process code, blocks and buffers, the execution
// callback to the process runner, bypass and mute, and the meter words.
#include "cALGORITHM.h"

#include "CGeneralSysUtils.h"
#include "OrvantaErrors.h"
#include "OrvantaExecCallback.h"
#include "OrvantaRandomSource.h"
#include "OrvantaResContainer.h"
#include "OrvantaWordConverters.h"
#include "cALGORITHMFramework.h"

#include <cmath>
#include <cstring>

namespace {

constexpr long kMinSampleRate = 2000;
// The highest rate when no description gives one: that of the shared channel layouts.
constexpr unsigned long kDefaultMaxSampleRate = 48000;
constexpr long kMaxBlockWords = 4096;  // coefficient or state words of a description
// The limit applies to words after long-memory entries are doubled, so a long-memory buffer may
// have at most 524288 entries.
constexpr unsigned long kMaxExternalWords = 1u << 20;
constexpr long kMaxBufferWords = 1L << 22;  // words of one buffer from NewBuffer
// A longer chain is taken for a loop, both when chains are joined and before one is delivered.
constexpr std::size_t kMaxChainLength = 4096;

constexpr OCFourCC kLongMemory = OUFourCC("LMEM");

// Process-code resources per processor: Linux images, Windows images (ID 1000 each).
struct ImageResource {
    ProcessorType processor;
    OCFourCC linuxImage;
    OCFourCC windowsImage;
};
// A code of 0 means that there is no image for that system, which FindImage reports as not found.
constexpr ImageResource kImages[] = {
    {eProcessorGeneric, OUFourCC("XLGN"), OUFourCC("XWGN")},
    {eProcessorAthlon, OUFourCC("XLGN"), OUFourCC("XWAT")},  // no Linux athlon build: generic serves
    {eProcessorAthlon4, OUFourCC("XLA4"), OUFourCC("XWA4")},
    {eProcessorPentium4, OUFourCC("XLP4"), OUFourCC("XWP4")},
    {eProcessorMulticore, OUFourCC("XLMC"), OUFourCC("XWMC")},
    {eProcessorPM, OUFourCC("XLPM"), 0},
    {eProcessorPP, OUFourCC("XLPP"), 0},
};
constexpr std::int32_t kImageID = 1000;

// A processor with SSE2 from neither of the two vendors gets the generic build, as does one
// without SSE2.
ProcessorType HostProcessor() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) {
        if (__builtin_cpu_is("intel")) return eProcessorPentium4;
        if (__builtin_cpu_is("amd")) return eProcessorAthlon4;
    }
    return eProcessorGeneric;
}

}  // namespace

// ---- the image handed out for a processor and system ----

namespace {

// The outputs count only when this returns true: type and ID are already set when the resource
// lookup fails. A caller may therefore try again with another processor and the same variables.
bool FindImage(OTResContainerType* container, CProcessCodeManager& manager, ProcessorType processor, EOSType os,
               const void** bytes, std::uint32_t* size, OCFourCC* type, std::int32_t* id) {
    if (processor == eProcessorDSP56k) {
        // The signal-processor program that the (signal-processor) description names.
        for (CProcCodeDesc& desc : manager.ProcCodeDescs()) {
            // The first signal-processor description with a resource type decides. If its resource
            // is missing, later descriptions are not tried. The system plays no part here.
            if (desc.ProcessorFamily() != eProcessorFamilyDSP56k || desc.ResType_() == 0) continue;
            *type = desc.ResType_();
            *id = desc.ResID_();
            return RMGetResource(container, *type, *id, bytes, size) == kOrvantaNoError;
        }
        return false;
    }
    for (const ImageResource& image : kImages) {
        if (image.processor != processor) continue;
        const OCFourCC code = os == eOSLinux ? image.linuxImage : os == eOSWindows ? image.windowsImage : 0;
        // The search stops at the processor's own entry, so falling back to the generic build is
        // left to the caller.
        if (code == 0) return false;
        *type = code;
        *id = kImageID;
        return RMGetResource(container, code, kImageID, bytes, size) == kOrvantaNoError;
    }
    return false;
}

}  // namespace

// Returns 0 when there is no image. A host calls this first to size the destination for
// RetrieveQXProcessCode.
long cALGORITHM::GetQXProcessSize(ProcessorType processor, EOSType os) {
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    OCFourCC type = 0;
    std::int32_t id = 0;
    if (!FindImage(pluginResContainer, processCodeManager, processor, os, &bytes, &size, &type, &id)) return 0;
    return static_cast<long>(size);
}

// The whole image is copied without a size being passed, so the destination must hold at least
// what GetQXProcessSize returns for the same processor and system.
long cALGORITHM::RetrieveQXProcessCode(ProcessorType processor, EOSType os, char* destination) {
    if (destination == nullptr) return kOrvantaNullArgument;
    const void* bytes = nullptr;
    std::uint32_t size = 0;
    OCFourCC type = 0;
    std::int32_t id = 0;
    if (!FindImage(pluginResContainer, processCodeManager, processor, os, &bytes, &size, &type, &id))
        return kOrvantaResourceNotFound;
    std::memcpy(destination, bytes, size);
    return kOrvantaNoError;
}

long cALGORITHM::GetDefaultProcessorForComponentSelf(SProcessorSpec& spec) {
    spec.family = IsNative() ? eProcessorFamilyX86 : eProcessorFamilyDSP56k;
    spec.model = IsNative() ? HostProcessor() : eProcessorDSP56k;
    return kOrvantaNoError;
}

// ---- sample rate and process code ----

namespace {

// The first description's maximum, when not 0, replaces the default whether it is higher or lower.
// With the default, 2000 and 48000 pass while 1999 and 48001 are refused.
long CheckRate(long rate, CProcessCodeManager& manager) {
    unsigned long maximum = kDefaultMaxSampleRate;
    if (!manager.ProcCodeDescs().empty() && manager.ProcCodeDescs().front().GetMaxSampleRate() != 0)
        maximum = manager.ProcCodeDescs().front().GetMaxSampleRate();
    // The lower limit is tested first, so a negative rate never reaches the unsigned comparison,
    // where it would look huge.
    if (rate < kMinSampleRate || static_cast<unsigned long>(rate) > maximum) return kOrvantaBadSampleRate;
    return kOrvantaNoError;
}

// The host's seed for the instance's random source, asked afresh for every set of initial states.
void SeedRandomFromHost(cALGORITHM::ExecCallBackType callBack, long refCon, const cALGORITHM* algorithm) {
    std::uint32_t seed = 0;
    // Without a callback, or when the host gives no seed, any earlier seed of this instance is
    // dropped, so it does not carry over to the new states.
    if (callBack != nullptr && callBack(kOrvantaExecGetRandomSeed, refCon, &seed, nullptr, nullptr) == kOrvantaExecOK)
        orvanta::SeedInstanceRandom(algorithm, seed);
    else
        orvanta::ForgetInstanceRandom(algorithm);
}

}  // namespace

// Stores the rate unchecked. InitProcessCode and InitData check it before they use it.
void cALGORITHM::SetSampleRate(long rate) { sampleRate = rate; }

long cALGORITHM::ChangeSampleRate(long rate) {
    long result = CheckRate(rate, processCodeManager);
    if (result != kOrvantaNoError) return result;
    const long previous = sampleRate;
    // The new rate is in place before the hook runs, so the hook can read it from the member. If
    // the hook refuses, the previous rate comes back.
    sampleRate = rate;
    result = ChangeSampleRateSelf();
    if (result != kOrvantaNoError) {
        sampleRate = previous;
        return result;
    }
    // The block sizes follow the rate: the runner gets the code again, then fresh data.
    const bool hadData = framework->dataReady;
    // If the process code was never set up there is nothing to redo, and the new rate is simply
    // picked up by the first InitProcessCode. `hadData` had to be read beforehand because
    // InitProcessCode clears dataReady.
    if (framework->processCodeReady) {
        result = InitProcessCode();
        if (result == kOrvantaNoError && hadData) result = InitData();
    }
    return result;
}

// The hook can refuse, and then the old callback and its reference stay. Setting a callback sends
// the runner nothing by itself; the code goes out with the next InitProcessCode.
long cALGORITHM::SetExecCallBack(ExecCallBackType callBack, long refCon) {
    const long result = SetExecCallBackSelf(callBack, refCon);
    if (result != kOrvantaNoError) return result;
    execCallBack = callBack;
    execRefCon = refCon;
    return kOrvantaNoError;
}

// Hands the process code to the runner and sizes the coefficient blocks and external buffers to
// match. It needs a finished creation and a valid rate, and InitData has to follow before the data
// counts as ready.
long cALGORITHM::InitProcessCode() {
    if (!framework->finishCreateDone) return kOrvantaNotInitialised;
    long result = CheckRate(sampleRate, processCodeManager);
    if (result != kOrvantaNoError) return result;
    if (processCodeManager.ProcCodeDescs().empty()) return kOrvantaNoProcessCode;
    // The hook comes before the description and the block sizes are read, so the checks below see
    // whatever it changed.
    UpdateProcessCodeDescsSelf();
    CProcCodeDesc& desc = processCodeManager.ProcCodeDescs().front();
    if (statesNum <= 0 || coefsNum <= 0 || statesNum > kMaxBlockWords || coefsNum > kMaxBlockWords)
        return kOrvantaNoProcessCode;
    if (IsNative() && desc.GetProcessFuncName()[0] == '\0') return kOrvantaNoProcessCode;
    // This keeps the index into `code.externals` in the loop below within bounds.
    if (desc.ExternBuffDescs().size() > static_cast<std::size_t>(kOrvantaExecMaxExternals))
        return kOrvantaBadDefinition;

    // Everything for the runner first; the instance changes only once the runner took it.
    OrvantaExecProcessCode code{};
    std::vector<sEXT_BUFF> externals;
    std::vector<std::vector<char>> externalWords;
    for (std::size_t i = 0; i < desc.ExternBuffDescs().size(); ++i) {
        const CProcCodeDesc::SExternBuffDesc& request = desc.ExternBuffDescs()[i];
        // A long-memory word is a pair of words: natively two floats, on the processor X and Y.
        const unsigned long words = request.memSpace == kLongMemory ? 2 * request.theSize : request.theSize;
        if (request.theSize == 0 || words > kMaxExternalWords) return kOrvantaBadDefinition;
        externalWords.emplace_back(static_cast<std::size_t>(words) * static_cast<std::size_t>(wordSize), 0);
        sEXT_BUFF record{};
        record.memSpace = request.memSpace;
        record.entryCount = static_cast<long>(request.theSize);
        // The address given here is the buffer's position in the list, not a place in memory. The
        // pointer to the words is set at the end, once they belong to the framework.
        record.address = static_cast<long>(i);
        record.attribute = request.cyclic ? 1 : 0;
        externals.push_back(record);
        code.externals[i] = {request.memSpace, static_cast<std::uint32_t>(words), request.cyclic ? 1u : 0u};
    }
    const void* image = nullptr;
    std::uint32_t imageSize = 0;
    OCFourCC imageType = 0;
    std::int32_t imageID = 0;
    // Without a callback there is no runner to take an image, so none is looked up, yet the blocks
    // are still set up below.
    if (execCallBack != nullptr) {
        const ProcessorType processor = IsNative() ? HostProcessor() : eProcessorDSP56k;
        // Natively the generic build serves when the processor's own is missing.
        if (!FindImage(pluginResContainer, processCodeManager, processor, eOSLinux, &image, &imageSize, &imageType,
                       &imageID) &&
            (!IsNative() || !FindImage(pluginResContainer, processCodeManager, eProcessorGeneric, eOSLinux, &image,
                                       &imageSize, &imageType, &imageID)))
            return kOrvantaResourceNotFound;
    }
    code.image = image;
    code.imageSize = imageSize;
    code.resourceType = imageType;
    code.resourceID = imageID;
    code.functionName = desc.GetProcessFuncName();
    code.isNative = IsNative() ? 1 : 0;
    code.wordSize = static_cast<std::int32_t>(wordSize);
    code.coefsNum = static_cast<std::int32_t>(coefsNum);
    code.statesNum = static_cast<std::int32_t>(statesNum);
    code.inputs = static_cast<std::int32_t>(desc.TotalInputs() != 0 ? desc.TotalInputs()
                                                                    : static_cast<unsigned long>(inputCount));
    code.outputs =
        static_cast<std::int32_t>(desc.Outputs() != 0 ? desc.Outputs() : static_cast<unsigned long>(outputCount));
    code.sampleRate = static_cast<std::int32_t>(sampleRate);
    code.externalCount = static_cast<std::int32_t>(externals.size());

    InitProcessCodeSelf();
    if (execCallBack != nullptr) {
        // If the runner refuses the code, this returns before the framework state is touched, so
        // the blocks, externals and flags of an earlier successful call stay in force.
        result = execCallBack(kOrvantaExecLoadProcessCode, execRefCon, &code, nullptr, nullptr);
        if (result != kOrvantaNoError) return result;
        // SetMute only stores the flag while no process code is ready, and a reload brings in new
        // code, so a mute in force is sent again here.
        if (framework->muted)
            execCallBack(kOrvantaExecSetMute, execRefCon, reinterpret_cast<void*>(std::intptr_t{1}), nullptr, nullptr);
    }
    // Sizes are in bytes: 64 coefficients of 4 bytes each make a block of 256.
    const std::size_t blockBytes = static_cast<std::size_t>(coefsNum) * static_cast<std::size_t>(wordSize);
    for (int setup = 0; setup < kNumPluginSetups; ++setup) {
        // Both blocks start again at zero. The assignment may also move them, so pointers from
        // GetPointerToCoef and GetPointerToBypassCoef have to be fetched again after this call.
        framework->coefBlocks[setup].assign(blockBytes, 0);
        framework->bypassBlocks[setup].assign(blockBytes, 0);
    }
    // The swap leaves the old buffers in the local vectors, which free them on return. Records and
    // data pointers from an earlier GetExternalBuffer are dead from then on.
    framework->externalWords.swap(externalWords);
    framework->externals.swap(externals);
    for (std::size_t i = 0; i < framework->externals.size(); ++i)
        framework->externals[i].data = framework->externalWords[i].data();
    framework->image = image;
    framework->imageSize = imageSize;
    framework->imageType = imageType;
    framework->imageID = imageID;
    framework->processCodeReady = true;
    // The data delivered earlier belonged to the previous code, so InitData has to run again.
    framework->dataReady = false;
    return kOrvantaNoError;
}

// Builds the coefficient and state chains and delivers them. Without a callback they are still
// built and the data counts as ready.
long cALGORITHM::InitData() {
    if (!framework->processCodeReady) return kOrvantaNotInitialised;
    long result = CheckRate(sampleRate, processCodeManager);
    if (result != kOrvantaNoError) return result;
    result = InitDataSelf();
    if (result != kOrvantaNoError) return result;
    // Buffers are cleared once, before both chains are built. Clearing between the two would free
    // the coefficient chain before its delivery.
    framework->buffers.clear();
    // Seeding comes before the initial states are built, so that states drawn from the random
    // source use the new seed.
    SeedRandomFromHost(execCallBack, execRefCon, this);
    BUFFER_HEADER* coefficients = InitCoefsSelf();
    BUFFER_HEADER* states = InitStatesSelf();
    // Coefficients and release tables, then states and work buffer.
    for (BUFFER_HEADER* chain : {coefficients, states}) {
        if (chain == nullptr || execCallBack == nullptr) continue;
        result = execCallBack(kOrvantaExecDeliverBuffers, execRefCon, chain, nullptr, nullptr);
        if (result != kOrvantaNoError) return result;
    }
    framework->dataReady = true;
    return kOrvantaNoError;
}

namespace {

// True when the chain ends within the limit (no loop).
bool ChainEnds(const BUFFER_HEADER* chain) {
    for (std::size_t n = 0; chain != nullptr; chain = chain->next)
        if (++n > kMaxChainLength) return false;
    return true;
}

}  // namespace

BUFFER_HEADER* cALGORITHM::InitAlg(bool send) { return UpdateDSPCoefs(send); }

// The framework owns the returned chain, which lasts only until the next call that clears the
// buffers: this one, SetBypass or InitData. The result is null before InitProcessCode has
// succeeded.
BUFFER_HEADER* cALGORITHM::UpdateDSPCoefs(bool send) {
    if (!framework->processCodeReady) return nullptr;
    framework->buffers.clear();
    BUFFER_HEADER* chain = InitCoefsSelf();
    // A chain that does not end is kept from the runner, which would have to follow it, but the
    // caller still gets it back.
    if (send && chain != nullptr && execCallBack != nullptr && ChainEnds(chain))
        execCallBack(kOrvantaExecDeliverBuffers, execRefCon, chain, nullptr, nullptr);
    return chain;
}

// The destination must hold a whole block, coefsNum words of wordSize bytes. While bypass is on,
// the bypass block of the active setup is copied in place of the normal one.
long cALGORITHM::GetDSPCoefs(char* destination) {
    if (destination == nullptr) return kOrvantaNullArgument;
    if (!framework->processCodeReady) return kOrvantaNotInitialised;
    const std::vector<char>& block =
        bypassState != 0 ? framework->bypassBlocks[activeSetup] : framework->coefBlocks[activeSetup];
    std::memcpy(destination, block.data(), block.size());
    return kOrvantaNoError;
}

long cALGORITHM::GetInitialStates(char* destination) {
    if (destination == nullptr || !framework->processCodeReady) return 0;
    return GetInitialStatesSelf(destination);
}

BUFFER_HEADER* cALGORITHM::SetBypass(short bypass) {
    // The bypass state is stored and the hook called even before the process code is ready.
    // GetDSPCoefs picks its block by this state later on.
    bypassState = bypass;
    SetBypassSelf();
    if (!framework->processCodeReady) return nullptr;
    framework->buffers.clear();
    // This runs before the copy below, so whatever it writes into the bypass block is part of what
    // is delivered.
    if (bypass != 0) SetBypassCoefsSelf();
    BUFFER_HEADER* buffer = NewBuffer(1, bufferTarget, 1, coefsStart, coefsNum, 0);
    if (buffer == nullptr) return nullptr;
    const std::vector<char>& block =
        bypass != 0 ? framework->bypassBlocks[activeSetup] : framework->coefBlocks[activeSetup];
    // The buffer was made for coefsNum words, the size InitProcessCode gave the block, so the
    // block fits as long as coefsNum has not changed since.
    std::memcpy(buffer->data, block.data(), block.size());
    if (execCallBack != nullptr) execCallBack(kOrvantaExecDeliverBuffers, execRefCon, buffer, nullptr, nullptr);
    return buffer;
}

long cALGORITHM::SetMute(bool mute) {
    // The flag is kept even when there is no runner to tell, and InitProcessCode passes it on
    // after loading the code.
    framework->muted = mute;
    BUFFER_HEADER* chain = SetMuteSelf(mute);
    if (execCallBack == nullptr || !framework->processCodeReady) return kOrvantaNoError;
    // The buffers from the hook go out before the mute command. If their delivery fails, the
    // command is not sent and the error is returned.
    if (chain != nullptr && ChainEnds(chain)) {
        const long result = execCallBack(kOrvantaExecDeliverBuffers, execRefCon, chain, nullptr, nullptr);
        if (result != kOrvantaNoError) return result;
    }
    // The on or off value travels as an integer inside the pointer argument; it is not an address
    // to read from.
    return execCallBack(kOrvantaExecSetMute, execRefCon, reinterpret_cast<void*>(std::intptr_t{mute ? 1 : 0}), nullptr,
                        nullptr);
}

// ---- buffers and blocks ----

BUFFER_HEADER* cALGORITHM::NewBuffer(long type, long target, long isCoefficient, long startPosition, long wordCount,
                                     long extraWord) {
    // Any other type gives null, as does a word count out of range, so callers have to test the
    // result.
    if (type != 0 && type != 1 && type != 100 && type != 500) return nullptr;
    if (wordCount < 0 || wordCount > kMaxBufferWords) return nullptr;
    auto owned = std::make_unique<FrameworkState::OwnedBuffer>();
    // The extra byte keeps the storage from being empty, so `data` points to real memory even for
    // 0 words. Ten words of 4 bytes take 41 bytes, all zero at first.
    owned->words.assign(static_cast<std::size_t>(wordCount) * static_cast<std::size_t>(wordSize) + 1, 0);
    BUFFER_HEADER& header = owned->header;
    header.data = owned->words.data();
    header.type = type;
    header.target = target;
    header.isCoefficient = isCoefficient;
    header.startPosition = startPosition;
    header.wordCount = wordCount;
    header.externalExtraWord = extraWord;
    header.next = nullptr;
    // Each buffer lives in its own heap block, so the header's address stays the same when the
    // list grows, and chains of earlier buffers remain intact.
    framework->buffers.push_back(std::move(owned));
    return &framework->buffers.back()->header;
}

// Appends `second` to the end of `first` and returns the head. A null on either side yields the
// other chain, so a caller can start from null and build a chain up step by step.
BUFFER_HEADER* cALGORITHM::ChainBufs(BUFFER_HEADER* first, BUFFER_HEADER* second) {
    if (first == nullptr) return second;
    if (second == nullptr) return first;
    // Linking a buffer that is already in the chain would make it a loop: refuse quietly.
    BUFFER_HEADER* last = first;
    std::size_t length = 1;
    for (BUFFER_HEADER* at = first; at != nullptr; at = at->next, ++length) {
        if (length > kMaxChainLength) return first;
        // Each buffer of the first chain is compared with all of the second, which also catches a
        // chain joined to itself. The time grows with the product of both lengths.
        for (BUFFER_HEADER* other = second; other != nullptr; other = other->next)
            if (other == at) return first;
        last = at;
    }
    last->next = second;
    return first;
}

// `index` counts words, not bytes. In a block of 256 bytes with 4-byte words, index 63 gives
// offset 252 and index 64 gives null. Before InitProcessCode the block is empty, so each index
// gives null.
char* cALGORITHM::GetPointerToCoef(long setup, long index) {
    if (setup != eSetupA && setup != eSetupB) return nullptr;
    std::vector<char>& block = framework->coefBlocks[setup];
    if (index < 0 || static_cast<std::size_t>(index) * static_cast<std::size_t>(wordSize) >= block.size())
        return nullptr;
    return block.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(wordSize);
}

char* cALGORITHM::GetPointerToBypassCoef(long setup, long index) {
    if (setup != eSetupA && setup != eSetupB) return nullptr;
    std::vector<char>& block = framework->bypassBlocks[setup];
    if (index < 0 || static_cast<std::size_t>(index) * static_cast<std::size_t>(wordSize) >= block.size())
        return nullptr;
    return block.data() + static_cast<std::size_t>(index) * static_cast<std::size_t>(wordSize);
}

sEXT_BUFF* cALGORITHM::GetExternalBuffer(long index) {
    // The list is empty until InitProcessCode has succeeded, so until then each index gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= framework->externals.size()) return nullptr;
    return &framework->externals[static_cast<std::size_t>(index)];
}

long cALGORITHM::DumpAllExternals() { return kOrvantaNoError; }

// ---- meters ----

namespace {

// Reads one state word through the runner; false when there is none to ask.
bool ReadStateWord(cALGORITHM::ExecCallBackType callBack, long refCon, bool ready, long channel, bool reset,
                   std::uint32_t resetWord, std::uint32_t& value) {
    // Only the lower bound of the channel is tested here. Callers compare it with statesNum first.
    // `value` is written only when the runner answered.
    if (callBack == nullptr || !ready || channel < 0) return false;
    OrvantaExecWordRequest request{static_cast<std::int32_t>(channel), reset ? 1 : 0, resetWord, 0};
    if (callBack(kOrvantaExecReadStateWords, refCon, &request, reinterpret_cast<void*>(std::intptr_t{1}), nullptr) !=
        kOrvantaNoError)
        return false;
    value = request.value;
    return true;
}

}  // namespace

double cALGORITHM::ReadVU(long channel, short reset, double resetValue) {
    std::uint32_t resetWord = 0;
    // The reset value is converted to the algorithm's own word format, because the runner puts it
    // into the state word as it stands.
    fracConverter(resetValue, reinterpret_cast<char*>(&resetWord));
    std::uint32_t word = 0;
    if (channel >= statesNum ||
        !ReadStateWord(execCallBack, execRefCon, framework->processCodeReady, channel, reset != 0, resetWord, word))
        return reset != 0 ? resetValue : 0.0;  // nothing read: no news since the last reading
    // The same 32 bits mean different things: a native word is read as a floating-point number, a
    // signal-processor word as a fraction.
    return IsNative() ? orvanta::NativeWordToDouble(word) : orvanta::DspFractionToDouble(word);
}

long cALGORITHM::ReadVU(long channel, short reset, long resetValue) {
    std::uint32_t resetWord = 0;
    intConverter(resetValue, reinterpret_cast<char*>(&resetWord));
    std::uint32_t word = 0;
    if (channel >= statesNum ||
        !ReadStateWord(execCallBack, execRefCon, framework->processCodeReady, channel, reset != 0, resetWord, word))
        return reset != 0 ? resetValue : 0;
    // The step through a signed 32-bit type keeps the sign where long is wider: 0xFFFFFFFF gives
    // -1, not 4294967295.
    return IsNative() ? static_cast<long>(static_cast<std::int32_t>(word)) : orvanta::DspWordToLong(word);
}

// One tick is one meter refresh: a falling level loses the release factor per refresh, a
// rising one is taken at once. The time memory counts the refreshes since the last rise.
double cALGORITHM::ReleaseVU(double level, double previous, double* time, double release, double) {
    // NaN fails each comparison, so without this it would pass for a rise and be returned as the
    // level.
    if (std::isnan(level)) level = 0.0;
    // A level equal to the previous one also counts as a rise and sets the time back to 0.
    if (!(level < previous)) {
        if (time != nullptr) *time = 0.0;
        return level;
    }
    if (time != nullptr) *time += 1.0;
    // With a previous level of 100 and a release of 0.9 the fall stops at 90: a new level of 50
    // gives 90, and one of 95 gives 95.
    const double released = previous * release;
    return released > level ? released : level;
}

void cALGORITHM::ReadMeters(OCMeterManager::sMeter* meters, unsigned long count, bool) {
    if (meters == nullptr) return;
    // A meter without a valid parameter yields null. It is then skipped in both passes and keeps
    // its old value and tick.
    auto parameterOf = [this](const OCMeterManager::sMeter& meter) -> sCONTROL_PARAM* {
        if (meter.parameterIndex < 0 || static_cast<std::size_t>(meter.parameterIndex) >= paramVector.size())
            return nullptr;
        return &paramVector[static_cast<std::size_t>(meter.parameterIndex)];
    };
    // A meter hook may refresh other meters with its own (the gate energy gives the level
    // meters): a meter already marked in this pass is not refreshed again, which would clear it.
    for (unsigned long i = 0; i < count; ++i)
        if (sCONTROL_PARAM* param = parameterOf(meters[i])) param->updateFlag = 0;
    // One reading of the clock stamps the whole refresh: the meters are read together, and the
    // clock is the dearest call of a refresh after the meter arithmetic.
    const unsigned long tick = CGeneralSysUtils::GetTickCount();
    for (unsigned long i = 0; i < count; ++i) {
        sCONTROL_PARAM* param = parameterOf(meters[i]);
        if (param == nullptr) continue;
        // The first pass cleared the flag of each meter's parameter, so a 3 found here was set
        // during this pass, by the hook of an earlier meter.
        if (param->updateFlag != 3) UpdateMeterParamSelf(static_cast<unsigned long>(meters[i].parameterIndex));
        // Meter parameters hold thousandths in the active setup's state, so 1500 becomes 1.5.
        meters[i].value = static_cast<float>(param->value[activeSetup] * 0.001);
        meters[i].tick = tick;
    }
}

void cALGORITHM::UpdateMeterDisplay(unsigned long meter, OCParamExtensionMeter* extension) {
    std::vector<OCMeterManager::sMeter>& meters = meterManager.Meters();
    if (meter >= meters.size()) return;
    // The hook gets a copy of the value from the last refresh, so changing it there would not
    // alter the stored meter. No new reading is taken here.
    double value = static_cast<double>(meters[meter].value);
    ReadMeterSelf(meter, extension, value);
}

long cALGORITHM::ResetAllClip() {
    for (unsigned long i = 0; i < meterManager.GetNumMeters(); ++i) meterManager.ResetClip(i);
    return kOrvantaNoError;
}
