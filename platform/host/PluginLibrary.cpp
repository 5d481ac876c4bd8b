#include "PluginLibrary.h"

#include <dlfcn.h>

namespace dynara::host {

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& error) {
    // RTLD_LOCAL keeps the plug-in's symbols (and those of its framework library) out of the
    // global scope, where they could meet the process-code images' own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        error = "cannot load the plug-in library: " + std::string(reason != nullptr ? reason : path) +
                " (build it with scripts/build release, or name it with --plugin PATH)";
        return nullptr;
    }
    PluginEntryPoints entryPoints;
    std::string missing;
    if (!entryPoints.bind(handle, missing)) {
        error = "'" + path + "' is not a Dynara plug-in library: it has no entry point " + missing;
        ::dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(handle, entryPoints, path));
}

PluginLibrary::PluginLibrary(void* handle, const PluginEntryPoints& entryPoints, std::string path)
    : handle_(handle), entryPoints_(entryPoints), path_(std::move(path)) {}

PluginLibrary::~PluginLibrary() { ::dlclose(handle_); }

}  // namespace dynara::host
