/*
 * Answers host queries about the plug-in from the information record held in the algorithm's
 * framework state. Both entry points first fetch that record, then switch on a four-character
 * selector: one returns a number, the other copies a text into the host's buffer. A host can ask
 * for the text count, then a text's length, then the text itself. Neither call changes the
 * instance.
 */
#include "OrvantaPluginInfo.h"

#include "OrvantaErrors.h"
#include "cALGORITHMFramework.h"

#include <cmath>
#include <cstring>

namespace {

// Gives null when the algorithm, its framework state or the information is absent, and the callers
// report all three as kOrvantaNotInitialised.
const COrvantaInfo* InfoOf(PluginInstance& instance) {
    if (instance.algorithm == nullptr) return nullptr;
    cALGORITHM::FrameworkState* state = orvanta::AlgorithmAccess::Of(*instance.algorithm);
    return state != nullptr && state->hasInfo ? &state->info : nullptr;
}

// The capacity includes the NUL, so "abc" needs 4 bytes; with 3 nothing is written. A negative
// capacity is tested first, since the cast would make it huge.
long CopyText(const char* text, long capacity, char* data) {
    if (data == nullptr) return kOrvantaNullArgument;
    const std::size_t length = std::strlen(text);
    if (capacity < 0 || static_cast<std::size_t>(capacity) < length + 1) return kOrvantaBadIndex;
    std::memcpy(data, text, length + 1);
    return kOrvantaNoError;
}

}  // namespace

long GetPluginInfo(PluginInstance& instance, unsigned selector, unsigned index, long* value) {
    if (value == nullptr) return kOrvantaNullArgument;
    const COrvantaInfo* info = InfoOf(instance);
    if (info == nullptr) return kOrvantaNotInitialised;
    switch (selector) {
        // Rounded, not truncated, because a product such as 114.99999 must give 115.
        case OUFourCC("apiv"):
            *value = std::lround(info->GetVersion() * 100.0);
            return kOrvantaNoError;
        case OUFourCC("intv"):
            *value = std::lround(info->GetInternalVersion() * 100.0);
            return kOrvantaNoError;
        case OUFourCC("rlev"):
            *value = info->GetRelativeLevel();
            return kOrvantaNoError;
        case OUFourCC("nstr"):
            *value = static_cast<long>(info->GetTextList().size());
            return kOrvantaNoError;
        case OUFourCC("strl"):
            if (index >= info->GetTextList().size()) return kOrvantaBadIndex;
            *value = info->GetTextList()[index].length();
            return kOrvantaNoError;
        default:
            return kOrvantaBadSelector;
    }
}

long SetPluginInfo(PluginInstance& instance, unsigned selector, unsigned index, long value, char* data) {
    const COrvantaInfo* info = InfoOf(instance);
    if (info == nullptr) return kOrvantaNotInitialised;
    switch (selector) {
        // The buffer must hold one byte more than 'strl' reports.
        case OUFourCC("strg"):
            if (index >= info->GetTextList().size()) return kOrvantaBadIndex;
            return CopyText(info->GetTextList()[index].c_str(), value, data);
        case OUFourCC("libn"):
            return CopyText(info->GetText(COrvantaInfo::eLibraryName).c_str(), value, data);
        default:
            return kOrvantaBadSelector;
    }
}
