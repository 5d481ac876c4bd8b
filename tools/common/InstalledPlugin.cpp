#include "InstalledPlugin.h"

#include <unistd.h>

#include <vector>

namespace dynara::tools {
namespace {

// The running program's own path, however long.
std::string programPath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// The path without its last name; empty when there is no folder to strip.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || path == "/") return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string installedPluginPath() {
    const std::string prefix = folderOf(folderOf(programPath()));
    if (prefix.empty()) return "Dynara.so";
    return (prefix == "/" ? "" : prefix) + "/lib/Dynara.so";
}

}  // namespace dynara::tools
