// The plug-in library, loaded by path. Nothing of the product runs at load; instances are made
// through the entry points afterwards.
#pragma once

#include "PluginEntryPoints.h"

#include <memory>
#include <string>

namespace dynara::host {

class PluginLibrary {
public:
    // Null with a reason when the file cannot be loaded or lacks an entry point the host drives.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string& error);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const PluginEntryPoints& entryPoints() const { return entryPoints_; }
    // The module reference that instance records carry, from which resources are found.
    void* moduleRef() const { return handle_; }
    const std::string& path() const { return path_; }

private:
    PluginLibrary(void* handle, const PluginEntryPoints& entryPoints, std::string path);

    void* handle_;
    PluginEntryPoints entryPoints_;
    std::string path_;
};

}  // namespace dynara::host
