/*
 * Stands in for the host around the plug-in library: it binds the entry points, drives an instance
 * through them and answers the plug-in's execution callback. The callback's load command builds
 * the process memory, which later buffer chains and state word requests work on. Chains reach that
 * memory either through the callback or from a parameter update, and both ways go through the same
 * apply step, which records what was accepted.
 */
#include "PluginHost.h"

#include <dlfcn.h>

#include <cstring>

namespace dynara_test {

ReceivedChain CopyChain(const BUFFER_HEADER* chain, long wordSize) {
    ReceivedChain copy;
    for (const BUFFER_HEADER* b = chain; b != nullptr; b = b->next) {
        ReceivedBuffer r;
        r.type = b->type;
        r.position = b->startPosition;
        r.count = b->wordCount;
        // Rounds the byte count up to whole 32-bit words: three 3-byte words are 9 bytes and take
        // 3 elements, the unused tail staying zero.
        r.words.resize(static_cast<size_t>(b->wordCount * wordSize + 3) / 4);
        std::memcpy(r.words.data(), b->data, static_cast<size_t>(b->wordCount * wordSize));
        copy.push_back(std::move(r));
    }
    return copy;
}

long ProcessSide::Apply(const BUFFER_HEADER* chain) {
    // Tests the memory and not the loaded flag, so a chain from Update is still applied after a
    // release, while the callback refuses one.
    if (!memory) return kOrvantaExecNoProcessCode;
    const long result = memory->apply(chain);
    // A refused chain is not recorded, so deliveries holds accepted chains only.
    if (result == kOrvantaExecOK) deliveries.push_back(CopyChain(chain, code.wordSize));
    return result;
}

long ProcessSideCallBack(long selector, long refCon, void* a, void* b, void*) {
    auto* side = reinterpret_cast<ProcessSide*>(refCon);
    switch (selector) {
        case kOrvantaExecLoadProcessCode: {
            const auto* code = static_cast<const OrvantaExecProcessCode*>(a);
            side->code = *code;
            // The image and the name are copied and the pointers to them cleared below, so nothing
            // here depends on how long the caller keeps them.
            side->image.assign(static_cast<const unsigned char*>(code->image),
                               static_cast<const unsigned char*>(code->image) + code->imageSize);
            side->functionName = code->functionName != nullptr ? code->functionName : "";
            side->code.image = nullptr;
            side->code.functionName = nullptr;
            side->resourceType = code->resourceType;
            dynara::host::ProcessMemoryLayout layout;
            layout.wordSize = code->wordSize;
            layout.coefsNum = code->coefsNum;
            layout.statesNum = code->statesNum;
            layout.externals.assign(code->externals, code->externals + code->externalCount);
            // A second load replaces the memory and with it all earlier words.
            side->memory = std::make_unique<dynara::host::ProcessMemory>(layout);
            side->loaded = true;
            return kOrvantaExecOK;
        }
        case kOrvantaExecDeliverBuffers:
            if (!side->loaded) return kOrvantaExecNoProcessCode;
            return side->Apply(static_cast<const BUFFER_HEADER*>(a));
        case kOrvantaExecReadStateWords: {
            if (!side->loaded) return kOrvantaExecNoProcessCode;
            auto* requests = static_cast<OrvantaExecWordRequest*>(a);
            // This argument carries a count in a pointer's place, as the mute flag does below.
            const auto count = reinterpret_cast<std::intptr_t>(b);
            for (std::intptr_t i = 0; i < count; ++i) {
                OrvantaExecWordRequest& r = requests[i];
                if (!side->memory->exchangeStateWord(r.wordIndex, r.reset != 0, r.resetWord, r.value)) {
                    // Stops at the first request refused; those before it have already been
                    // exchanged and recorded.
                    return kOrvantaExecBadBuffer;
                }
                side->wordsRead.push_back(r.wordIndex);
            }
            return kOrvantaExecOK;
        }
        case kOrvantaExecSetMute:
            side->muted = reinterpret_cast<std::intptr_t>(a) != 0;
            return kOrvantaExecOK;
        case kOrvantaExecReleaseProcessCode:
            side->released = true;
            // The memory stays for inspection, but delivering chains and reading words now fail
            // until the next load.
            side->loaded = false;
            return kOrvantaExecOK;
        default:
            return kOrvantaExecUnknownSelector;
    }
}

PluginLibrary::PluginLibrary() {
    handle_ = dlopen(DYNARA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // Read at once, because a later dl call can replace or clear the message.
        error_ = dlerror();
        return;
    }
    entries_.bind(handle_, missing_);
}

PluginLibrary::~PluginLibrary() {
    // Instances call into the library when destroyed, so they must be gone before this runs.
    if (handle_ != nullptr) dlclose(handle_);
}

Instance::Instance(const PluginLibrary& lib, const char (&subComponent)[5]) : library(lib) {
    // The record is filled in before the create call, which receives it.
    record.componentInfo.subComponentCode = OUFourCC(subComponent);
    record.componentInfo.hostKind = OrvantaComponentInfo::eHostNative;
    record.pluginModuleRef = library.handle();
    createResult = library.op().OP_CreateInstance(&record);
}

// The process member outlives this body, so a callback made during deletion still finds it.
Instance::~Instance() { library.op().OP_DeleteInstance(&record); }

long Instance::InitAlgToHardware(long sampleRate) {
    // The callback casts this number back to the ProcessSide, so the instance must stay at its
    // address; copying is disabled.
    return library.op().OP_InitAlgToHardware(&record, ProcessSideCallBack, reinterpret_cast<long>(&process),
                                             sampleRate);
}

double Instance::State(unsigned long index) {
    // Returned as it is if the call writes no state, which makes a failed read stand out.
    double state = -12345.0;
    library.op().OP_GetParamState(&record, index, &state);
    return state;
}

ReceivedChain Instance::Update(unsigned long index, long state) {
    BUFFER_HEADER* chain = nullptr;
    library.op().OP_UpdatePar(&record, index, state, &chain);
    // Before any code is loaded the word size is 0, and 4 bytes are assumed. The chain is returned
    // even when Apply refuses it.
    ReceivedChain copy = CopyChain(chain, process.code.wordSize != 0 ? process.code.wordSize : 4);
    if (chain != nullptr) process.Apply(chain);
    return copy;
}

}  // namespace dynara_test
