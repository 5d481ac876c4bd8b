/*
 * Chooses the libsndfile code for an output in two steps: the container from the path's extension,
 * or else from the input, then a sample format that container takes. Each candidate is put to
 * libsndfile with the actual channels and rate before it is returned, so 0 is left to mean
 * failure, with `error` set.
 */
#include "OutputFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace dynara::render {
namespace {

std::string lowerCase(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can give
    // for non-ASCII bytes; hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The container an extension names: the names libsndfile gives, and the other usual ones.
int containerForExtension(const std::string& extension) {
    static const std::pair<const char*, int> usual[] = {
        {"wav", SF_FORMAT_WAV}, {"wave", SF_FORMAT_WAV}, {"aif", SF_FORMAT_AIFF}, {"aifc", SF_FORMAT_AIFF},
        {"snd", SF_FORMAT_AU},  {"ogg", SF_FORMAT_OGG},  {"opus", SF_FORMAT_OGG}, {"mp3", SF_FORMAT_MPEG},
    };
    for (const auto& [name, container] : usual) {
        if (extension == name) return container;
    }
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        // `format` goes in as a position in libsndfile's list and comes back as the container's
        // code; an entry whose query fails is skipped.
        info.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info) != 0 || info.extension == nullptr) continue;
        if (extension == info.extension) return info.format & SF_FORMAT_TYPEMASK;
    }
    return 0;
}

bool holds(int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    return sf_format_check(&info) != 0;
}

}  // namespace

int outputFormatFor(const std::string& outputPath, int inputFormat, int sampleFormat, int channels, int sampleRate,
                    std::string& error) {
    std::string extension = lowerCase(std::filesystem::path(outputPath).extension().string());
    // Drops the dot: out.FLAC gave .flac and now gives flac, the form the lookup compares.
    if (!extension.empty()) extension.erase(0, 1);
    int container = containerForExtension(extension);
    if (container == 0) container = inputFormat & SF_FORMAT_TYPEMASK;
    if (sampleFormat != 0) {
        if (holds(container | sampleFormat, channels, sampleRate)) return container | sampleFormat;
        error = "cannot write '" + outputPath + "': this kind of file cannot hold this sample format";
        return 0;
    }
    // Returning the whole input code keeps its byte-order bits, which the masked subtype below no
    // longer carries.
    if (container == (inputFormat & SF_FORMAT_TYPEMASK) && holds(inputFormat, channels, sampleRate)) {
        return inputFormat;
    }
    const int input = inputFormat & SF_FORMAT_SUBMASK;
    // Ogg holds several codecs; without this step, out.opus could come out as Vorbis from the list
    // below.
    if (container == SF_FORMAT_OGG && extension == "opus" && holds(container | SF_FORMAT_OPUS, channels, sampleRate)) {
        return container | SF_FORMAT_OPUS;
    }
    // The first fit wins: for a float WAV going to out.flac, float is refused by FLAC and 24-bit
    // PCM is taken next.
    for (int subtype : {input, int{SF_FORMAT_PCM_24}, int{SF_FORMAT_PCM_16}, int{SF_FORMAT_FLOAT},
                        int{SF_FORMAT_VORBIS}, int{SF_FORMAT_MPEG_LAYER_III}}) {
        if (holds(container | subtype, channels, sampleRate)) return container | subtype;
    }
    error = "cannot write '" + outputPath + "': libsndfile cannot write this kind of file at " +
            std::to_string(sampleRate) + " Hz with " + std::to_string(channels) + " channels";
    return 0;
}

}  // namespace dynara::render
