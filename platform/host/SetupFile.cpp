/*
 * Reads a whole setups file into memory and hands its bytes to the instance, which judges their
 * content; only opening, size and reading are checked here.
 */
#include "SetupFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace dynara::host {
namespace {
// A state chunk is under a kilobyte; anything far larger is not one.
constexpr std::streamoff largestSetupFile = 1 << 20;
}  // namespace

bool readSetupFile(HostInstance& instance, const std::string& path, HostError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {HostError::badSetups, 0, "cannot read the setups file " + path + ": " + std::strerror(errno)};
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the size becomes a vector length.
    // Exactly 1048576 bytes still pass, and an empty file goes on to loadSetups as zero bytes.
    if (size < 0 || size > largestSetupFile) {
        error = {HostError::badSetups, 0, path + " is not a setups file (far too large)"};
        return false;
    }
    in.seekg(0);
    std::vector<char> bytes(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in) {
        error = {HostError::badSetups, 0, "cannot read the setups file " + path};
        return false;
    }
    if (!instance.loadSetups(bytes, error)) {
        error.message = path + ": " + error.message;
        return false;
    }
    return true;
}

}  // namespace dynara::host
