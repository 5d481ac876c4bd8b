/*
 * Makes a temporary file that has no name left in the folder, so its storage is freed once its
 * last descriptor closes.
 */
#include "UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace dynara::render {

std::string temporaryFolder(std::string& error) {
    std::error_code failed;
    const std::string folder = std::filesystem::temp_directory_path(failed).string();
    if (failed) {
        const char* named = std::getenv("TMPDIR");
        error = "the temporary folder '" + std::string(named != nullptr ? named : "") + "' is not a folder (" +
                failed.message() + ")";
        return {};
    }
    return folder;
}

int createUnnamedFile(std::string& error) {
    const std::string folder = temporaryFolder(error);
    if (folder.empty()) {
        // The folder's own message, already in the string, becomes the tail of this one.
        error = "cannot create a temporary file: " + error;
        return -1;
    }
    // O_TMPFILE takes the folder, not a file name; 0600 limits access to the owner.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // File systems without O_TMPFILE: a fresh name, removed at once.
        std::string path = folder + "/dynara-render-XXXXXX";
        // mkostemp writes the chosen name over the X's, so the unlink below removes that very file
        // while the descriptor stays usable.
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(path.c_str());
    }
    if (fd < 0) error = "cannot create a temporary file in '" + folder + "': " + std::strerror(errno);
    return fd;
}

}  // namespace dynara::render
