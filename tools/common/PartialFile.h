// The file a tool writes before it is complete: made beside its target under a fresh name
// (created exclusively, so never an existing path and never through a symbolic link), moved
// over the target only when committed, and removed otherwise, also when a terminating signal
// ends the tool. Every step works from the target's folder, so that a path as long as the
// system allows, or a working folder deeper than that, works too.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace dynara::tools {

class PartialFile {
public:
    // Refuses a target that exists and is not a writable regular file, and a folder that cannot
    // be examined. A symbolic link at the target is followed: the file it names is the one
    // replaced, the link stays.
    static std::unique_ptr<PartialFile> create(const std::string& targetPath, std::string& error);
    // Without a commit the partial file is removed.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    int descriptor() const { return fd_; }
    // Starts writing what has been written so far out to the disk, without waiting for it, so
    // that the commit finds little left to write: replacing a file makes the file system write
    // the new one out first, which for a long render would otherwise all fall due then.
    void startWriteback();
    // Closes the file, gives it the permissions the target would have had, and moves it over
    // the target.
    bool commit(std::string& error);

private:
    PartialFile(int folder, int fd, std::string name, std::string targetName, std::string shownPath, unsigned mode,
                int slot);

    int folder_;  // the target's folder, open for the calls made relative to it
    int fd_;
    std::string name_;        // the partial file's name in the folder
    std::string targetName_;  // the target's name in the folder
    std::string shownPath_;   // the target as the user named it, for messages
    unsigned mode_;
    int slot_;  // where the signal handler knows of it, -1 if nowhere
    bool committed_ = false;
};

// Checks before any work is done that the target could be written (the same rules as create).
bool checkOutputPath(const std::string& targetPath, std::string& error);

// Writes `size` bytes to `targetPath` through a partial file.
bool writeWholeFile(const std::string& targetPath, const void* bytes, std::size_t size, std::string& error);

}  // namespace dynara::tools
