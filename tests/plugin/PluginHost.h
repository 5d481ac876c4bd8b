// A small host for the plug-in library, as the host shell drives it: loads Dynara by path, reaches
// every entry point through its exported symbol, keeps the instance records, and plays the side
// that runs the process code behind the execution callback (process memory per instance, buffer
// chains applied into it, meter words read and reset).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DynaraEditorEntryPoints.h"
#include "DynaraEntryPoints.h"
#include "OrvantaExecCallback.h"

namespace dynara_test {

// The entry points, bound by name from the loaded library.
struct EntryPoints {
#define DYNARA_ENTRY(name) decltype(&::name) name = nullptr;
#include "EntryPointList.h"
#undef DYNARA_ENTRY
};

// One buffer of a chain, as the process code's side received it.
struct ReceivedBuffer {
    long type = 0;
    long position = 0;
    long count = 0;
    std::vector<std::uint32_t> words;
};
using ReceivedChain = std::vector<ReceivedBuffer>;
ReceivedChain CopyChain(const BUFFER_HEADER* chain, long wordSize);

// The process memory of one instance and what the framework told it.
struct ProcessSide {
    bool loaded = false;
    std::vector<unsigned char> image;
    std::uint32_t resourceType = 0;
    std::string functionName;
    OrvantaExecProcessCode code{};
    std::vector<std::uint32_t> coefs;
    std::vector<std::uint32_t> states;
    std::vector<std::vector<std::uint32_t>> externals;
    std::vector<ReceivedChain> deliveries;
    std::vector<std::int32_t> wordsRead;
    bool muted = false;
    bool released = false;

    // Copies a chain into the memory, as kOrvantaExecDeliverBuffers asks; false when a buffer
    // does not fit.
    bool Apply(const BUFFER_HEADER* chain);
};

long ProcessSideCallBack(long selector, long refCon, void* a, void* b, void* c);

class PluginLibrary {
public:
    PluginLibrary();
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool ok() const { return handle_ != nullptr && missing_.empty(); }
    const std::string& error() const { return error_; }
    void* handle() const { return handle_; }
    const EntryPoints& op() const { return entries_; }
    const std::vector<std::string>& missing() const { return missing_; }

private:
    void* handle_ = nullptr;
    EntryPoints entries_;
    std::vector<std::string> missing_;
    std::string error_;
};

// An instance record with its process side, created on construction.
struct Instance {
    Instance(const PluginLibrary& library, const char* subComponent);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    long InitAlgToHardware(long sampleRate);
    // The state of a parameter in the active setup.
    double State(unsigned long index);
    // Sets a parameter's state and applies the update chain it answers; returns the chain.
    ReceivedChain Update(unsigned long index, long state);

    const PluginLibrary& library;
    PluginInstance record{};
    ProcessSide process;
    long createResult = 0;
};

std::uint32_t FourCC(const char* code);

}  // namespace dynara_test
