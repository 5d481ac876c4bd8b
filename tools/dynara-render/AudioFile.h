// Reading and writing the audio files of a render: any sample rate, one or two channels, in the
// formats libsndfile knows (WAV, FLAC, AIFF, ...). Samples travel as interleaved floats with 1.0
// as full scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dynara::render {

// How a file stores its samples; the output of a render keeps the input's unless told otherwise.
struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
    int sndfileFormat = 0;  // libsndfile's container | sample-format code

    // Bits of an integer sample format (8 to 32), 0 for float and other codecs.
    int integerBits() const;
};

struct AudioData {
    AudioFormat format;
    std::vector<float> samples;  // interleaved, frames * channels

    std::int64_t frames() const {
        return format.channels > 0 ? static_cast<std::int64_t>(samples.size()) / format.channels : 0;
    }
};

// Reads a whole file. Integer samples come in exactly as n / 2^(bits-1), so that writing them
// back at the same depth gives the same integers. On failure returns false with a message.
bool readAudioFile(const std::string& path, AudioData& data, std::string& error);

// Writes a whole file in the given format. For integer formats each sample is rounded to the
// file's depth and clipped to its range; `clipped` receives how many samples had to be clipped.
// On failure nothing is left behind and an existing file of that name is kept.
bool writeAudioFile(const std::string& path, const AudioData& data, std::int64_t& clipped, std::string& error);

// The sample format code for a name given on the command line ("16", "24", "32", "float"), or 0.
int sampleFormatFromName(const std::string& name);

}  // namespace dynara::render
