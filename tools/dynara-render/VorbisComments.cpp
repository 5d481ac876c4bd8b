#include "VorbisComments.h"

#include <cstring>

namespace dynara::render {
namespace {

// Bounds on what is looked through, so that a damaged stream cannot make the search long.
constexpr std::size_t longestBlock = std::size_t{16} << 20;
constexpr int pagesLookedThrough = 4096;

std::vector<unsigned char> bytesAt(const ByteSource& source, std::uint64_t offset, std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::size_t got = 0;
    while (got < size) {
        const std::size_t more = source(offset + got, reinterpret_cast<char*>(bytes.data()) + got, size - got);
        if (more == 0) break;
        got += more;
    }
    bytes.resize(got);
    return bytes;
}

std::uint32_t littleEndian32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The comment structure both codecs share: vendor, count, then each comment with its length.
std::vector<std::string> commentsOf(const std::vector<unsigned char>& block, std::size_t at) {
    std::vector<std::string> comments;
    auto lengthAt = [&](std::size_t& position, std::uint32_t& length) {
        if (block.size() < 4 || position > block.size() - 4) return false;
        length = littleEndian32(block.data() + position);
        position += 4;
        return length <= block.size() - position;
    };
    std::uint32_t length = 0;
    if (!lengthAt(at, length)) return comments;
    at += length;             // the vendor
    std::uint32_t count = 0;  // bounded as a length: each comment takes four bytes at least
    if (!lengthAt(at, count)) return comments;
    for (std::uint32_t i = 0; i < count && lengthAt(at, length); ++i) {
        comments.emplace_back(reinterpret_cast<const char*>(block.data()) + at, length);
        at += length;
    }
    return comments;
}

// FLAC: "fLaC", then metadata blocks, each with a four-byte header (last-block flag and type,
// 24-bit length); type 4 is the comment block.
std::vector<std::string> flacComments(const ByteSource& source, std::uint64_t offset) {
    for (;;) {
        const std::vector<unsigned char> header = bytesAt(source, offset, 4);
        if (header.size() < 4) return {};
        const std::size_t length = static_cast<std::size_t>(header[1]) << 16 | header[2] << 8 | header[3];
        if ((header[0] & 0x7F) == 4) return commentsOf(bytesAt(source, offset + 4, length), 0);
        if ((header[0] & 0x80) != 0) return {};
        offset += 4 + length;
    }
}

// Ogg: pages of segments; the second packet of the first stream holds the comments of Vorbis
// ("\x03vorbis") and of Opus ("OpusTags").
std::vector<std::string> oggComments(const ByteSource& source) {
    std::uint64_t offset = 0;
    std::uint32_t serial = 0;
    int packet = 0;
    std::vector<unsigned char> second;
    for (int page = 0; page < pagesLookedThrough; ++page) {
        const std::vector<unsigned char> header = bytesAt(source, offset, 27);
        if (header.size() < 27 || std::memcmp(header.data(), "OggS", 4) != 0) return {};
        const std::vector<unsigned char> lacing = bytesAt(source, offset + 27, header[26]);
        if (lacing.size() < header[26]) return {};
        std::uint64_t body = offset + 27 + lacing.size();
        offset = body;
        for (unsigned char size : lacing) offset += size;
        const std::uint32_t pageSerial = littleEndian32(header.data() + 14);
        if (page == 0) serial = pageSerial;
        if (pageSerial != serial) continue;
        for (unsigned char size : lacing) {
            if (packet == 1) {
                const std::vector<unsigned char> part = bytesAt(source, body, size);
                second.insert(second.end(), part.begin(), part.end());
                if (second.size() > longestBlock) return {};
            }
            body += size;
            if (size < 255 && ++packet == 2) {
                if (second.size() >= 7 && std::memcmp(second.data(), "\x03vorbis", 7) == 0)
                    return commentsOf(second, 7);
                if (second.size() >= 8 && std::memcmp(second.data(), "OpusTags", 8) == 0) return commentsOf(second, 8);
                return {};
            }
        }
    }
    return {};
}

}  // namespace

std::uint64_t id3TagLength(const unsigned char* firstTen, std::size_t available) {
    if (available < 10 || std::memcmp(firstTen, "ID3", 3) != 0) return 0;
    // Seven bits of each of four bytes, then ten bytes of footer when the flags say so.
    const std::uint64_t body =
        (firstTen[6] & 0x7Fu) << 21 | (firstTen[7] & 0x7Fu) << 14 | (firstTen[8] & 0x7Fu) << 7 | (firstTen[9] & 0x7Fu);
    return 10 + body + ((firstTen[5] & 0x10u) != 0 ? 10 : 0);
}

std::vector<std::string> vorbisComments(const ByteSource& source) {
    const std::vector<unsigned char> head = bytesAt(source, 0, 10);
    const std::uint64_t start = id3TagLength(head.data(), head.size());
    const std::vector<unsigned char> magic = bytesAt(source, start, 4);
    if (magic.size() == 4 && std::memcmp(magic.data(), "fLaC", 4) == 0) return flacComments(source, start + 4);
    if (start == 0 && magic.size() == 4 && std::memcmp(magic.data(), "OggS", 4) == 0) return oggComments(source);
    return {};
}

}  // namespace dynara::render
