// The format an output file is written in: the container its extension names, as in sox and
// ffmpeg (out.flac is FLAC, out.wav WAV), and the input's container when the extension names
// none (no extension, an unknown one, or standard output).
#pragma once

#include <string>

namespace dynara::render {

// The libsndfile format code for the output. The sample format is the one asked for
// (`sampleFormat`, 0 for none), else the input's where the container takes it, else the nearest
// one it takes (24-bit, 16-bit, float, then its codec). 0 with `error` when the container cannot
// take the sample format asked for.
int outputFormatFor(const std::string& outputPath, int inputFormat, int sampleFormat, int channels, int sampleRate,
                    std::string& error);

}  // namespace dynara::render
