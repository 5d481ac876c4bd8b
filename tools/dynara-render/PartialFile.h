// The file a render writes before it is complete: made beside the output under a fresh name
// (created exclusively, so never an existing path and never through a symbolic link), moved over
// the output only when committed, and removed otherwise, also when the tool is interrupted by
// SIGINT, SIGTERM or SIGHUP.
#pragma once

#include <memory>
#include <string>

namespace dynara::render {

class PartialFile {
public:
    // Refuses an output that exists and is not a writable regular file. A symbolic link at the
    // output is followed: the file it names is the one replaced, the link stays.
    static std::unique_ptr<PartialFile> create(const std::string& outputPath, std::string& error);
    // Without a commit the partial file is removed.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    int descriptor() const { return fd_; }
    // Starts writing what has been written so far out to the disk, without waiting for it, so
    // that the commit finds little left to write: replacing a file makes the file system write
    // the new one out first, which for a long render would otherwise all fall due then.
    void startWriteback();
    // Closes the file, gives it the permissions the output would have had, and moves it over
    // the output.
    bool commit(std::string& error);

private:
    PartialFile(int fd, std::string partialPath, std::string targetPath, unsigned mode);

    int fd_;
    std::string partialPath_;
    std::string targetPath_;
    unsigned mode_;
    bool committed_ = false;
};

// Checks before any work is done that the output could be written (same rules as create).
bool checkOutputPath(const std::string& outputPath, std::string& error);

// An unnamed temporary file for standard input or output (gone when closed); -1 with `error`.
int createUnnamedFile(std::string& error);

}  // namespace dynara::render
