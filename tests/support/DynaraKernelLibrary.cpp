// The kernel libraries of this build, found beside each other in the build's library folder.
#include "DynaraKernelLibrary.h"

#include "DynaraKernelTargetRows.h"

#include <dlfcn.h>

namespace DynaraFixture {

std::string kernelDirectory() { return DYNARA_KERNEL_DIR; }

KernelLibrary::KernelLibrary(const std::string& name) : name_(name) {
    handle_ = dlopen(path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why != nullptr ? why : "dlopen failed";
        return;
    }
    mono_ = reinterpret_cast<DynaraProcessFunction>(dlsym(handle_, "OndynMproc"));
    stereo_ = reinterpret_cast<DynaraProcessFunction>(dlsym(handle_, "OndynSproc"));
    if (mono_ == nullptr || stereo_ == nullptr) error_ = name + " lacks a process function";
}

KernelLibrary::~KernelLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

std::string KernelLibrary::path() const { return kernelDirectory() + "/" + name_ + ".so"; }

// The build's target table; a target with a Windows DLL is a stand-alone library.
const std::vector<Target>& targets() {
    static const std::vector<Target> all = [] {
        std::vector<Target> rows;
        for (const DynaraKernelTargetRow& row : dynaraKernelTargetRows) {
            rows.push_back(
                {row.name, {row.inputGuard, row.flushToZero, row.denormalsAreZero}, row.windowsResource[0] != '\0'});
        }
        return rows;
    }();
    return all;
}

}  // namespace DynaraFixture
