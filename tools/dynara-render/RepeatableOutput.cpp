/*
 * Patches a finished audio file in place, with one routine for each container that needs it.
 * makeRepeatable picks the routine from the format code and leaves other formats untouched. The
 * routines use pread and pwrite, so `fd` must be seekable and open for both reading and writing,
 * and its file position is neither used nor moved. A read that falls short or an unexpected layout
 * ends a routine with true; only a write that falls short gives false.
 */
#include "RepeatableOutput.h"

#include <sndfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace dynara::render {
namespace {

// Chunks looked through before the audio; a header holds a handful.
constexpr int chunksLookedThrough = 64;

bool readAt(int fd, std::uint64_t offset, void* into, std::size_t size) {
    return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

bool writeAt(int fd, std::uint64_t offset, const void* from, std::size_t size) {
    return ::pwrite(fd, from, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

std::uint32_t sizeOf(const unsigned char* at, bool bigEndian) {
    // The top byte is widened before its shift, since a byte of 0x80 or more moved up 24 places
    // does not fit an int. Bytes 00 00 00 10 (hex) are 16 when big-endian.
    return bigEndian ? static_cast<std::uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]
                     : static_cast<std::uint32_t>(at[3]) << 24 | at[2] << 16 | at[1] << 8 | at[0];
}

// RIFF and AIFF files: twelve bytes of file header, then chunks of an id and a size, padded to
// an even length. The PEAK chunk starts with its version and then the time stamp.
bool clearPeakTime(int fd, bool bigEndian) {
    std::uint64_t offset = 12;
    for (int chunk = 0; chunk < chunksLookedThrough; ++chunk) {
        unsigned char header[8];
        if (!readAt(fd, offset, header, sizeof header)) return true;
        const std::uint32_t size = sizeOf(header + 4, bigEndian);
        if (std::memcmp(header, "PEAK", 4) == 0) {
            const unsigned char zero[4] = {};
            // For a chunk at offset 12 this clears bytes 24 to 27. Zero is the same in either byte
            // order.
            return writeAt(fd, offset + 8 + 4, zero, sizeof zero);
        }
        if (std::memcmp(header, "data", 4) == 0 || std::memcmp(header, "SSND", 4) == 0) return true;
        // A size of 5 moves on by 8 + 5 + 1 = 14 bytes. The sum is made in 64 bits so that a large
        // size cannot wrap.
        offset += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    return true;
}

// "MATLAB 5.0 MAT-file, written by libsndfile-x.y.z, <date>" in a text field of 116 bytes.
bool clearMatlabDate(int fd) {
    char text[116];
    if (!readAt(fd, 0, text, sizeof text)) return true;
    // The first comma follows "MAT-file" at index 19, which leaves 96 bytes to search for the
    // second, the one before the date.
    char* by = static_cast<char*>(std::memchr(text, ',', sizeof text));
    char* date =
        by != nullptr
            ? static_cast<char*>(std::memchr(by + 1, ',', sizeof text - static_cast<std::size_t>(by + 1 - text)))
            : nullptr;
    if (date == nullptr) return true;
    for (char* c = date; c < text + sizeof text && *c != '\0'; ++c) *c = ' ';
    return writeAt(fd, 0, text, sizeof text);
}

// Ogg's CRC starts at 0, takes the highest bit first and has no final inversion, so zlib's crc32
// would not match. A single byte of 1 gives 0x04C11DB7.
std::uint32_t oggChecksum(const unsigned char* bytes, std::size_t size) {
    static const auto table = [] {
        std::vector<std::uint32_t> entries(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            entries[i] = r;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFFu];
    return crc;
}

// Every page carries the stream's serial number and a checksum over the whole page.
bool setOggSerial(int fd, std::uint32_t serial) {
    std::vector<unsigned char> page;
    for (std::uint64_t offset = 0;;) {
        // Grown again for every page, as the last one may have cut the buffer below a full header
        // and segment table.
        page.resize(27 + 255);
        if (!readAt(fd, offset, page.data(), 27) || std::memcmp(page.data(), "OggS", 4) != 0) return true;
        const std::size_t segments = page[26];
        if (!readAt(fd, offset + 27, page.data() + 27, segments)) return true;
        std::size_t body = 0;
        // Segment sizes of 255, 255 and 10 make a body of 520 and a page of 27 + 3 + 520 = 550
        // bytes.
        for (std::size_t i = 0; i < segments; ++i) body += page[27 + i];
        const std::size_t length = 27 + segments + body;
        page.resize(length);
        if (!readAt(fd, offset + 27 + segments, page.data() + 27 + segments, body)) return true;
        // The checksum is defined over the page with its own field zeroed and must cover the new
        // serial, so both are set before it is computed.
        for (int i = 0; i < 4; ++i) {
            page[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
            page[22 + i] = 0;
        }
        const std::uint32_t crc = oggChecksum(page.data(), length);
        for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        // Bytes 14 to 25 hold the serial, the unchanged page number and the checksum.
        if (!writeAt(fd, offset + 14, page.data() + 14, 12)) return false;
        offset += length;
    }
}

}  // namespace

bool makeRepeatable(int fd, int format, std::uint32_t seed, std::string& error) {
    bool done = true;
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
            done = clearPeakTime(fd, false);
            break;
        case SF_FORMAT_AIFF:
            done = clearPeakTime(fd, true);
            break;
        case SF_FORMAT_MAT5:
            done = clearMatlabDate(fd);
            break;
        case SF_FORMAT_OGG:
            done = setOggSerial(fd, seed);
            break;
        default:
            break;
    }
    if (!done) error = std::strerror(errno);
    return done;
}

}  // namespace dynara::render
