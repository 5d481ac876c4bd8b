#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dynara::render {
namespace {

SNDFILE* handle(void* file) { return static_cast<SNDFILE*>(file); }

}  // namespace

int AudioFormat::integerBits() const {
    switch (sndfileFormat & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        default:
            return 0;
    }
}

int sampleFormatFromName(const std::string& name) {
    if (name == "16") return SF_FORMAT_PCM_16;
    if (name == "24") return SF_FORMAT_PCM_24;
    if (name == "32") return SF_FORMAT_PCM_32;
    if (name == "float") return SF_FORMAT_FLOAT;
    return 0;
}

std::unique_ptr<AudioReader> AudioReader::open(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // libsndfile says "System error" for a missing file; say what the user can act on.
        FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe == nullptr) {
            error = "cannot open '" + path + "': " + std::strerror(errno);
        } else {
            std::fclose(probe);
            error = "cannot read '" + path + "' as audio: " + sf_strerror(nullptr);
        }
        return nullptr;
    }
    if (info.channels < 1 || info.frames < 0) {
        sf_close(file);
        error = "'" + path + "' holds no audio channels";
        return nullptr;
    }
    const AudioFormat format{info.samplerate, info.channels, info.format};
    return std::unique_ptr<AudioReader>(new AudioReader(file, format, info.frames, path));
}

AudioReader::AudioReader(void* file, const AudioFormat& format, std::int64_t frames, std::string path)
    : file_(file), format_(format), frames_(frames), path_(std::move(path)) {}

AudioReader::~AudioReader() { sf_close(handle(file_)); }

std::int64_t AudioReader::read(float* interleaved, std::int64_t count, std::string& error) {
    const int channels = format_.channels;
    sf_count_t got = 0;
    if (format_.integerBits() > 0) {
        // Integers arrive left-aligned in 32 bits; 2^-31 maps them onto the float scale exactly.
        integers_.resize(static_cast<std::size_t>(count * channels));
        got = sf_readf_int(handle(file_), integers_.data(), count);
        for (sf_count_t i = 0; i < got * channels; ++i) {
            interleaved[i] = static_cast<float>(static_cast<double>(integers_[static_cast<std::size_t>(i)]) * 0x1p-31);
        }
    } else {
        got = sf_readf_float(handle(file_), interleaved, count);
    }
    if (got < count && sf_error(handle(file_)) != SF_ERR_NO_ERROR) {
        error = "reading '" + path_ + "' failed: " + sf_strerror(handle(file_));
        return -1;
    }
    return got;
}

std::unique_ptr<AudioWriter> AudioWriter::create(const std::string& path, const AudioFormat& format,
                                                 std::string& error) {
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = format.sndfileFormat;
    if (sf_format_check(&info) == 0) {
        error = "cannot write '" + path + "': this kind of file cannot hold this sample format";
        return nullptr;
    }
    const std::string partial = path + ".partial";
    SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        error = "cannot create '" + path + "': " + sf_strerror(nullptr);
        return nullptr;
    }
    return std::unique_ptr<AudioWriter>(new AudioWriter(file, format, path));
}

AudioWriter::AudioWriter(void* file, const AudioFormat& format, std::string path)
    : file_(file), format_(format), path_(std::move(path)), partialPath_(path_ + ".partial") {}

AudioWriter::~AudioWriter() {
    if (file_ == nullptr) return;
    sf_close(handle(file_));
    std::remove(partialPath_.c_str());
}

bool AudioWriter::write(const float* interleaved, std::int64_t count, std::string& error) {
    const int channels = format_.channels;
    const int bits = format_.integerBits();
    sf_count_t written = 0;
    if (bits > 0) {
        // Round at the file's own depth, then align left for libsndfile, which drops the low bits.
        const double scale = std::ldexp(1.0, bits - 1);
        const double highest = scale - 1.0;
        const double lowest = -scale;
        const int shift = 32 - bits;
        integers_.resize(static_cast<std::size_t>(count * channels));
        for (std::int64_t i = 0; i < count * channels; ++i) {
            double value = std::nearbyint(static_cast<double>(interleaved[i]) * scale);
            if (value > highest) {
                value = highest;
                ++clipped_;
            } else if (value < lowest) {
                value = lowest;
                ++clipped_;
            } else if (std::isnan(value)) {
                value = 0.0;
            }
            const auto integer = static_cast<std::int64_t>(value);
            integers_[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<std::uint32_t>(integer) << shift);
        }
        written = sf_writef_int(handle(file_), integers_.data(), count);
    } else {
        written = sf_writef_float(handle(file_), interleaved, count);
    }
    if (written != count) {
        error = "writing '" + path_ + "' failed: " + sf_strerror(handle(file_));
        return false;
    }
    return true;
}

bool AudioWriter::commit(std::string& error) {
    const int closed = sf_close(handle(file_));
    file_ = nullptr;
    if (closed != 0) {
        error = "writing '" + path_ + "' failed: " + sf_error_number(closed);
    } else if (std::rename(partialPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot write '" + path_ + "': " + std::strerror(errno);
    } else {
        return true;
    }
    std::remove(partialPath_.c_str());
    return false;
}

bool writeAudioFile(const std::string& path, const AudioData& data, std::int64_t& clipped, std::string& error) {
    auto writer = AudioWriter::create(path, data.format, error);
    if (!writer || !writer->write(data.samples.data(), data.frames(), error) || !writer->commit(error)) return false;
    clipped = writer->clipped();
    return true;
}

}  // namespace dynara::render
