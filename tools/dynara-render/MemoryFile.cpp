/*
 * Serves libsndfile's reads and writes from a byte vector and one shared position, so a format can
 * be tried without a disk file. Opening rewinds the position and passes the object as the user
 * pointer, which each callback turns back into the object. canWrite runs a whole open and close
 * through this path.
 */
#include "MemoryFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace dynara::render {
namespace {

MemoryFile& self(void* user) { return *static_cast<MemoryFile*>(user); }

}  // namespace

sf_count_t MemoryFile::length(void* user) { return static_cast<sf_count_t>(self(user).bytes_.size()); }

sf_count_t MemoryFile::seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = self(user);
    const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position_ : length(user);
    if (from + offset < 0) return -1;
    file.position_ = from + offset;
    return file.position_;
}

sf_count_t MemoryFile::read(void* into, sf_count_t count, void* user) {
    MemoryFile& file = self(user);
    // A seek may leave the position past the end, where the remainder is negative and the read
    // gives 0. With 10 bytes and position 8, a request for 4 gives 2.
    const sf_count_t got = std::max<sf_count_t>(0, std::min(count, length(user) - file.position_));
    if (got > 0) std::memcpy(into, file.bytes_.data() + file.position_, static_cast<std::size_t>(got));
    file.position_ += got;
    return got;
}

sf_count_t MemoryFile::write(const void* from, sf_count_t count, void* user) {
    MemoryFile& file = self(user);
    const auto end = static_cast<std::size_t>(file.position_ + count);
    // Called from the audio library's C code, which no exception may cross: a short write.
    try {
        // Growing zero-fills a gap left by a seek past the end; a write inside the bytes keeps the
        // length.
        if (end > file.bytes_.size()) file.bytes_.resize(end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::memcpy(file.bytes_.data() + file.position_, from, static_cast<std::size_t>(count));
    file.position_ += count;
    return count;
}

sf_count_t MemoryFile::tell(void* user) { return self(user).position_; }

SNDFILE* MemoryFile::open(int mode, SF_INFO& info) {
    static SF_VIRTUAL_IO callbacks{length, seek, read, write, tell};
    position_ = 0;
    return sf_open_virtual(&callbacks, mode, &info, this);
}

bool canWrite(int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    if (sf_format_check(&info) == 0) return false;
    MemoryFile file;
    SNDFILE* handle = file.open(SFM_WRITE, info);
    // Closing can still write through the callbacks, so it happens while the memory file lives,
    // and its result counts.
    return handle != nullptr && sf_close(handle) == 0;
}

}  // namespace dynara::render
