/*
 * Turns an ELF image held in memory into a callable function. load checks its arguments, copies
 * the image into an anonymous memory file, opens that file through its descriptor path and looks
 * up the named function. A step that fails undoes the ones before it, so a module object exists
 * only once descriptor, library handle and function are all in hand.
 */
#include "ProcessCodeModule.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dynara::host {
namespace {

// Repeats write because one call may take only part of the data; an interrupted call is tried
// again. On failure errno stays as write set it, and load builds its message from it.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Tests the size first, so an image shorter than four bytes is refused without being read.
bool looksLikeElf(const void* image, std::size_t size) {
    static const unsigned char magic[4] = {0x7f, 'E', 'L', 'F'};
    return size >= sizeof magic && std::memcmp(image, magic, sizeof magic) == 0;
}

}  // namespace

std::unique_ptr<ProcessCodeModule> ProcessCodeModule::load(const void* image, std::size_t size,
                                                           const std::string& functionName, std::string& error) {
    if (image == nullptr || !looksLikeElf(image, size)) {
        error = "the process code is not a shared-object image";
        return nullptr;
    }
    if (functionName.empty()) {
        error = "the process-code description names no process function";
        return nullptr;
    }
    const int fd = ::memfd_create("dynara-process-code", MFD_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot create memory for the process code: ") + std::strerror(errno);
        return nullptr;
    }
    // The message is built before close is called, since close may change errno.
    if (!writeAll(fd, image, size)) {
        // The memory file counts against the file-size limit (a host that ignores SIGXFSZ gets EFBIG).
        error = errno == EFBIG ? "cannot copy the process code (" + std::to_string(size) +
                                     " bytes) into memory: the file-size limit (ulimit -f) is below it"
                               : std::string("cannot copy the process code: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // RTLD_NOW makes an unresolved function fail the load here instead of in the middle of a later
    // audio block.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = std::string("cannot load the process code: ") + (reason != nullptr ? reason : "unknown reason");
        ::close(fd);
        return nullptr;
    }
    void* symbol = ::dlsym(handle, functionName.c_str());
    if (symbol == nullptr) {
        error = "the process code has no function '" + functionName + "'";
        ::dlclose(handle);
        ::close(fd);
        return nullptr;
    }
    auto bound = reinterpret_cast<DynaraProcessFunction>(symbol);
    return std::unique_ptr<ProcessCodeModule>(new ProcessCodeModule(fd, handle, bound, functionName));
}

ProcessCodeModule::ProcessCodeModule(int fd, void* handle, DynaraProcessFunction bound, std::string name)
    : fd_(fd), handle_(handle), function_(bound), functionName_(std::move(name)) {}

// Pointers handed out by function() must not be called after this.
ProcessCodeModule::~ProcessCodeModule() {
    ::dlclose(handle_);
    ::close(fd_);
}

}  // namespace dynara::host
