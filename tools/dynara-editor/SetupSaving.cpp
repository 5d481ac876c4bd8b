/*
 * Fetches the instance's setups into memory first and hands them to the file writer only on
 * success, so a failed fetch returns before `path` is touched.
 */
#include "SetupSaving.h"

#include "PartialFile.h"

#include <vector>

namespace dynara::editor {

bool saveSetupFile(host::HostInstance& instance, const std::string& path, std::string& error) {
    std::vector<char> bytes;
    host::HostError hostError;
    if (!instance.saveSetups(bytes, hostError)) {
        error = "cannot save the setups to '" + path + "': " + hostError.message;
        return false;
    }
    return tools::writeWholeFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace dynara::editor
