#include "PartialFile.h"

#include "TerminatingSignals.h"
#include "WriteAll.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

namespace dynara::tools {
namespace {

// The partial files in progress, for the signal handler: a fixed table, since a handler may not
// allocate. A slot is claimed, then filled, then armed; the handler reads only armed ones.
enum SlotState : int { slotFree, slotClaimed, slotArmed };
struct ArmedFile {
    std::atomic<int> state{slotFree};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");
constexpr int armedFileSlots = 4;  // more than a tool ever writes at once
ArmedFile armedFiles[armedFileSlots];

extern "C" void removePartialFilesAndStop(int signal) {
    for (ArmedFile& file : armedFiles) {
        if (file.state.load() == slotArmed) ::unlinkat(file.folder, file.name, 0);
    }
    // Then end as the signal would have ended the tool, so that the caller sees it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchSignals() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = removePartialFilesAndStop;
        action.sa_mask = terminatingSignals();
        forEachTerminatingSignal([&action](int signal) {
            // A signal the caller chose to ignore stays ignored (as under nohup), and one that
            // has a handler keeps it.
            struct sigaction previous {};
            if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) {
                ::sigaction(signal, &action, nullptr);
            }
        });
    });
}

int claimSlot() {
    for (int slot = 0; slot < armedFileSlots; ++slot) {
        int expected = slotFree;
        if (armedFiles[slot].state.compare_exchange_strong(expected, slotClaimed)) return slot;
    }
    return -1;
}

void arm(int slot, int folder, const std::string& name) {
    if (slot < 0) return;
    ArmedFile& file = armedFiles[slot];
    file.folder = folder;
    name.copy(file.name, sizeof file.name - 1);
    file.name[std::min(name.size(), sizeof file.name - 1)] = '\0';
    file.state.store(slotArmed);
}

void release(int slot) {
    if (slot >= 0) armedFiles[slot].state.store(slotFree);
}

// Where a target is written: its folder, open for the calls made relative to it, its own name
// there, and the permissions its replacement gets.
struct Target {
    int folder = -1;
    std::string folderPath;
    std::string name;
    unsigned mode = 0;
};

// The system's own limit on a chain of symbolic links.
constexpr int longestLinkChain = 40;

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
        return;
    }
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
}

// Permission bits for a new file: what the umask allows of rw-rw-rw-.
unsigned newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// What a symbolic link holds, however long.
bool readLinkAt(int folder, const std::string& name, std::string& text) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Finds the file a target path leads to, following the symbolic links at it, and checks that it
// may be replaced: it is new, or a regular file that may be written, in a folder where a file
// may be made. On success `target.folder` is open and the caller's to close.
bool examineTarget(const std::string& shownPath, Target& target, std::string& error) {
    auto refuse = [&](const std::string& why) {
        if (target.folder >= 0) ::close(target.folder);
        target.folder = -1;
        error = "cannot write '" + shownPath + "': " + why;
        return false;
    };
    std::string path = shownPath;
    struct stat status {};
    for (int links = 0;; ++links) {
        splitPath(path, target.folderPath, target.name);
        if (target.name.empty() || target.name == "." || target.name == "..") {
            return refuse("it names a folder, not a file");
        }
        if (target.folder >= 0) ::close(target.folder);
        target.folder = ::open(target.folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const std::string folderName = "the folder '" + target.folderPath + "'";
        if (target.folder < 0) {
            if (errno == ENOENT) return refuse(folderName + " does not exist");
            if (errno == ENOTDIR) return refuse("'" + target.folderPath + "' is not a folder");
            return refuse("cannot examine " + folderName + ": " + std::strerror(errno));
        }
        if (::fstatat(target.folder, target.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return refuse("cannot examine " + folderName + ": " + std::strerror(errno));
            target.mode = newFileMode();
            break;
        }
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode)) return refuse("it exists and is not a regular file");
            // No write permission at all means read-only even to a user whom the check would
            // let through.
            if ((status.st_mode & 0222) == 0) return refuse("it exists and is read-only");
            if (::faccessat(target.folder, target.name.c_str(), W_OK, 0) != 0) {
                return refuse(errno == EACCES ? std::string("it exists and is read-only") : std::strerror(errno));
            }
            target.mode = static_cast<unsigned>(status.st_mode) & 07777u;
            break;
        }
        std::string link;
        if (links == longestLinkChain) return refuse(std::strerror(ELOOP));
        if (!readLinkAt(target.folder, target.name, link)) return refuse(std::strerror(errno));
        path = !link.empty() && link.front() == '/' ? link : target.folderPath + "/" + link;
    }
    if (::faccessat(target.folder, ".", W_OK | X_OK, 0) != 0) {
        return refuse("cannot create a file in the folder '" + target.folderPath + "': " + std::strerror(errno));
    }
    return true;
}

constexpr char partialSuffix[] = ".partial";
constexpr std::size_t uniqueLetters = 6;

std::size_t longestNameIn(int folder) {
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), NAME_MAX) : NAME_MAX;
}

// Letters that are hard to guess, so that no one can plant a name before it is made.
std::string uniqueText() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[uniqueLetters] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without the kernel's random source the exclusive creation still keeps every name safe.
        static std::atomic<unsigned> counter{0};
        unsigned mixed = static_cast<unsigned>(::getpid()) * 2654435761u + counter++ * 40503u;
        for (unsigned char& byte : random) byte = static_cast<unsigned char>(mixed >>= 3);
    }
    std::string text;
    for (unsigned char byte : random) text += letters[byte % (sizeof letters - 1)];
    return text;
}

// "<target>.XXXXXX.partial", the target's name cut short, at a whole character, when the whole
// would be longer than the folder takes.
std::string partialNameFor(const std::string& targetName, std::size_t longest) {
    const std::size_t added = 1 + uniqueLetters + sizeof partialSuffix - 1;
    std::size_t kept = std::min(targetName.size(), longest > added ? longest - added : 0);
    auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(targetName[at]) & 0xC0u) == 0x80u; };
    while (kept > 0 && kept < targetName.size() && continues(kept)) --kept;
    return targetName.substr(0, kept) + "." + uniqueText() + partialSuffix;
}

}  // namespace

bool checkOutputPath(const std::string& targetPath, std::string& error) {
    Target target;
    if (!examineTarget(targetPath, target, error)) return false;
    ::close(target.folder);
    return true;
}

std::unique_ptr<PartialFile> PartialFile::create(const std::string& targetPath, std::string& error) {
    Target target;
    if (!examineTarget(targetPath, target, error)) return nullptr;
    watchSignals();
    // The signals wait while the file is made and its name handed to the handler, so that none
    // can end the tool in between and leave the file behind.
    const TerminatingSignalsHeldBack heldBack;
    const int slot = claimSlot();
    const std::size_t longest = longestNameIn(target.folder);
    std::string name;
    int fd = -1;
    // O_EXCL never opens an existing name, a symbolic link included; a taken name gets another.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = partialNameFor(target.name, longest);
        fd = ::openat(target.folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot write '" + targetPath + "': cannot create a file in the folder '" + target.folderPath +
                "': " + std::strerror(errno);
        release(slot);
        ::close(target.folder);
        return nullptr;
    }
    arm(slot, target.folder, name);
    return std::unique_ptr<PartialFile>(
        new PartialFile(target.folder, fd, std::move(name), target.name, targetPath, target.mode, slot));
}

PartialFile::PartialFile(int folder, int fd, std::string name, std::string targetName, std::string shownPath,
                         unsigned mode, int slot)
    : folder_(folder),
      fd_(fd),
      name_(std::move(name)),
      targetName_(std::move(targetName)),
      shownPath_(std::move(shownPath)),
      mode_(mode),
      slot_(slot) {}

PartialFile::~PartialFile() {
    if (fd_ >= 0) ::close(fd_);
    // Removed before the handler forgets it: a signal in between finds nothing left to do.
    if (!committed_) ::unlinkat(folder_, name_.c_str(), 0);
    release(slot_);
    ::close(folder_);
}

void PartialFile::startWriteback() {
    // Only a hint: a failing write surfaces when the file is closed.
    if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool PartialFile::commit(std::string& error) {
    const bool permitted = ::fchmod(fd_, static_cast<mode_t>(mode_)) == 0;
    const int reason = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!permitted || !closed) {
        error = "cannot write '" + shownPath_ + "': " + std::strerror(permitted ? errno : reason);
        return false;
    }
    if (::renameat(folder_, name_.c_str(), folder_, targetName_.c_str()) != 0) {
        error = "cannot write '" + shownPath_ + "': " + std::strerror(errno);
        return false;
    }
    committed_ = true;
    release(slot_);
    slot_ = -1;
    return true;
}

bool writeWholeFile(const std::string& targetPath, const void* bytes, std::size_t size, std::string& error) {
    const std::unique_ptr<PartialFile> file = PartialFile::create(targetPath, error);
    if (!file) return false;
    if (!writeAll(file->descriptor(), bytes, size)) {
        error = "cannot write '" + targetPath + "': " + std::strerror(errno);
        return false;
    }
    return file->commit(error);
}

}  // namespace dynara::tools
