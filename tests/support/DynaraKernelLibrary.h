// The kernel targets of this build with their settings, and their libraries, loaded by path.
#pragma once

#include "DynaraPlainChain.h"
#include "DynaraProcessLayout.h"

#include <string>
#include <vector>

namespace DynaraFixture {

// One loaded kernel library.
class KernelLibrary {
public:
    explicit KernelLibrary(const std::string& name);
    ~KernelLibrary();
    KernelLibrary(const KernelLibrary&) = delete;
    KernelLibrary& operator=(const KernelLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr && mono_ != nullptr && stereo_ != nullptr; }
    const std::string& error() const { return error_; }
    DynaraProcessFunction mono() const { return mono_; }
    DynaraProcessFunction stereo() const { return stereo_; }
    std::string path() const;

private:
    std::string name_;
    void* handle_ = nullptr;
    DynaraProcessFunction mono_ = nullptr;
    DynaraProcessFunction stereo_ = nullptr;
    std::string error_;
};

// The kernel targets and their settings.
struct Target {
    const char* name;
    DynaraPlain::TargetSettings settings;
    bool standalone;  // shipped as its own library (and exporting the string revision)
};
const std::vector<Target>& targets();

std::string kernelDirectory();

}  // namespace DynaraFixture
