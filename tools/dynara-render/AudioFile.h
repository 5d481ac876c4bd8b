// Reading and writing the audio files of a render: any sample rate, one or two channels, in the
// formats libsndfile knows (WAV, FLAC, AIFF, ...), or standard input and output for "-". Samples
// travel as interleaved floats with 1.0 as full scale, a chunk at a time, so that a file of any
// length fits in memory.
#pragma once

#include "PartialFile.h"
#include "SampleConversion.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dynara::render {

// How a file stores its samples.
struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
    int sndfileFormat = 0;  // libsndfile's container | sample-format code

    // Bits of an integer sample format (8 to 32), 0 for float and other codecs.
    int integerBits() const;
};

// What a file says about itself besides its samples, carried from input to output.
struct AudioTags {
    std::vector<std::pair<int, std::string>> strings;  // libsndfile's string kind, text
    std::vector<char> broadcastInfo;                   // the broadcast extension chunk, if any
};

// A whole programme in memory (the built-in one).
struct AudioData {
    AudioFormat format;
    std::vector<float> samples;  // interleaved, frames * channels

    std::int64_t frames() const {
        return format.channels > 0 ? static_cast<std::int64_t>(samples.size()) / format.channels : 0;
    }
};

class StandardInput;

// Reads a file front to back. Integer samples come in exactly as n / 2^(bits-1), so that writing
// them back at the same depth gives the same integers.
class AudioReader {
public:
    // "-" is standard input: a pipe is read as it comes where its format allows (see
    // StandardInput). Null with a message when the file cannot be opened as audio.
    static std::unique_ptr<AudioReader> open(const std::string& path, std::string& error);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    const AudioFormat& format() const { return format_; }
    const AudioTags& tags() const { return tags_; }
    const std::string& name() const { return name_; }  // the path, or "standard input"
    // The frames the file says it holds; none for a stream of unknown length.
    std::optional<std::int64_t> declaredFrames() const { return declaredFrames_; }
    // Reads `count` frames, fewer only at the end: 0 at the end, -1 when decoding fails.
    std::int64_t read(float* interleaved, std::int64_t count, std::string& error);
    std::int64_t framesRead() const { return framesRead_; }
    // Once the end is reached: the frames the file said it held beyond those it had.
    std::int64_t missingFrames() const;
    // The names of the file's comments that libsndfile does not read (FLAC and Ogg files).
    const std::vector<std::string>& commentsNotRead() const { return commentsNotRead_; }

private:
    AudioReader(void* file, const AudioFormat& format, std::string name);

    void* file_;
    std::unique_ptr<StandardInput> standardInput_;  // for a pipe read as it comes, which owns file_
    AudioFormat format_;
    AudioTags tags_;
    std::string name_;
    std::optional<std::int64_t> declaredFrames_;
    std::int64_t framesRead_ = 0;
    std::vector<std::string> commentsNotRead_;
    std::vector<int> integers_;
    std::vector<std::int16_t> shorts_;
};

struct WriteSettings {
    bool dither = true;  // on integer output of 16 bits or fewer
    std::uint32_t ditherSeed = 0;
    // The same bytes on every run: what libsndfile takes from the clock is made fixed (see
    // RepeatableOutput).
    bool repeatable = false;
};

// Writes a file through a PartialFile, so that a failed render leaves no half file behind and an
// existing file of that name stays as it was until the commit. "-" is standard output, made in
// an unnamed temporary file and copied out at the commit (most containers go back to their
// header at the end). Integer samples are rounded to the file's depth and clipped to its range.
class AudioWriter {
public:
    static std::unique_ptr<AudioWriter> create(const std::string& path, const AudioFormat& format,
                                               const AudioTags& tags, const WriteSettings& settings,
                                               std::string& error);
    ~AudioWriter();
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    bool write(const float* interleaved, std::int64_t count, std::string& error);
    bool commit(std::string& error);
    // The samples beyond full scale (clipped for integers) and the highest peak so far.
    const SampleStatistics& statistics() const { return statistics_; }

private:
    AudioWriter(void* file, const AudioFormat& format, std::string path, std::unique_ptr<tools::PartialFile> partial,
                int spoolFd, const WriteSettings& settings);

    void* file_;
    AudioFormat format_;
    std::string path_;
    std::unique_ptr<tools::PartialFile> partial_;  // for a named output
    int spoolFd_;                                  // for standard output, else -1
    bool repeatable_;
    std::uint32_t seed_;
    IntegerQuantiser quantiser_;
    SampleStatistics statistics_;
    std::vector<int> integers_;
    std::vector<std::int16_t> shorts_;
    std::size_t samplesSinceWriteback_ = 0;
};

// Sets the tags on a libsndfile handle (a SNDFILE*) that is open for writing; those its container
// cannot hold are refused by libsndfile, and the audio goes on without them.
void writeTags(void* file, const AudioTags& tags);

// A whole programme written at once (through AudioWriter).
bool writeAudioFile(const std::string& path, const AudioData& data, std::string& error);

// The sample format code for a name given on the command line ("16", "24", "32", "float"), or 0.
int sampleFormatFromName(const std::string& name);

}  // namespace dynara::render
