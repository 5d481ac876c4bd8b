// The comments of a FLAC or Ogg (Vorbis, Opus) stream as its comment block holds them
// ("NAME=value"), read from the stream's first bytes: libsndfile reads only a few of them (title,
// artist, ...), and the others must at least be named when they are left out of the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dynara::render {

// Copies up to `size` bytes from `offset` of a stream into `into`: the count copied, 0 at its end.
using ByteSource = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size)>;

// Empty for a stream of another kind, or one whose comment block cannot be found.
std::vector<std::string> vorbisComments(const ByteSource& source);

// The length of the ID3v2 tag (its header and footer included) that the first ten bytes of a
// stream begin, 0 when they begin none: a FLAC stream may follow one.
std::uint64_t id3TagLength(const unsigned char* firstTen, std::size_t available);

}  // namespace dynara::render
