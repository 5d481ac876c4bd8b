// Standard input as libsndfile reads it when it is a pipe (or anything else that cannot seek).
// The formats whose reading only goes forward once their header is in (WAV, AIFF, AU, CAF, FLAC,
// Ogg, RF64, Wave64) are read as they come: the header's bytes are kept, so that libsndfile can
// go back over them, and the audio after it passes straight through. A look ahead of what has
// come (past the audio, for chunks after it) is answered as the end; only a header that cannot be
// read so, a chunk before the audio reaching further, is read again with such jumps read through,
// up to a bound. Any other format that libsndfile knows is first copied whole into an unnamed
// temporary file (the spool) and read from there. Bytes that begin no format are refused as soon
// as the first of them are in.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dynara::render {

class StandardInput {
public:
    // Opens the descriptor (standard input) for reading as audio: null with `error` when it is
    // not audio, cannot be read, or cannot be spooled.
    static std::unique_ptr<StandardInput> open(int fd, std::string& error);
    ~StandardInput();
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

    SNDFILE* file() const { return file_; }
    const SF_INFO& info() const { return info_; }
    // Read as it comes (else from the spool): a length the header claims may be a placeholder.
    bool streamed() const { return spoolFd_ < 0; }
    // What reading failed of, once it has (libsndfile sees only an end): empty while none did.
    const std::string& failure() const { return failure_; }
    // Bytes from the start of the input: the header's, as far as they were kept, or the spool's.
    std::size_t bytesAt(std::uint64_t offset, char* into, std::size_t size) const;

private:
    explicit StandardInput(int fd) : fd_(fd) {}

    bool takeMore(std::size_t atLeast);
    bool spool(const std::string& format, std::string& error);
    sf_count_t readAt(char* into, sf_count_t count);

    static sf_count_t length(void* user);
    static sf_count_t seek(sf_count_t offset, int whence, void* user);
    static sf_count_t read(void* into, sf_count_t count, void* user);
    static sf_count_t write(const void* from, sf_count_t count, void* user);
    static sf_count_t tell(void* user);

    int fd_;
    SNDFILE* file_ = nullptr;
    SF_INFO info_{};
    std::vector<char> kept_;       // the first bytes taken, all of them while the header is read
    bool keeping_ = true;          // still reading the header
    bool jumpedAhead_ = false;     // the header jumped ahead of what had come
    bool readingThrough_ = false;  // such a jump is read through (up to a bound)
    std::int64_t taken_ = 0;       // bytes taken from the descriptor so far
    std::int64_t position_ = 0;    // where libsndfile reads next
    bool ended_ = false;           // the descriptor gave its end
    int spoolFd_ = -1;             // the spool, for a format read from a file
    std::string failure_;
};

}  // namespace dynara::render
