// What libsndfile writes into a file that is not the same from one run to the next, made so: the
// time stamp of the PEAK chunk of float WAV and AIFF files (written as 0, the peaks kept), the
// serial number of an Ogg stream (drawn from the clock; written as the seed) and the date in a
// MAT5 header (blanked). The rest of every file is made of the samples and the settings alone.
#pragma once

#include <cstdint>
#include <string>

namespace dynara::render {

// Rewrites those parts of the finished file at `fd` (of libsndfile format `format`) in place;
// false with `error` when the file cannot be read or written.
bool makeRepeatable(int fd, int format, std::uint32_t seed, std::string& error);

}  // namespace dynara::render
