// The format an output file is written in: the container its extension names, as in sox and
// ffmpeg (out.flac is FLAC, out.wav WAV), or the input's for standard output; an extension that
// names none is refused. The samples keep the input's encoding where the container holds it.
#pragma once

#include <string>

namespace dynara::render {

// The libsndfile container code an output path's extension names, 0 for none.
int containerForPath(const std::string& outputPath);

// The extensions that name a container, for a message: ".aif, .aifc, .aiff, ...".
std::string knownExtensions();

// libsndfile's short name of a file's container ("WAV", "FLAC") and its name of an encoding
// ("Signed 16 bit PCM").
std::string containerName(int format);
std::string encodingName(int format);

// The libsndfile format code for the output: the container of `outputPath` (the input's for
// standard output) with the sample format asked for (`sampleFormat`, 0 for none), else the
// input's encoding where the container takes it, else the nearest depth it takes (for a codec
// without a depth of its own, such as MP3: 16-bit, as sox and ffmpeg write), else its own codec.
// When the samples are written in another encoding than the input's for want of room,
// `substitution` says so. 0 with `error` when nothing fits.
int outputFormatFor(const std::string& outputPath, int inputFormat, int sampleFormat, int channels, int sampleRate,
                    std::string& substitution, std::string& error);

}  // namespace dynara::render
