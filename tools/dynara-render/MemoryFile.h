// A file held in memory that libsndfile reads and writes through its virtual I/O: for trying out
// what a format can hold before a render, and for looking at the first bytes of a stream.
#pragma once

#include <sndfile.h>

#include <utility>
#include <vector>

namespace dynara::render {

class MemoryFile {
public:
    MemoryFile() = default;
    explicit MemoryFile(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // From the start of the bytes; null when libsndfile refuses (sf_error(nullptr) says why).
    // The file must outlive the handle.
    SNDFILE* open(int mode, SF_INFO& info);

private:
    static sf_count_t length(void* user);
    static sf_count_t seek(sf_count_t offset, int whence, void* user);
    static sf_count_t read(void* into, sf_count_t count, void* user);
    static sf_count_t write(const void* from, sf_count_t count, void* user);
    static sf_count_t tell(void* user);

    std::vector<char> bytes_;
    sf_count_t position_ = 0;
};

// True when libsndfile can make a file of this format, channel count and rate: more than
// sf_format_check, which passes some pairs of container and encoding that it cannot write.
bool canWrite(int format, int channels, int sampleRate);

}  // namespace dynara::render
