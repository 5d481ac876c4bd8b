#include "PartialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace dynara::render {
namespace {

// The one partial file in progress, for the signal handler: a fixed buffer, since a handler may
// not allocate. `armed` is set only while the path in it is complete.
char interruptedPath[PATH_MAX];
volatile std::sig_atomic_t armed = 0;

extern "C" void removePartialAndStop(int signal) {
    if (armed != 0) ::unlink(interruptedPath);
    // Then end as the signal would have ended the tool, so that the caller sees it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = removePartialAndStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the caller chose to ignore stays ignored (as under nohup).
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void arm(const std::string& path) {
    armed = 0;
    std::strncpy(interruptedPath, path.c_str(), sizeof interruptedPath - 1);
    interruptedPath[sizeof interruptedPath - 1] = '\0';
    armed = path.size() < sizeof interruptedPath ? 1 : 0;
}

// The file an output path names: itself, or the file a symbolic link there leads to.
std::string resolvedTarget(const std::string& outputPath) {
    std::error_code failed;
    const std::filesystem::path target = std::filesystem::canonical(outputPath, failed);
    return failed ? outputPath : target.string();
}

// Permission bits for a new file: what the umask allows of rw-rw-rw-.
unsigned newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// The output's existing file must be a regular file that may be written; its mode is kept.
bool checkTarget(const std::string& outputPath, const std::string& target, unsigned& mode, std::string& error) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            mode = newFileMode();
            return true;
        }
        error = "cannot write '" + outputPath + "': " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "cannot write '" + outputPath + "': it exists and is not a regular file";
        return false;
    }
    // No write permission at all means read-only even to a user whom access() would let through.
    if ((status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
        error = "cannot write '" + outputPath + "': it exists and is read-only";
        return false;
    }
    mode = static_cast<unsigned>(status.st_mode) & 07777u;
    return true;
}

}  // namespace

bool checkOutputPath(const std::string& outputPath, std::string& error) {
    unsigned mode = 0;
    return checkTarget(outputPath, resolvedTarget(outputPath), mode, error);
}

std::unique_ptr<PartialFile> PartialFile::create(const std::string& outputPath, std::string& error) {
    const std::string target = resolvedTarget(outputPath);
    unsigned mode = 0;
    if (!checkTarget(outputPath, target, mode, error)) return nullptr;
    watchSignals();
    // The signals wait while the file is made and its name handed to the handler, so that none
    // can end the tool in between and leave the file behind.
    sigset_t stopping;
    sigset_t previous;
    sigemptyset(&stopping);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopping, signal);
    ::sigprocmask(SIG_BLOCK, &stopping, &previous);
    // mkostemps creates with O_EXCL: it never opens an existing name, a symbolic link included.
    std::string partial = target + ".XXXXXX.partial";
    const int fd = ::mkostemps(partial.data(), 8, O_CLOEXEC);
    const int made = errno;
    if (fd >= 0) arm(partial);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
        error = "cannot create a file beside '" + outputPath + "': " + std::strerror(made);
        return nullptr;
    }
    return std::unique_ptr<PartialFile>(new PartialFile(fd, partial, target, mode));
}

PartialFile::PartialFile(int fd, std::string partialPath, std::string targetPath, unsigned mode)
    : fd_(fd), partialPath_(std::move(partialPath)), targetPath_(std::move(targetPath)), mode_(mode) {}

PartialFile::~PartialFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) {
        // Removed before the handler forgets it: a signal in between finds nothing left to do.
        ::unlink(partialPath_.c_str());
        armed = 0;
    }
}

void PartialFile::startWriteback() {
    // Only a hint: a failing write surfaces when the file is closed.
    if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool PartialFile::commit(std::string& error) {
    if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::close(fd_) != 0) {
        error = "cannot write '" + targetPath_ + "': " + std::strerror(errno);
        fd_ = -1;
        return false;
    }
    fd_ = -1;
    if (::rename(partialPath_.c_str(), targetPath_.c_str()) != 0) {
        error = "cannot write '" + targetPath_ + "': " + std::strerror(errno);
        return false;
    }
    committed_ = true;
    armed = 0;
    return true;
}

int createUnnamedFile(std::string& error) {
    std::error_code failed;
    const std::string folder = std::filesystem::temp_directory_path(failed).string();
    if (failed) {
        // Not the current folder, nor the root, in place of one that is not there.
        const char* named = std::getenv("TMPDIR");
        error = "cannot create a temporary file: the temporary folder '" + std::string(named != nullptr ? named : "") +
                "' is not a folder (" + failed.message() + ")";
        return -1;
    }
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // File systems without O_TMPFILE: a fresh name, removed at once.
        std::string path = folder + "/dynara-render-XXXXXX";
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(path.c_str());
    }
    if (fd < 0) error = "cannot create a temporary file in '" + folder + "': " + std::strerror(errno);
    return fd;
}

}  // namespace dynara::render
