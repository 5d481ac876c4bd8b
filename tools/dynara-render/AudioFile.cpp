#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace dynara::render {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

constexpr sf_count_t chunkFrames = 8192;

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

bool readAudioFile(const std::string& path, AudioData& data, std::string& error) {
    SF_INFO info{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // libsndfile says "System error" for a missing file; say what the user can act on.
        FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe == nullptr) {
            error = "cannot open '" + path + "': " + std::strerror(errno);
        } else {
            std::fclose(probe);
            error = "cannot read '" + path + "' as audio: " + sf_strerror(nullptr);
        }
        return false;
    }
    data.format.sampleRate = info.samplerate;
    data.format.channels = info.channels;
    data.format.sndfileFormat = info.format;
    if (info.channels < 1 || info.frames < 0) {
        error = "'" + path + "' holds no audio channels";
        return false;
    }
    const int bits = data.format.integerBits();
    data.samples.assign(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels), 0.0f);
    sf_count_t done = 0;
    if (bits > 0) {
        // Integers arrive left-aligned in 32 bits; 2^-31 maps them onto the float scale exactly.
        std::vector<int> chunk(static_cast<std::size_t>(chunkFrames * info.channels));
        while (done < info.frames) {
            const sf_count_t got = sf_readf_int(file.get(), chunk.data(), chunkFrames);
            if (got <= 0) break;
            for (sf_count_t i = 0; i < got * info.channels; ++i) {
                data.samples[static_cast<std::size_t>(done * info.channels + i)] =
                    static_cast<float>(static_cast<double>(chunk[static_cast<std::size_t>(i)]) * 0x1p-31);
            }
            done += got;
        }
    } else {
        done = sf_readf_float(file.get(), data.samples.data(), info.frames);
    }
    if (done != info.frames) {
        error = "'" + path + "' ends early: read " + std::to_string(done) + " of " + std::to_string(info.frames) +
                " frames";
        return false;
    }
    return true;
}

bool writeAudioFile(const std::string& path, const AudioData& data, std::int64_t& clipped, std::string& error) {
    clipped = 0;
    SF_INFO info{};
    info.samplerate = data.format.sampleRate;
    info.channels = data.format.channels;
    info.format = data.format.sndfileFormat;
    if (sf_format_check(&info) == 0) {
        error = "cannot write this sample format into this kind of file";
        return false;
    }
    // Written beside the destination and moved over it only when complete, so that a failed
    // write leaves no half file and an earlier file of that name stays as it was.
    const std::string partial = path + ".partial";
    SndfileHandle file(sf_open(partial.c_str(), SFM_WRITE, &info));
    if (!file) {
        error = "cannot create '" + path + "': " + sf_strerror(nullptr);
        return false;
    }
    const int bits = data.format.integerBits();
    const std::int64_t frames = data.frames();
    const int channels = data.format.channels;
    std::int64_t written = 0;
    if (bits > 0) {
        // Round at the file's own depth, then align left for libsndfile, which drops the low bits.
        const double scale = std::ldexp(1.0, bits - 1);
        const double highest = scale - 1.0;
        const double lowest = -scale;
        const int shift = 32 - bits;
        std::vector<int> chunk(static_cast<std::size_t>(chunkFrames * channels));
        while (written < frames) {
            const std::int64_t count = std::min<std::int64_t>(chunkFrames, frames - written);
            for (std::int64_t i = 0; i < count * channels; ++i) {
                double value = std::nearbyint(
                    static_cast<double>(data.samples[static_cast<std::size_t>(written * channels + i)]) * scale);
                if (value > highest) {
                    value = highest;
                    ++clipped;
                } else if (value < lowest) {
                    value = lowest;
                    ++clipped;
                } else if (std::isnan(value)) {
                    value = 0.0;
                }
                const auto integer = static_cast<std::int64_t>(value);
                chunk[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<std::uint32_t>(integer) << shift);
            }
            if (sf_writef_int(file.get(), chunk.data(), count) != count) break;
            written += count;
        }
    } else {
        written = sf_writef_float(file.get(), data.samples.data(), frames);
    }
    bool complete = written == frames;
    if (!complete) error = "writing '" + path + "' failed: " + sf_strerror(file.get());
    file.reset();
    if (complete && std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        complete = false;
    }
    if (!complete) std::remove(partial.c_str());
    return complete;
}

}  // namespace dynara::render
