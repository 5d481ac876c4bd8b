// One process-code image, loaded from memory and bound to its process function.
//
// The image (an ELF shared object) is written to an anonymous memory file and opened through
// /proc/self/fd, so nothing is ever written to a path that another process could replace. The
// memory file stays open for as long as the module is loaded: the loader knows modules by their
// path, and a reused descriptor number must never name a different image while this one lives.
#pragma once

#include "DynaraProcessLayout.h"

#include <cstddef>
#include <memory>
#include <string>

namespace dynara::host {

class ProcessCodeModule {
public:
    // Loads `size` bytes of image and binds `functionName`. Null with a reason on failure.
    static std::unique_ptr<ProcessCodeModule> load(const void* image, std::size_t size, const std::string& functionName,
                                                   std::string& error);
    ~ProcessCodeModule();
    ProcessCodeModule(const ProcessCodeModule&) = delete;
    ProcessCodeModule& operator=(const ProcessCodeModule&) = delete;

    DynaraProcessFunction function() const { return function_; }
    const std::string& functionName() const { return functionName_; }

private:
    ProcessCodeModule(int fd, void* handle, DynaraProcessFunction function, std::string functionName);

    int fd_;
    void* handle_;
    DynaraProcessFunction function_;
    std::string functionName_;
};

}  // namespace dynara::host
