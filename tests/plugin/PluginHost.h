// A small host for the plug-in library, as the host shell drives it: loads Dynara by path, reaches
// every entry point through its exported symbol (the host's own binding), keeps the instance
// records, and plays the side that runs the process code behind the execution callback: the
// host's process memory per instance, with every command and buffer chain it receives recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrvantaExecCallback.h"
#include "PluginEntryPoints.h"
#include "ProcessMemory.h"

namespace dynara_test {

// The entry points, bound by name from the loaded library.
using EntryPoints = dynara::host::PluginEntryPoints;

// One buffer of a chain, as the process code's side received it.
struct ReceivedBuffer {
    long type = 0;
    long position = 0;
    long count = 0;
    std::vector<std::uint32_t> words;
};
using ReceivedChain = std::vector<ReceivedBuffer>;
ReceivedChain CopyChain(const BUFFER_HEADER* chain, long wordSize);

// The process memory of one instance (the host's, made when the code is loaded and kept after
// its release so that tests can look at the last words) and what the framework told it.
struct ProcessSide {
    bool loaded = false;
    std::vector<unsigned char> image;
    std::uint32_t resourceType = 0;
    std::string functionName;
    OrvantaExecProcessCode code{};
    std::unique_ptr<dynara::host::ProcessMemory> memory;
    std::vector<ReceivedChain> deliveries;
    std::vector<std::int32_t> wordsRead;
    bool muted = false;
    bool released = false;

    // The memory's words; a test may plant state words before the framework reads them.
    const std::vector<std::uint32_t>& coefs() const { return memory->coefWords(); }
    const std::vector<std::uint32_t>& states() const { return memory->stateWords(); }
    std::uint32_t* stateWords() { return memory->states()->words; }
    const std::vector<std::vector<std::uint32_t>>& externals() const { return memory->externalData(); }

    // Applies a chain as kOrvantaExecDeliverBuffers asks and records it when it is taken;
    // returns the memory's OrvantaExecResult.
    long Apply(const BUFFER_HEADER* chain);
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
    // The first entry point the library lacks; empty when it has them all.
    const std::string& missing() const { return missing_; }

private:
    void* handle_ = nullptr;
    EntryPoints entries_;
    std::string missing_;
    std::string error_;
};

// An instance record with its process side, created on construction.
struct Instance {
    Instance(const PluginLibrary& library, const char (&subComponent)[5]);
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

}  // namespace dynara_test
