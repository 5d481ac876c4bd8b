// One Windows kernel loaded with LoadLibrary and its two process functions bound by name, as the
// side that runs the process code does it.
#pragma once

#include "DynaraProcessLayout.h"
#include "WindowsKernelTargets.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

class KernelDll {
public:
    explicit KernelDll(const std::string& name) : path_(pathOf(name)), module_(LoadLibraryA(path_.c_str())) {}
    ~KernelDll() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    KernelDll(const KernelDll&) = delete;
    KernelDll& operator=(const KernelDll&) = delete;

    static std::string pathOf(const std::string& name) {
        return std::string(DYNARA_WINDOWS_KERNEL_DIR) + "/" + name + ".dll";
    }

    const std::string& path() const { return path_; }
    HMODULE module() const { return module_; }
    bool loaded() const { return module_ != nullptr; }

    // The exported function of that name, or null.
    DynaraProcessFunction bind(const char* name) const {
        if (module_ == nullptr) return nullptr;
        // FARPROC reaches the real signature through the generic function pointer type.
        return reinterpret_cast<DynaraProcessFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }
    DynaraProcessFunction mono() const { return bind("OndynMproc"); }
    DynaraProcessFunction stereo() const { return bind("OndynSproc"); }

private:
    std::string path_;
    HMODULE module_;
};

// Names the parameterised tests after their target.
inline std::string targetName(const testing::TestParamInfo<WindowsKernelTarget>& info) { return info.param.name; }
