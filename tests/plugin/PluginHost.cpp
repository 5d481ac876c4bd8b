#include "PluginHost.h"

#include <dlfcn.h>

#include <cstring>

namespace dynara_test {

std::uint32_t FourCC(const char* code) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

ReceivedChain CopyChain(const BUFFER_HEADER* chain, long wordSize) {
    ReceivedChain copy;
    for (const BUFFER_HEADER* b = chain; b != nullptr; b = b->next) {
        ReceivedBuffer r;
        r.type = b->type;
        r.position = b->startPosition;
        r.count = b->wordCount;
        r.words.resize(static_cast<size_t>(b->wordCount * wordSize + 3) / 4);
        std::memcpy(r.words.data(), b->data, static_cast<size_t>(b->wordCount * wordSize));
        copy.push_back(std::move(r));
    }
    return copy;
}

bool ProcessSide::Apply(const BUFFER_HEADER* chain) {
    const long wordSize = code.wordSize;
    // Check the whole chain first, so that a refused chain changes nothing.
    for (const BUFFER_HEADER* b = chain; b != nullptr; b = b->next) {
        std::vector<std::uint32_t>* target = nullptr;
        long first = 0;
        if (b->type == 0) {
            target = &states;
            first = b->startPosition;
        } else if (b->type == 1) {
            target = &coefs;
            first = b->startPosition;
        } else if ((b->type == 100 || b->type == 500) && b->startPosition >= 0 &&
                   static_cast<size_t>(b->startPosition) < externals.size()) {
            target = &externals[static_cast<size_t>(b->startPosition)];
        }
        if (target == nullptr || first < 0 || b->wordCount < 0 ||
            static_cast<size_t>((first + b->wordCount) * wordSize) > target->size() * 4) {
            return false;
        }
    }
    for (const BUFFER_HEADER* b = chain; b != nullptr; b = b->next) {
        std::vector<std::uint32_t>& target =
            b->type == 0 ? states : (b->type == 1 ? coefs : externals[static_cast<size_t>(b->startPosition)]);
        const long first = (b->type == 0 || b->type == 1) ? b->startPosition : 0;
        std::memcpy(reinterpret_cast<char*>(target.data()) + first * wordSize, b->data,
                    static_cast<size_t>(b->wordCount * wordSize));
    }
    deliveries.push_back(CopyChain(chain, wordSize));
    return true;
}

long ProcessSideCallBack(long selector, long refCon, void* a, void* b, void*) {
    auto* side = reinterpret_cast<ProcessSide*>(refCon);
    switch (selector) {
        case kOrvantaExecLoadProcessCode: {
            const auto* code = static_cast<const OrvantaExecProcessCode*>(a);
            side->code = *code;
            side->image.assign(static_cast<const unsigned char*>(code->image),
                               static_cast<const unsigned char*>(code->image) + code->imageSize);
            side->functionName = code->functionName != nullptr ? code->functionName : "";
            side->code.image = nullptr;
            side->code.functionName = nullptr;
            side->resourceType = code->resourceType;
            const size_t wordsPer = static_cast<size_t>(code->wordSize + 3) / 4;
            side->coefs.assign(static_cast<size_t>(code->coefsNum) * wordsPer, 0);
            side->states.assign(static_cast<size_t>(code->statesNum) * wordsPer, 0);
            side->externals.clear();
            for (int i = 0; i < code->externalCount; ++i) {
                // 'LMEM' words are long words: room for two per requested word.
                side->externals.emplace_back(2 * code->externals[i].sizeInWords * wordsPer, 0);
            }
            side->loaded = true;
            return kOrvantaExecOK;
        }
        case kOrvantaExecDeliverBuffers:
            if (!side->loaded) return kOrvantaExecNoProcessCode;
            return side->Apply(static_cast<const BUFFER_HEADER*>(a)) ? kOrvantaExecOK : kOrvantaExecBadBuffer;
        case kOrvantaExecReadStateWords: {
            if (!side->loaded) return kOrvantaExecNoProcessCode;
            auto* requests = static_cast<OrvantaExecWordRequest*>(a);
            const auto count = reinterpret_cast<std::intptr_t>(b);
            for (std::intptr_t i = 0; i < count; ++i) {
                OrvantaExecWordRequest& r = requests[i];
                if (r.wordIndex < 0 || static_cast<size_t>(r.wordIndex) >= side->states.size()) {
                    return kOrvantaExecBadBuffer;
                }
                side->wordsRead.push_back(r.wordIndex);
                r.value = side->states[static_cast<size_t>(r.wordIndex)];
                if (r.reset != 0) side->states[static_cast<size_t>(r.wordIndex)] = r.resetWord;
            }
            return kOrvantaExecOK;
        }
        case kOrvantaExecSetMute:
            side->muted = reinterpret_cast<std::intptr_t>(a) != 0;
            return kOrvantaExecOK;
        case kOrvantaExecReleaseProcessCode:
            side->released = true;
            side->loaded = false;
            return kOrvantaExecOK;
        default:
            return kOrvantaExecUnknownSelector;
    }
}

PluginLibrary::PluginLibrary() {
    handle_ = dlopen(DYNARA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        error_ = dlerror();
        return;
    }
#define DYNARA_ENTRY(name)                                                            \
    entries_.name = reinterpret_cast<decltype(entries_.name)>(dlsym(handle_, #name)); \
    if (entries_.name == nullptr) missing_.push_back(#name);
#include "EntryPointList.h"
#undef DYNARA_ENTRY
}

PluginLibrary::~PluginLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

Instance::Instance(const PluginLibrary& lib, const char* subComponent) : library(lib) {
    record.componentInfo.subComponentCode = FourCC(subComponent);
    record.componentInfo.hostKind = OrvantaComponentInfo::eHostNative;
    record.pluginModuleRef = library.handle();
    createResult = library.op().OP_CreateInstance(&record);
}

Instance::~Instance() { library.op().OP_DeleteInstance(&record); }

long Instance::InitAlgToHardware(long sampleRate) {
    return library.op().OP_InitAlgToHardware(&record, ProcessSideCallBack, reinterpret_cast<long>(&process),
                                             sampleRate);
}

double Instance::State(unsigned long index) {
    double state = -12345.0;
    library.op().OP_GetParamState(&record, index, &state);
    return state;
}

ReceivedChain Instance::Update(unsigned long index, long state) {
    BUFFER_HEADER* chain = nullptr;
    library.op().OP_UpdatePar(&record, index, state, &chain);
    ReceivedChain copy = CopyChain(chain, process.code.wordSize != 0 ? process.code.wordSize : 4);
    if (chain != nullptr) process.Apply(chain);
    return copy;
}

}  // namespace dynara_test
