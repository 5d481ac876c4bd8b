// Reading and writing the audio files of a render: any sample rate, one or two channels, in the
// formats libsndfile knows (WAV, FLAC, AIFF, ...). Samples travel as interleaved floats with 1.0
// as full scale, a chunk at a time, so that a file of any length fits in memory.
#pragma once

#include <cstdint>
#include <memory>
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

// A whole programme in memory (the built-in one).
struct AudioData {
    AudioFormat format;
    std::vector<float> samples;  // interleaved, frames * channels

    std::int64_t frames() const {
        return format.channels > 0 ? static_cast<std::int64_t>(samples.size()) / format.channels : 0;
    }
};

// Reads a file front to back. Integer samples come in exactly as n / 2^(bits-1), so that writing
// them back at the same depth gives the same integers.
class AudioReader {
public:
    // Null with a message when the file cannot be opened as audio.
    static std::unique_ptr<AudioReader> open(const std::string& path, std::string& error);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    const AudioFormat& format() const { return format_; }
    std::int64_t frames() const { return frames_; }
    // Reads up to `count` frames; returns how many came, 0 at the end, -1 on a read error.
    std::int64_t read(float* interleaved, std::int64_t count, std::string& error);

private:
    AudioReader(void* file, const AudioFormat& format, std::int64_t frames, std::string path);

    void* file_;
    AudioFormat format_;
    std::int64_t frames_;
    std::string path_;
    std::vector<int> integers_;
};

// Writes a file beside its place and moves it there when committed, so that a failed render
// leaves no half file behind and an existing file of that name stays as it was. For integer
// formats each sample is rounded to the file's depth and clipped to its range, and counted.
class AudioWriter {
public:
    static std::unique_ptr<AudioWriter> create(const std::string& path, const AudioFormat& format,
                                               std::string& error);
    // Without a commit the partial file is removed.
    ~AudioWriter();
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    bool write(const float* interleaved, std::int64_t count, std::string& error);
    bool commit(std::string& error);
    std::int64_t clipped() const { return clipped_; }

private:
    AudioWriter(void* file, const AudioFormat& format, std::string path);

    void* file_;
    AudioFormat format_;
    std::string path_;
    std::string partialPath_;
    std::int64_t clipped_ = 0;
    std::vector<int> integers_;
};

// A whole programme written at once (through AudioWriter).
bool writeAudioFile(const std::string& path, const AudioData& data, std::int64_t& clipped, std::string& error);

// The sample format code for a name given on the command line ("16", "24", "32", "float"), or 0.
int sampleFormatFromName(const std::string& name);

}  // namespace dynara::render
